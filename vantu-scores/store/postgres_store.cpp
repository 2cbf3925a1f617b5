/*
 * Keeps each nickname's best score in PostgreSQL, beside bucket counts from which ranks are
 * summed. SQL goes through Execute, which reopens a lost connection and turns a failure into an
 * exception. Writes, the migration and the export run inside InTransaction, which commits, rolls
 * back or runs the work again after a conflict. Submissions lock a score row before comparing with
 * it, and ranks are read after the commit. Rows come back as text and become entries whose rank is
 * filled in last.
 */
#include "store/postgres_store.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

namespace vantu_scores {
namespace {

// Entry i takes a database from version i to i + 1, so new steps go at the end and existing ones
// keep their place. The second step also counts the rows already in scores. A count that falls to
// zero stays as a row and adds nothing to a sum.
const char* const kMigrations[] = {
    // Nicknames compare byte by byte, as the game compares them, whatever the database's locale.
    "CREATE TABLE scores (nickname text COLLATE \"C\" PRIMARY KEY, score integer NOT NULL,"
    " reached_at bigint NOT NULL);"
    "CREATE INDEX scores_shown ON scores (score DESC, reached_at, nickname);"
    "CREATE TABLE banned (nickname text COLLATE \"C\" PRIMARY KEY);",
    // How many rows hold each score, each score / 1024 and each score / 1048576, kept by a
    // trigger through every change, so that a rank sums at most some four thousand counts
    // instead of counting every row above it.
    "CREATE TABLE rank_counts (level smallint NOT NULL, key bigint NOT NULL,"
    " n bigint NOT NULL, PRIMARY KEY (level, key));"
    "INSERT INTO rank_counts SELECT 0, score, count(*) FROM scores GROUP BY score;"
    "INSERT INTO rank_counts SELECT 1, score >> 10, count(*) FROM scores GROUP BY score >> 10;"
    "INSERT INTO rank_counts SELECT 2, score >> 20, count(*) FROM scores GROUP BY score >> 20;"
    "CREATE FUNCTION vantu_scores_count() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
    " IF TG_OP IN ('DELETE', 'UPDATE') THEN"
    " UPDATE rank_counts SET n = n - 1 WHERE (level, key) IN"
    " ((2, OLD.score >> 20), (1, OLD.score >> 10), (0, OLD.score)); END IF;"
    " IF TG_OP IN ('INSERT', 'UPDATE') THEN"
    " INSERT INTO rank_counts VALUES (2, NEW.score >> 20, 1), (1, NEW.score >> 10, 1),"
    " (0, NEW.score, 1) ON CONFLICT (level, key) DO UPDATE SET n = rank_counts.n + 1;"
    " END IF; RETURN NULL; END $$;"
    "CREATE TRIGGER scores_counted AFTER INSERT OR DELETE OR UPDATE OF score ON scores"
    " FOR EACH ROW EXECUTE FUNCTION vantu_scores_count();",
};
constexpr int kSchemaVersion = static_cast<int>(std::size(kMigrations));

// The advisory lock every server takes while it migrates: "vantu" in ASCII.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(1986096757)";

// A deadlock or a serialization failure: the transaction is run again.
bool IsRetryable(const char* state) {
    // The state is null when libpq made the error itself, as on a lost connection, so this test
    // must come before strcmp.
    return state != nullptr &&
           (std::strcmp(state, "40P01") == 0 || std::strcmp(state, "40001") == 0);
}

// Tells InTransaction to run its work again. Callers see it as an ordinary StoreUnavailable when
// it escapes, after the last attempt or from a statement outside a transaction.
class RetryTransaction : public StoreUnavailable {
  public:
    using StoreUnavailable::StoreUnavailable;
};

}  // namespace

class PostgresStore::Result {
  public:
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    Result(Result&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    ExecStatusType Status() const { return PQresultStatus(result_); }
    const char* State() const { return PQresultErrorField(result_, PG_DIAG_SQLSTATE); }
    int Rows() const { return PQntuples(result_); }
    std::string Text(int row, int column) const { return PQgetvalue(result_, row, column); }
    std::int64_t Int(int row, int column) const { return std::stoll(Text(row, column)); }
    bool ChangedRows() const { return std::strcmp(PQcmdTuples(result_), "0") != 0; }
    // Queries read through this must select nickname, score and reached_at in that order. The rank
    // stays 0 until the caller fills it in.
    ScoreEntry Entry(int row) const {
        return {Text(row, 0), static_cast<std::int32_t>(Int(row, 1)), Int(row, 2), 0};
    }

  private:
    PGresult* result_;
};

PostgresStore::PostgresStore(const std::string& address) : address_(address) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(address.c_str(), &error);
    if (options == nullptr) {
        const std::string text = error != nullptr ? error : "out of memory";
        PQfreemem(error);
        throw StoreRefused("not a PostgreSQL address: " + text);
    }
    bool hasPassword = false;
    for (PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
        // PQconninfoParse reports only what the address itself names, so a PGPASSWORD in the
        // environment does not trip this check. An address with password=pw is refused; one
        // without a password, or with an empty one, passes.
        hasPassword = hasPassword || (std::strcmp(option->keyword, "password") == 0 &&
                                      option->val != nullptr && option->val[0] != '\0');
    }
    PQconninfoFree(options);
    if (hasPassword) {
        throw StoreRefused(
            "the PostgreSQL address holds a password, which the process list and the logs "
            "would show: put it in a PGPASSFILE or in PGPASSWORD instead");
    }
    Connect();
    Migrate();
}

PostgresStore::~PostgresStore() {
    PQfinish(connection_);
}

void PostgresStore::Connect() {
    // PQstatus tells what libpq has already noticed and does not ask the server. After a lost
    // connection one statement fails first; the next call sees the bad status here and reconnects.
    if (connection_ != nullptr && PQstatus(connection_) == CONNECTION_OK) {
        return;
    }
    PQfinish(connection_);
    connection_ = PQconnectdb(address_.c_str());
    if (PQstatus(connection_) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(connection_);
        PQfinish(connection_);
        connection_ = nullptr;
        throw StoreUnavailable("PostgreSQL does not answer: " + message);
    }
    // The notices of "IF NOT EXISTS" are not the operator's concern.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
}

// Callers need not check a status: a failure throws. No types are given for the values, so the
// server infers them from the statement. The final 0 asks for text results, the form Result reads.
PostgresStore::Result PostgresStore::Execute(const char* sql,
                                             const std::vector<std::string>& values) {
    Connect();
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const std::string& value : values) {
        pointers.push_back(value.c_str());
    }
    // Constant SQL of several statements (a migration) goes through the simple protocol, which
    // takes no values; everything that carries a value is sent apart from its statement.
    Result result(values.empty() ? PQexec(connection_, sql)
                                 : PQexecParams(connection_, sql, static_cast<int>(values.size()),
                                                nullptr, pointers.data(), nullptr, nullptr, 0));
    const ExecStatusType status = result.Status();
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        return result;
    }
    const std::string message = PQerrorMessage(connection_);
    if (IsRetryable(result.State())) {
        throw RetryTransaction(message);
    }
    throw StoreUnavailable("PostgreSQL: " + message);
}

// Runs work between BEGIN and COMMIT and returns its value. Work may run several times, so it must
// build its results afresh each time. It must return something, hence the return 0 in some
// callers, and must not call InTransaction itself, since the inner COMMIT would end the outer
// transaction.
template <typename Work>
auto PostgresStore::InTransaction(Work&& work) {
    for (int attempt = 0;; ++attempt) {
        try {
            Execute("BEGIN");
            auto result = work();
            Execute("COMMIT");
            return result;
        } catch (const RetryTransaction&) {
            // The server refuses further statements in a failed transaction, so it must end before
            // the next BEGIN. Attempts count from 0, so work runs at most eleven times.
            Execute("ROLLBACK");
            if (attempt == 10) {
                throw;
            }
        } catch (...) {
            // Execute could reconnect or throw here and so replace the error being passed on.
            // Without a connection there is nothing to send, as the server drops the open
            // transaction itself.
            if (connection_ != nullptr && PQstatus(connection_) == CONNECTION_OK) {
                PQclear(PQexec(connection_, "ROLLBACK"));
            }
            throw;
        }
    }
}

void PostgresStore::Migrate() {
    InTransaction([this] {
        // Held until the transaction ends, so it must come before the version is read. A server
        // that waited here then finds the version the first one committed.
        Execute(kMigrationLock);
        Execute("CREATE TABLE IF NOT EXISTS vantu_scores_schema (version integer NOT NULL)");
        const Result read = Execute("SELECT version FROM vantu_scores_schema");
        const std::int64_t version = read.Rows() == 0 ? 0 : read.Int(0, 0);
        if (version > kSchemaVersion) {
            throw StoreRefused("the score table was written by a newer vantu-scores (schema " +
                               std::to_string(version) + ")");
        }
        // A database at version 1 runs only kMigrations[1], and one at version 2 runs nothing.
        // PostgreSQL rolls back schema changes too, so a failed step leaves the old tables and the
        // old version together.
        for (std::int64_t v = version; v < kSchemaVersion; ++v) {
            Execute(kMigrations[v]);
        }
        Execute("DELETE FROM vantu_scores_schema");
        Execute("INSERT INTO vantu_scores_schema (version) VALUES ($1)",
                {std::to_string(kSchemaVersion)});
        return 0;
    });
}

