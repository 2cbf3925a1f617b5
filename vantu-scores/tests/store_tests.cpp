#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "postgres_cluster.h"
#include "store/score_store.h"
#include "test_folder.h"

using namespace vantu_scores;

namespace {

// One cluster for the whole program: making one takes seconds, a database a fraction of one.
vantu_scores_test::PostgresCluster& Cluster() {
    static vantu_scores_test::PostgresCluster cluster;
    return cluster;
}

class StoreTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        address_ = GetParam() == "sqlite" ? folder_.FilePath("table/scores.sqlite")
                                          : Cluster().NewDatabase();
        store_ = OpenStore(address_);
    }

    std::vector<SubmitResult> Submit(std::vector<Submission> batch, std::int64_t now) {
        return store_->Submit(batch, now);
    }

    ostrel::TestFolder folder_{"vantu-scores-store"};
    std::string address_;
    std::unique_ptr<ScoreStore> store_;
};

std::vector<std::tuple<std::string, std::int32_t, std::int64_t, std::int64_t>> Rows(
    const std::vector<ScoreEntry>& entries) {
    std::vector<std::tuple<std::string, std::int32_t, std::int64_t, std::int64_t>> rows;
    for (const ScoreEntry& e : entries) {
        rows.emplace_back(e.nickname, e.score, e.reachedAt, e.rank);
    }
    return rows;
}

}  // namespace

TEST_P(StoreTest, KeepsEachNicknamesBestAndWhenItWasFirstReached) {
    auto first = Submit({{"abc", 250}}, 100);
    EXPECT_EQ(first[0].outcome, SubmitOutcome::kRecorded);
    EXPECT_EQ(first[0].row.rank, 1);
    // A lower or equal score, and the same address opened again, leave the row as it is.
    auto again = Submit({{"abc", 250}, {"abc", 10}}, 200);
    EXPECT_EQ(again[0].outcome, SubmitOutcome::kBestKept);
    EXPECT_EQ(again[0].row.reachedAt, 100);
    EXPECT_EQ(again[1].outcome, SubmitOutcome::kBestKept);
    EXPECT_EQ(again[1].previousBest, 250);
    auto better = Submit({{"abc", 300}}, 300);
    EXPECT_EQ(better[0].outcome, SubmitOutcome::kNewBest);
    EXPECT_EQ(better[0].previousBest, 250);
    // Nicknames keep their case: these are three players.
    Submit({{"ABC", 300}, {"Abc", 0}}, 400);
    EXPECT_EQ(Rows(store_->Top(20)),
              (decltype(Rows({})){{"abc", 300, 300, 1}, {"ABC", 300, 400, 1}, {"Abc", 0, 400, 3}}));
    const auto found = store_->Find("Abc");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rank, 3);
    EXPECT_FALSE(store_->Find("nobody"));
}

TEST_P(StoreTest, RanksBelowTheTopAndKeepsExtremeScores) {
    std::vector<Submission> many;
    for (int i = 0; i < 25; ++i) {
        many.push_back({"p" + std::to_string(i), 1000 - i});
    }
    many.push_back({"max", kGameMaxScore});
    many.push_back({"zero", 0});
    Submit(many, 1);
    const auto top = store_->Top(20);
    ASSERT_EQ(top.size(), 20u);
    EXPECT_EQ(top.front().nickname, "max");
    EXPECT_EQ(top.front().score, kGameMaxScore);
    const auto last = Submit({{"zero", 0}}, 2);
    EXPECT_EQ(last[0].row.rank, 27);
}

// Ranks come from counts kept per score and per bucket of scores; every change of a row must
// keep them right, across bucket edges and up to the top score.
TEST_P(StoreTest, RanksStayRightThroughEveryChange) {
    const std::vector<std::int32_t> scores = {0,
                                              1,
                                              1023,
                                              1024,
                                              1025,
                                              1048575,
                                              1048576,
                                              1048577,
                                              5'000'000,
                                              1024,
                                              0,
                                              kGameMaxScore - 1,
                                              kGameMaxScore};
    std::vector<Submission> batch;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        batch.push_back({"n" + std::to_string(i), scores[i]});
    }
    Submit(batch, 1);
    Submit({{"n0", 1048576}, {"n3", 2}}, 2);  // a new best moves a row across buckets
    store_->Delete("n8");
    store_->Ban("n12");
    store_->Rename("n1", "renamed");
    store_->Import({{{"n5", 1048580, 0, 0}, {"extra", 1023, 0, 0}}, {"n4"}});
    const TableExport all = store_->ExportAll();
    for (const ScoreEntry& row : all.entries) {
        const auto above =
            std::count_if(all.entries.begin(), all.entries.end(),
                          [&](const ScoreEntry& other) { return other.score > row.score; });
        EXPECT_EQ(store_->Find(row.nickname)->rank, above + 1) << row.nickname << " " << row.score;
    }
    // Only n10 still holds 0: every other row is above a new 0.
    EXPECT_EQ(Submit({{"low", 0}}, 3)[0].row.rank, static_cast<std::int64_t>(all.entries.size()));
}

TEST_P(StoreTest, AdminDeleteRenameBan) {
    Submit({{"abc", 5}, {"def", 7}}, 1);
    EXPECT_EQ(store_->Rename("abc", "def"), AdminResult::kNameTaken);
    EXPECT_EQ(store_->Rename("nope", "xyz"), AdminResult::kNoSuchNickname);
    EXPECT_EQ(store_->Rename("abc", "xyz"), AdminResult::kDone);
    EXPECT_EQ(store_->Find("xyz")->score, 5);
    EXPECT_EQ(store_->Delete("xyz"), AdminResult::kDone);
    EXPECT_EQ(store_->Delete("xyz"), AdminResult::kNoSuchNickname);
    store_->Ban("def");
    EXPECT_FALSE(store_->Find("def"));
    EXPECT_EQ(Submit({{"def", 9}}, 2)[0].outcome, SubmitOutcome::kBanned);
    EXPECT_TRUE(store_->Top(20).empty());
}

