/*
 * Picks the store to open from the form of the database address, supplies a default SQLite path,
 * and decides which of two rows ranks higher.
 */
#include <cstdlib>
#include <filesystem>

#include "store/postgres_store.h"
#include "store/score_store.h"
#include "store/sqlite_store.h"

namespace vantu_scores {

bool IsPostgresAddress(const std::string& database) {
    // rfind with position 0 matches only at the start of the text.
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::unique_ptr<ScoreStore> OpenStore(const std::string& database) {
    if (IsPostgresAddress(database)) {
        return std::make_unique<PostgresStore>(database);
    }
    return std::make_unique<SqliteStore>(database);
}

std::string DefaultDatabasePath() {
    std::filesystem::path base;
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The base directory rules say a relative XDG_DATA_HOME is to be ignored.
    if (data != nullptr && data[0] == '/') {
        base = data;
    } else if (home != nullptr && home[0] == '/') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        // Empty tells main() to ask for --db.
        return {};
    }
    return (base / "vantu-scores" / "scores.sqlite").string();
}

// Returns one of its arguments by reference, so both must outlive the result.
const ScoreEntry& BetterRow(const ScoreEntry& a, const ScoreEntry& b) {
    if (a.score != b.score) {
        return a.score > b.score ? a : b;
    }
    // On equal scores the earlier row wins: 500 reached at time 10 beats 500 at 20. A full tie
    // gives `a`.
    return b.reachedAt < a.reachedAt ? b : a;
}

}  // namespace vantu_scores
