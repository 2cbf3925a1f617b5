/*
 * Keeps the score table in one SQLite file, with bucket counts maintained by triggers for quick
 * ranks. Opening the store sets the connection's modes and migrates the schema before any other
 * call. Queries with values go through Statement, while scripts and transaction commands go
 * through Execute; both turn errors into StoreUnavailable. Writers take the file's write lock at
 * the start of InTransaction, so they can read a row, decide and write without another process
 * stepping in. Ranks are not stored but worked out when rows are returned.
 */
#include "store/sqlite_store.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vantu_scores {
namespace {

// Each entry brings the schema from the version before it to its own number; the file keeps
// its version in user_version.
const char* const kMigrations[] = {
    "CREATE TABLE scores (nickname TEXT PRIMARY KEY NOT NULL, score INTEGER NOT NULL,"
    " reached_at INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE INDEX scores_shown ON scores (score DESC, reached_at, nickname);"
    "CREATE TABLE banned (nickname TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID;",
    // How many rows hold each score, each score / 1024 and each score / 1048576, kept by the
    // triggers through every change, so that a rank sums at most some four thousand counts
    // instead of counting every row above it.
    "CREATE TABLE rank_counts (level INTEGER NOT NULL, key INTEGER NOT NULL,"
    " n INTEGER NOT NULL, PRIMARY KEY (level, key)) WITHOUT ROWID;"
    "INSERT INTO rank_counts SELECT 0, score, count(*) FROM scores GROUP BY score;"
    "INSERT INTO rank_counts SELECT 1, score >> 10, count(*) FROM scores GROUP BY score >> 10;"
    "INSERT INTO rank_counts SELECT 2, score >> 20, count(*) FROM scores GROUP BY score >> 20;"
    "CREATE TRIGGER scores_counted_insert AFTER INSERT ON scores BEGIN"
    " INSERT INTO rank_counts VALUES (2, new.score >> 20, 1), (1, new.score >> 10, 1),"
    " (0, new.score, 1) ON CONFLICT (level, key) DO UPDATE SET n = n + 1; END;"
    "CREATE TRIGGER scores_counted_delete AFTER DELETE ON scores BEGIN"
    " UPDATE rank_counts SET n = n - 1 WHERE (level = 2 AND key = old.score >> 20)"
    " OR (level = 1 AND key = old.score >> 10) OR (level = 0 AND key = old.score); END;"
    "CREATE TRIGGER scores_counted_update AFTER UPDATE OF score ON scores BEGIN"
    " UPDATE rank_counts SET n = n - 1 WHERE (level = 2 AND key = old.score >> 20)"
    " OR (level = 1 AND key = old.score >> 10) OR (level = 0 AND key = old.score);"
    " INSERT INTO rank_counts VALUES (2, new.score >> 20, 1), (1, new.score >> 10, 1),"
    " (0, new.score, 1) ON CONFLICT (level, key) DO UPDATE SET n = n + 1; END;",
};
constexpr int kSchemaVersion = static_cast<int>(std::size(kMigrations));

}  // namespace

// A prepared statement with its values bound by position; nothing is ever pasted into SQL.
class SqliteStore::Statement {
  public:
    // Only the first statement in the text is compiled, so scripts of several must use Execute.
    // When preparing fails, SQLite leaves statement_ null, so the destructor that a throwing
    // constructor skips would have had nothing to free.
    Statement(SqliteStore& store, const char* sql) : store_(store) {
        if (sqlite3_prepare_v2(store.db_, sql, -1, &statement_, nullptr) != SQLITE_OK) {
            store.Fail("prepare");
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Positions count from 1 here, but columns count from 0 when read. SQLITE_TRANSIENT makes
    // SQLite copy the text, so the argument may go away before Step.
    Statement& Bind(int index, const std::string& text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    // True while there is a row to read.
    bool Step() {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result != SQLITE_DONE) {
            store_.Fail("step");
        }
        return false;
    }
    std::int64_t Int(int column) { return sqlite3_column_int64(statement_, column); }
    std::string Text(int column) {
        // The text must be fetched before its size, because sqlite3_column_bytes then gives the
        // length of this same UTF-8 form. SQLite's pointer lasts only until the next step, so the
        // text is copied; NULL becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text == nullptr ? std::string()
                               : std::string(text, sqlite3_column_bytes(statement_, column));
    }
    ScoreEntry Entry() { return {Text(0), static_cast<std::int32_t>(Int(1)), Int(2), 0}; }

  private:
    SqliteStore& store_;
    sqlite3_stmt* statement_ = nullptr;
};

SqliteStore::SqliteStore(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    // A bare file name such as scores.sqlite has no parent to create. An error in creating the
    // directories is ignored because the open below then fails and reports it.
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ignored);
    }
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message and must be closed.
        // The message is copied first because it belongs to that handle.
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreUnavailable("cannot open " + path + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another process (an admin command, a second server) may hold the write lock briefly.
    sqlite3_busy_timeout(db_, 5000);
    // The destructor does not run when a constructor throws, so the handle is closed here.
    try {
        // These settings come before Migrate because SQLite cannot switch to WAL inside a
        // transaction. WAL lets others read while one process writes, and FULL syncs the log at
        // each commit, so a committed score survives a power cut.
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=FULL");
        Execute("PRAGMA foreign_keys=ON");
        Migrate();
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    sqlite3_close(db_);
}

// SQLite's message describes the latest call on the connection, so call this right after the
// failure, before any other use of db_.
void SqliteStore::Fail(const char* what) {
    throw StoreUnavailable(std::string("SQLite ") + what + ": " + sqlite3_errmsg(db_));
}

void SqliteStore::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw StoreUnavailable("SQLite: " + text);
    }
}

// Runs work in one write transaction and returns its value, so work must return something.
// Transactions do not nest in SQLite: a second BEGIN inside work fails.
template <typename Work>
auto SqliteStore::InTransaction(Work&& work) {
    // IMMEDIATE takes the write lock now, waiting up to the busy timeout. A plain BEGIN would take
    // it only at the first write, which fails if another process has written since the first read.
    // It stands outside the try because a failed BEGIN leaves nothing to roll back.
    Execute("BEGIN IMMEDIATE");
    try {
        auto result = work();
        Execute("COMMIT");
        return result;
    } catch (...) {
        // A failed statement (a full disk) may have ended the transaction already.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteStore::Migrate() {
    InTransaction([this] {
        // The version is read under the write lock, so a second process starting at the same time
        // waits and then finds the work done. A new file reads 0 and runs every step.
        Statement read(*this, "PRAGMA user_version");
        read.Step();
        const std::int64_t version = read.Int(0);
        if (version > kSchemaVersion) {
            throw StoreRefused("the score table was written by a newer vantu-scores (schema " +
                               std::to_string(version) + ")");
        }
        for (std::int64_t v = version; v < kSchemaVersion; ++v) {
            Execute(kMigrations[v]);
        }
        Execute(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        return 0;
    });
}

// For 1500 the sums take level 2 keys above 0, level 1 keys 2 to 1023 and level 0 keys 1501 to
// 2047. With nothing above, each sum is 0 through coalesce and the rank is 1. The shifts round
// down, so a negative score falls in the right bucket as well.
std::int64_t SqliteStore::RankOf(std::int32_t score) {
    // The rows above: in higher buckets of 2^20, then of 2^10 within this one, then of higher
    // scores within this 2^10.
    Statement count(*this,
                    "SELECT (SELECT coalesce(sum(n), 0) FROM rank_counts WHERE level = 2"
                    " AND key > (?1 >> 20)) + (SELECT coalesce(sum(n), 0) FROM rank_counts"
                    " WHERE level = 1 AND key > (?1 >> 10) AND key < (((?1 >> 20) + 1) << 10))"
                    " + (SELECT coalesce(sum(n), 0) FROM rank_counts WHERE level = 0"
                    " AND key > ?1 AND key < (((?1 >> 10) + 1) << 10))");
    count.Bind(1, std::int64_t{score}).Step();
    return count.Int(0) + 1;
}

std::optional<ScoreEntry> SqliteStore::Row(const std::string& nickname) {
    Statement select(*this, "SELECT nickname, score, reached_at FROM scores WHERE nickname = ?1");
    if (!select.Bind(1, nickname).Step()) {
        return std::nullopt;
    }
    return select.Entry();
}

bool SqliteStore::IsBanned(const std::string& nickname) {
    Statement select(*this, "SELECT 1 FROM banned WHERE nickname = ?1");
    return select.Bind(1, nickname).Step();
}

std::vector<SubmitResult> SqliteStore::Submit(const std::vector<Submission>& batch,
                                              std::int64_t now) {
    std::vector<SubmitResult> results = InTransaction([&] {
        std::vector<SubmitResult> done;
        done.reserve(batch.size());
        for (const Submission& submission : batch) {
            SubmitResult result;
            result.row = {submission.nickname, submission.score, now, 0};
            // Read anew for each submission, so it sees what earlier ones in the batch wrote. With
            // no row at first, ann's 100, 80 and 200 give kRecorded, kBestKept with the row of
            // 100, and kNewBest with a previous best of 100.
            const std::optional<ScoreEntry> old = Row(submission.nickname);
            if (IsBanned(submission.nickname)) {
                result.outcome = SubmitOutcome::kBanned;
            } else if (!old || submission.score > old->score) {
                // Must stay an upsert: INSERT OR REPLACE would remove the old row without firing
                // the delete trigger, as recursive triggers are off by default, and the old score
                // would stay counted.
                Statement write(
                    *this,
                    "INSERT INTO scores (nickname, score, reached_at) VALUES (?1, ?2, ?3)"
                    " ON CONFLICT (nickname) DO UPDATE SET score = excluded.score,"
                    " reached_at = excluded.reached_at");
                write.Bind(1, submission.nickname).Bind(2, std::int64_t{submission.score});
                write.Bind(3, now).Step();
                result.outcome = old ? SubmitOutcome::kNewBest : SubmitOutcome::kRecorded;
                result.previousBest = old ? old->score : 0;
            } else {
                result.outcome = SubmitOutcome::kBestKept;
                result.previousBest = old->score;
                result.row = *old;
            }
            done.push_back(std::move(result));
        }
        return done;
    });
    for (SubmitResult& result : results) {
        if (result.outcome != SubmitOutcome::kBanned) {
            result.row.rank = RankOf(result.row.score);
        }
    }
    return results;
}

std::vector<ScoreEntry> SqliteStore::Top(std::size_t count) {
    Statement select(*this,
                     "SELECT nickname, score, reached_at FROM scores "
                     "ORDER BY score DESC, reached_at, nickname LIMIT ?1");
    select.Bind(1, static_cast<std::int64_t>(count));
    std::vector<ScoreEntry> rows;
    while (select.Step()) {
        rows.push_back(select.Entry());
    }
    AssignCompetitionRanks(rows);
    return rows;
}

std::optional<ScoreEntry> SqliteStore::Find(const std::string& nickname) {
    std::optional<ScoreEntry> row = Row(nickname);
    if (row) {
        row->rank = RankOf(row->score);
    }
    return row;
}

void SqliteStore::Ping() {
    // Reads a real table, since SQLite can answer a bare SELECT 1 without touching the file.
    Statement select(*this, "SELECT count(*) FROM banned");
    select.Step();
}

AdminResult SqliteStore::Delete(const std::string& nickname) {
    return InTransaction([&] {
        Statement remove(*this, "DELETE FROM scores WHERE nickname = ?1");
        remove.Bind(1, nickname).Step();
        // Counts only the rows the DELETE itself removed, not the trigger's updates of
        // rank_counts. It must be read before another write on this connection.
        return sqlite3_changes(db_) > 0 ? AdminResult::kDone : AdminResult::kNoSuchNickname;
    });
}

AdminResult SqliteStore::Rename(const std::string& nickname, const std::string& newName) {
    return InTransaction([&] {
        if (!Row(nickname)) {
            return AdminResult::kNoSuchNickname;
        }
        // The write lock keeps newName free between this check and the update. A nickname renamed
        // to itself finds its own row and gives kNameTaken.
        if (Row(newName)) {
            return AdminResult::kNameTaken;
        }
        Statement update(*this, "UPDATE scores SET nickname = ?2 WHERE nickname = ?1");
        update.Bind(1, nickname).Bind(2, newName).Step();
        return AdminResult::kDone;
    });
}

void SqliteStore::Ban(const std::string& nickname) {
    InTransaction([&] {
        Statement ban(*this, "INSERT OR IGNORE INTO banned (nickname) VALUES (?1)");
        ban.Bind(1, nickname).Step();
        Statement remove(*this, "DELETE FROM scores WHERE nickname = ?1");
        remove.Bind(1, nickname).Step();
        return 0;
    });
}

TableExport SqliteStore::ExportAll() {
    // One read transaction, so the rows and the banned list are of the same moment.
    Execute("BEGIN");
    // The plain BEGIN above takes no write lock, unlike InTransaction, so under WAL others can go
    // on writing during the export. The snapshot is fixed by the first SELECT.
    TableExport table;
    try {
        Statement rows(*this,
                       "SELECT nickname, score, reached_at FROM scores "
                       "ORDER BY score DESC, reached_at, nickname");
        while (rows.Step()) {
            table.entries.push_back(rows.Entry());
        }
        Statement banned(*this, "SELECT nickname FROM banned ORDER BY nickname");
        while (banned.Step()) {
            table.banned.push_back(banned.Text(0));
        }
        Execute("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    AssignCompetitionRanks(table.entries);
    return table;
}

void SqliteStore::Import(const TableExport& table) {
    InTransaction([&] {
        // Bans come first, so that IsBanned below also catches entries whose ban arrives in the
        // same import.
        for (const std::string& nickname : table.banned) {
            Statement ban(*this, "INSERT OR IGNORE INTO banned (nickname) VALUES (?1)");
            ban.Bind(1, nickname).Step();
            Statement remove(*this, "DELETE FROM scores WHERE nickname = ?1");
            remove.Bind(1, nickname).Step();
        }
        for (const ScoreEntry& entry : table.entries) {
            const std::optional<ScoreEntry> old = Row(entry.nickname);
            // BetterRow returns a reference to one of its arguments, so comparing addresses tells
            // whether the stored row was chosen. The test of old must come first, as there may be
            // no row.
            if (IsBanned(entry.nickname) || (old && &BetterRow(*old, entry) == &*old)) {
                continue;
            }
            Statement upsert(*this,
                             "INSERT INTO scores (nickname, score, reached_at) VALUES (?1, ?2, ?3)"
                             " ON CONFLICT (nickname) DO UPDATE SET score = excluded.score,"
                             " reached_at = excluded.reached_at");
            upsert.Bind(1, entry.nickname).Bind(2, std::int64_t{entry.score});
            upsert.Bind(3, entry.reachedAt).Step();
        }
        return 0;
    });
}

}  // namespace vantu_scores
