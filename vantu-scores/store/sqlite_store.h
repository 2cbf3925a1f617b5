#pragma once

#include <sqlite3.h>

#include <string>

#include "store/score_store.h"

namespace vantu_scores {

// The embedded store: one SQLite file in WAL mode, fully synchronous, so a committed
// transaction survives the process being killed and the machine losing power.
class SqliteStore : public ScoreStore {
  public:
    // Opens or creates the file (and its folder), then migrates the schema.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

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
    class Statement;
    void Execute(const char* sql);
    template <typename Work>
    auto InTransaction(Work&& work);
    std::int64_t RankOf(std::int32_t score);
    std::optional<ScoreEntry> Row(const std::string& nickname);
    bool IsBanned(const std::string& nickname);
    void Migrate();
    [[noreturn]] void Fail(const char* what);

    sqlite3* db_ = nullptr;
};

}  // namespace vantu_scores