TEST_P(StoreTest, ExportImportKeepsTheBetterRow) {
    Submit({{"abc", 5}, {"def", 7}, {"ghi", 3}}, 10);
    store_->Ban("bad");
    const TableExport table = store_->ExportAll();
    EXPECT_EQ(table.banned, std::vector<std::string>{"bad"});

    // Into a fresh store of the other kind, and back over changed rows here.
    ostrel::TestFolder other("vantu-scores-other");
    const std::string otherAddress =
        GetParam() == "sqlite" ? Cluster().NewDatabase() : other.FilePath("scores.sqlite");
    const auto copy = OpenStore(otherAddress);
    copy->Import(table);
    EXPECT_EQ(Rows(copy->ExportAll().entries), Rows(table.entries));

    Submit({{"abc", 50}}, 20);
    TableExport incoming{{{"abc", 6, 1, 0}, {"def", 7, 5, 0}, {"bad", 99, 1, 0}, {"new", 1, 1, 0}},
                         {"ghi"}};
    store_->Import(incoming);
    EXPECT_EQ(Rows(store_->Top(20)),
              (decltype(Rows({})){{"abc", 50, 20, 1}, {"def", 7, 5, 2}, {"new", 1, 1, 3}}));
    EXPECT_EQ(store_->ExportAll().banned, (std::vector<std::string>{"bad", "ghi"}));
}

TEST_P(StoreTest, ReopeningKeepsTheTableAndTheSchema) {
    Submit({{"abc", 5}}, 1);
    store_.reset();
    store_ = OpenStore(address_);
    EXPECT_EQ(store_->Find("abc")->score, 5);
    store_->Ping();
}

// Several servers sharing the store, each with its own connection, submitting one nickname at
// once: one row, holding the best of them all.
TEST_P(StoreTest, ConcurrentSubmissionsOfOneNickname) {
    constexpr int kWriters = 4;
    constexpr int kEach = 40;
    std::vector<std::thread> writers;
    std::atomic<int> failures = 0;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            try {
                const auto store = OpenStore(address_);
                for (int i = 0; i < kEach; ++i) {
                    store->Submit({{"same", w * kEach + i}, {"other" + std::to_string(i % 3), i}},
                                  1 + i);
                }
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
                ++failures;
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    ASSERT_EQ(failures, 0);
    const TableExport all = store_->ExportAll();
    ASSERT_EQ(all.entries.size(), 4u);
    EXPECT_EQ(all.entries[0].nickname, "same");
    EXPECT_EQ(all.entries[0].score, kWriters * kEach - 1);
}

// Servers started together on a new table: the schema is made once, under the migration lock,
// and every one of them opens.
TEST_P(StoreTest, ServersStartingTogetherMigrateOnce) {
    const std::string fresh =
        GetParam() == "sqlite" ? folder_.FilePath("fresh/scores.sqlite") : Cluster().NewDatabase();
    constexpr int kServers = 6;
    std::atomic<int> ready = 0;
    std::atomic<int> opened = 0;
    std::vector<std::thread> servers;
    for (int i = 0; i < kServers; ++i) {
        servers.emplace_back([&] {
            ++ready;
            while (ready < kServers) {
                std::this_thread::yield();
            }
            try {
                OpenStore(fresh)->Submit({{"first", 1}}, 1);
                ++opened;
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
            }
        });
    }
    for (std::thread& server : servers) {
        server.join();
    }
    EXPECT_EQ(opened, kServers);
    EXPECT_EQ(OpenStore(fresh)->Find("first")->rank, 1);
}

// A table of the first schema, without the rank counts: opening it fills them from its rows.
TEST(StoreOpenTest, MigratingFillsTheRankCountsFromTheRows) {
    ostrel::TestFolder folder("vantu-scores-store");
    const std::string path = folder.FilePath("scores.sqlite");
    OpenStore(path)->Submit({{"a", 5}, {"b", 2000}, {"c", 2000}, {"d", 3'000'000}}, 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "DROP TRIGGER scores_counted_insert; DROP TRIGGER scores_counted_delete;"
                           "DROP TRIGGER scores_counted_update; DROP TABLE rank_counts;"
                           "PRAGMA user_version=1",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const auto store = OpenStore(path);
    EXPECT_EQ(store->Find("a")->rank, 4);
    EXPECT_EQ(store->Find("c")->rank, 2);
    EXPECT_EQ(store->Submit({{"e", 2001}}, 2)[0].row.rank, 2);
}

TEST(StoreOpenTest, RefusesAPasswordInTheAddressAndANewerSchema) {
    try {
        OpenStore("postgresql://user:secret@localhost/db");
        ADD_FAILURE() << "an address with a password was taken";
    } catch (const StoreRefused& error) {
        EXPECT_NE(std::string(error.what()).find("PGPASSFILE"), std::string::npos);
    }
    ostrel::TestFolder folder("vantu-scores-store");
    const std::string path = folder.FilePath("scores.sqlite");
    OpenStore(path).reset();
    // A later version of the program has been here.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_THROW(OpenStore(path), StoreRefused);
    ostrel::TestFolder::WriteRaw(folder.Path() / "not-a-db.sqlite", std::string(4096, 'x'));
    EXPECT_THROW(OpenStore(folder.FilePath("not-a-db.sqlite")), std::exception);
}

INSTANTIATE_TEST_SUITE_P(BothStores, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });
