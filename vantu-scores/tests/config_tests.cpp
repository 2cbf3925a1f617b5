#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/server_config.h"
#include "test_folder.h"

using namespace vantu_scores;

TEST(CommandLineTest, DefaultsNeedNoConfiguration) {
    std::string error;
    const auto invocation = ParseCommandLine({}, error);
    ASSERT_TRUE(invocation) << error;
    EXPECT_EQ(invocation->command, Command::kServe);
    EXPECT_EQ(invocation->config.listenHost, "127.0.0.1");
    EXPECT_EQ(invocation->config.listenPort, 8020);
    EXPECT_EQ(invocation->config.submissionsPerMinute, 30);
    EXPECT_EQ(invocation->config.rules.maxScore, kGameMaxScore);
    EXPECT_EQ(invocation->config.rules.check.modulus1, vantu::ScoreServerSettings{}.modulus1);
}

TEST(CommandLineTest, ReadsCommandsAndOptions) {
    struct Case {
        std::vector<std::string> args;
        Command command;
    };
    for (const Case& c :
         std::vector<Case>{{{"--help"}, Command::kHelp},
                           {{"--db", "x.db", "--version"}, Command::kVersion},
                           {{"admin", "delete", "abc"}, Command::kAdminDelete},
                           {{"admin", "ban", "abc", "--db=x"}, Command::kAdminBan},
                           {{"--db", "x", "admin", "rename", "abc", "abd"}, Command::kAdminRename},
                           {{"export"}, Command::kExport},
                           {{"import", "-"}, Command::kImport}}) {
        std::string error;
        const auto invocation = ParseCommandLine(c.args, error);
        ASSERT_TRUE(invocation) << c.args.front() << ": " << error;
        EXPECT_EQ(invocation->command, c.command) << c.args.front();
    }
    std::string error;
    const auto full =
        ParseCommandLine({"--listen", "[::1]:9000", "--db", "postgresql:///t", "--max-score",
                          "5000", "--submissions-per-minute=0", "--trusted-proxy", "10.0.0.1"},
                         error);
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(full->config.listenHost, "::1");
    EXPECT_EQ(full->config.listenPort, 9000);
    EXPECT_EQ(full->config.database, "postgresql:///t");
    EXPECT_EQ(full->config.rules.maxScore, 5000);
    EXPECT_EQ(full->config.submissionsPerMinute, 0);
    EXPECT_EQ(full->config.trustedProxy, "10.0.0.1");
}

TEST(CommandLineTest, RefusesWithAReason) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--listen", "8020"},
                                               {"--listen", "127.0.0.1:0"},
                                               {"--listen", "127.0.0.1:65536"},
                                               {"--listen", "::1:80"},
                                               {"--max-score", "-1"},
                                               {"--max-score", "2147483648"},
                                               {"--submissions-per-minute", "ten"},
                                               {"--db"},
                                               {"--db", ""},
                                               {"--bogus"},
                                               {"serve"},
                                               {"admin", "delete"},
                                               {"admin", "delete", "a b"},
                                               {"admin", "rename", "abc"},
                                               {"admin", "rename", "abc", "<x>"},
                                               {"admin", "drop", "abc"},
                                               {"import"},
                                               {"export", "file"},
                                               {"--config", "/nonexistent/vantu_server.ini"}}) {
        std::string error;
        EXPECT_FALSE(ParseCommandLine(args, error)) << args.front();
        EXPECT_FALSE(error.empty()) << args.front();
    }
}

TEST(CommandLineTest, ConfigurationFileSharesTheGamesKeysAndOptionsWin) {
    const ostrel::TestFolder folder("vantu-scores");
    const std::string path = folder.FilePath("vantu_server.ini");
    std::ofstream(path) << "ScoreHost=scores.test:8020\r\nCheckModulus1=7\r\nCheckModulus2=5\r\n"
                           "CheckOffset=100\r\nMaxScore=900\r\nListen=0.0.0.0:8080\r\n"
                           "SubmissionsPerMinute=5\r\n";
    std::string error;
    const auto invocation =
        ParseCommandLine({"--submissions-per-minute", "9", "--config", path}, error);
    ASSERT_TRUE(invocation) << error;
    const ServerConfig& config = invocation->config;
    EXPECT_EQ(config.rules.check.modulus1, 7);
    EXPECT_EQ(config.rules.check.modulus2, 5);
    EXPECT_EQ(config.rules.check.offset, 100);
    EXPECT_EQ(config.rules.maxScore, 900);
    EXPECT_EQ(config.listenHost, "0.0.0.0");
    EXPECT_EQ(config.listenPort, 8080);
    EXPECT_EQ(config.submissionsPerMinute, 9);

    std::ofstream(path) << "MaxScore=lots\n";
    EXPECT_FALSE(ParseCommandLine({"--config", path}, error));
    EXPECT_NE(error.find("MaxScore"), std::string::npos);
}