// Counts the rows with a strictly higher score and adds 1, so equal scores share a rank. For
// 3000000 the sums take level 2 keys above 2, level 1 keys 2930 to 3071 and level 0 keys 3000001
// to 3000319, which cover each higher score once. The bigint casts matter at the top: for
// 2147483647 the last bound is 2147483648, too large for 32 bits.
std::int64_t PostgresStore::RankOf(std::int32_t score) {
    // The rows above: in higher buckets of 2^20, then of 2^10 within this one, then of higher
    // scores within this 2^10.
    return Execute(
               "SELECT (SELECT coalesce(sum(n), 0) FROM rank_counts WHERE level = 2"
               " AND key > ($1::bigint >> 20)) + (SELECT coalesce(sum(n), 0) FROM rank_counts"
               " WHERE level = 1 AND key > ($1::bigint >> 10)"
               " AND key < ((($1::bigint >> 20) + 1) << 10))"
               " + (SELECT coalesce(sum(n), 0) FROM rank_counts WHERE level = 0"
               " AND key > $1::bigint AND key < ((($1::bigint >> 10) + 1) << 10))",
               {std::to_string(score)})
               .Int(0, 0) +
           1;
}

// With forUpdate the row stays locked until the transaction ends, so pass true only inside
// InTransaction. A nickname without a row locks nothing.
std::optional<ScoreEntry> PostgresStore::Row(const std::string& nickname, bool forUpdate) {
    const Result row = Execute(forUpdate ? "SELECT nickname, score, reached_at FROM scores "
                                           "WHERE nickname = $1 FOR UPDATE"
                                         : "SELECT nickname, score, reached_at FROM scores "
                                           "WHERE nickname = $1",
                               {nickname});
    if (row.Rows() == 0) {
        return std::nullopt;
    }
    return row.Entry(0);
}

// Under concurrent submissions of one nickname: an existing row is locked before it is read,
// and of two first rows inserted at once one wins and the other is read again as existing.
SubmitResult PostgresStore::SubmitOne(const Submission& submission, std::int64_t now) {
    SubmitResult result;
    result.row = {submission.nickname, submission.score, now, 0};
    if (Execute("SELECT 1 FROM banned WHERE nickname = $1", {submission.nickname}).Rows() > 0) {
        result.outcome = SubmitOutcome::kBanned;
        return result;
    }
    const std::string score = std::to_string(submission.score);
    const std::string time = std::to_string(now);
    for (;;) {
        const std::optional<ScoreEntry> old = Row(submission.nickname, true);
        if (!old) {
            // DO NOTHING reports a clash with another server's insert as zero changed rows, where
            // a plain INSERT would fail and abort the whole batch. The next turn then locks the
            // row that won.
            if (Execute("INSERT INTO scores (nickname, score, reached_at) VALUES ($1, $2, $3) "
                        "ON CONFLICT (nickname) DO NOTHING",
                        {submission.nickname, score, time})
                    .ChangedRows()) {
                result.outcome = SubmitOutcome::kRecorded;
                return result;
            }
            continue;
        }
        result.previousBest = old->score;
        // An equal score is no improvement: a 500 reached at 10 keeps its time when 500 comes
        // again at 20.
        if (submission.score > old->score) {
            Execute("UPDATE scores SET score = $2, reached_at = $3 WHERE nickname = $1",
                    {submission.nickname, score, time});
            result.outcome = SubmitOutcome::kNewBest;
        } else {
            result.outcome = SubmitOutcome::kBestKept;
            result.row = *old;
        }
        return result;
    }
}

std::vector<SubmitResult> PostgresStore::Submit(const std::vector<Submission>& batch,
                                                std::int64_t now) {
    // Rows are locked in nickname order, the same in every server, so that two batches never
    // wait for each other in a circle; submissions of one nickname keep their order.
    std::vector<std::size_t> order(batch.size());
    std::iota(order.begin(), order.end(), 0);
    // Indexes are sorted, not the batch, so each answer returns to its submission's place. For
    // bob, ann, bob the order is 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return batch[a].nickname < batch[b].nickname;
    });
    std::vector<SubmitResult> results = InTransaction([&] {
        std::vector<SubmitResult> done(batch.size());
        for (const std::size_t index : order) {
            done[index] = SubmitOne(batch[index], now);
        }
        return done;
    });
    // These ranks count the whole committed batch. If ann sends 100 and then 200, the answer for
    // 100 is ranked with the 200 already above it.
    for (SubmitResult& result : results) {
        if (result.outcome != SubmitOutcome::kBanned) {
            result.row.rank = RankOf(result.row.score);
        }
    }
    return results;
}

std::vector<ScoreEntry> PostgresStore::Top(std::size_t count) {
    const Result rows = Execute(
        "SELECT nickname, score, reached_at FROM scores "
        "ORDER BY score DESC, reached_at, nickname LIMIT $1",
        {std::to_string(count)});
    std::vector<ScoreEntry> top;
    for (int i = 0; i < rows.Rows(); ++i) {
        top.push_back(rows.Entry(i));
    }
    AssignCompetitionRanks(top);
    return top;
}

std::optional<ScoreEntry> PostgresStore::Find(const std::string& nickname) {
    std::optional<ScoreEntry> row = Row(nickname, false);
    if (row) {
        row->rank = RankOf(row->score);
    }
    return row;
}

void PostgresStore::Ping() {
    Execute("SELECT 1");
}

AdminResult PostgresStore::Delete(const std::string& nickname) {
    return InTransaction([&] {
        return Execute("DELETE FROM scores WHERE nickname = $1", {nickname}).ChangedRows()
                   ? AdminResult::kDone
                   : AdminResult::kNoSuchNickname;
    });
}

// Score and time move along unchanged. Renaming a nickname to itself gives kNameTaken, because its
// own row is found. The trigger fires only for updates of score, so the counts stay as they are.
AdminResult PostgresStore::Rename(const std::string& nickname, const std::string& newName) {
    return InTransaction([&] {
        if (!Row(nickname, true)) {
            return AdminResult::kNoSuchNickname;
        }
        if (Row(newName, true)) {
            return AdminResult::kNameTaken;
        }
        Execute("UPDATE scores SET nickname = $2 WHERE nickname = $1", {nickname, newName});
        return AdminResult::kDone;
    });
}

void PostgresStore::Ban(const std::string& nickname) {
    InTransaction([&] {
        Execute("INSERT INTO banned (nickname) VALUES ($1) ON CONFLICT DO NOTHING", {nickname});
        Execute("DELETE FROM scores WHERE nickname = $1", {nickname});
        return 0;
    });
}

TableExport PostgresStore::ExportAll() {
    return InTransaction([&] {
        // Must precede the first query of the transaction. Both SELECTs then share one snapshot;
        // at the default level each takes its own, and a Ban committed in between could put a
        // nickname in both lists.
        Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
        TableExport table;
        const Result rows = Execute(
            "SELECT nickname, score, reached_at FROM scores "
            "ORDER BY score DESC, reached_at, nickname");
        for (int i = 0; i < rows.Rows(); ++i) {
            table.entries.push_back(rows.Entry(i));
        }
        const Result banned = Execute("SELECT nickname FROM banned ORDER BY nickname");
        for (int i = 0; i < banned.Rows(); ++i) {
            table.banned.push_back(banned.Text(i, 0));
        }
        AssignCompetitionRanks(table.entries);
        return table;
    });
}

void PostgresStore::Import(const TableExport& table) {
    InTransaction([&] {
        // Bans go in first, so that the NOT EXISTS below sees the imported ones too.
        for (const std::string& nickname : table.banned) {
            Execute("INSERT INTO banned (nickname) VALUES ($1) ON CONFLICT DO NOTHING", {nickname});
            Execute("DELETE FROM scores WHERE nickname = $1", {nickname});
        }
        // Each entry is its own statement, so a nickname listed twice is compared with what its
        // first entry left. Against a stored 500 reached at 20, a 500 at 10 replaces it and a 400
        // at 5 changes nothing.
        for (const ScoreEntry& entry : table.entries) {
            // The better row stays: a higher score, or the same score reached earlier. A banned
            // nickname gets no row.
            Execute(
                "INSERT INTO scores (nickname, score, reached_at) SELECT $1, $2, $3 "
                "WHERE NOT EXISTS (SELECT 1 FROM banned WHERE nickname = $1) "
                "ON CONFLICT (nickname) DO UPDATE SET score = excluded.score, "
                "reached_at = excluded.reached_at WHERE excluded.score > scores.score OR "
                "(excluded.score = scores.score AND excluded.reached_at < scores.reached_at)",
                {entry.nickname, std::to_string(entry.score), std::to_string(entry.reachedAt)});
        }
        return 0;
    });
}

}  // namespace vantu_scores
