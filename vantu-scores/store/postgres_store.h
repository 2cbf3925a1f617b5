#pragma once

#include <libpq-fe.h>

#include <string>
#include <vector>

#include "store/score_store.h"

namespace vantu_scores {

// The shared store: a PostgreSQL database that several server processes, on one host or
// several, use at once. A lost connection is opened again at the next call.
class PostgresStore : public ScoreStore {
  public:
    // `address` is a postgresql:// address without a password: libpq takes it from PGPASSFILE
    // (or ~/.pgpass) or PGPASSWORD. Connects and migrates the schema, under a lock so that
    // servers starting together migrate once.
    explicit PostgresStore(const std::string& address);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    std::vector<SubmitResult> Submit(const std::vector<Submission>& batch,
                                     std::int64_t now) override;
    std::vector<ScoreEntry> Top(std::size_t count) override;
    std::optional<ScoreEntry> Find(const std::string& nickname) override;
    void Ping() override;
    AdminResult Delete(const std::string& nickname) override;
    AdminResult Rename(const std::string& nickname, const std::string& newName) override;
    void Ban(const std::string& nickname) override;
    TableExport ExportAll() override;
    void Import(const TableExport& table) override;

  private:
    class Result;
    Result Execute(const char* sql, const std::vector<std::string>& values = {});
    template <typename Work>
    auto InTransaction(Work&& work);
    void Connect();
    void Migrate();
    std::int64_t RankOf(std::int32_t score);
    std::optional<ScoreEntry> Row(const std::string& nickname, bool forUpdate);
    SubmitResult SubmitOne(const Submission& submission, std::int64_t now);

    std::string address_;
    PGconn* connection_ = nullptr;
};

}  // namespace vantu_scores
