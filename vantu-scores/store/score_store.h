#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/score_entry.h"
#include "core/submission.h"
#include "core/submit_result.h"
#include "core/table_json.h"

namespace vantu_scores {

// The store did not answer or could not write (a full disk, a stopped database). What was
// recorded before is kept; the next call tries again.
class StoreUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The store's contents are not what this program writes, or the store is of a newer version.
class StoreRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class AdminResult { kDone, kNoSuchNickname, kNameTaken };

// The table: one row per nickname with its best score and when it was first reached, and the
// nicknames the operator refuses. Every call is one transaction; a call returns only once its
// transaction has committed.
class ScoreStore {
  public:
    virtual ~ScoreStore() = default;

    // Records the submissions in one transaction, in order, and returns what each did with the
    // nickname's row and rank after the commit.
    virtual std::vector<SubmitResult> Submit(const std::vector<Submission>& batch,
                                             std::int64_t now) = 0;

    // The first `count` rows in shown order, ranked.
    virtual std::vector<ScoreEntry> Top(std::size_t count) = 0;

    // The nickname's row with its rank, if it has one.
    virtual std::optional<ScoreEntry> Find(const std::string& nickname) = 0;

    // Throws StoreUnavailable unless the store answers.
    virtual void Ping() = 0;

    virtual AdminResult Delete(const std::string& nickname) = 0;
    virtual AdminResult Rename(const std::string& nickname, const std::string& newName) = 0;
    // Removes the nickname's row and refuses its later submissions.
    virtual void Ban(const std::string& nickname) = 0;

    // Every row in shown order, ranked, and every banned nickname.
    virtual TableExport ExportAll() = 0;
    // Merges a table in one transaction: of a row here and one read, the better score stays
    // (on equal scores the earlier date); banned nicknames are added and their rows removed.
    virtual void Import(const TableExport& table) = 0;
};

// A store by its name: "postgresql://..." or "postgres://..." for PostgreSQL, anything else a
// SQLite file path. Opening migrates the schema to this program's version.
std::unique_ptr<ScoreStore> OpenStore(const std::string& database);
bool IsPostgresAddress(const std::string& database);

// Where the table lives when no store is named: $XDG_DATA_HOME/vantu-scores/scores.sqlite, or
// under ~/.local/share; empty when neither can be found.
std::string DefaultDatabasePath();

// Of two rows for one nickname, the one kept: the higher score, on equal scores the earlier.
const ScoreEntry& BetterRow(const ScoreEntry& a, const ScoreEntry& b);

}  // namespace vantu_scores
