// The calculator's settings file and single-instance socket attacked by a second local user, for
// real: run only by scripts/sandbox/run_as_two_users.sh (see common/tests/sandbox/two_users.h).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>

#include "app/single_instance.h"
#include "common/save_own_file.h"
#include "common/save_place.h"
#include "sandbox/two_users.h"

namespace ostrel::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A local socket bound at path that accepts and reads every connection, as another user's
// program listening where the calculator looks would.
[[noreturn]] void ListenAndAnswer(const fs::path& path) {
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0777) != 0 || ::listen(listener, 16) != 0) {
        ::_exit(3);
    }
    for (;;) {
        const int client = ::accept(listener, nullptr, nullptr);
        char buffer[16];
        while (client >= 0 && ::read(client, buffer, sizeof buffer) > 0) {
        }
        ::close(client);
    }
}

// Sends the calculator's request to the socket at path; true when it was sent.
bool SendShowRequest(const fs::path& path) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool sent =
        ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::write(socket, "show\n", 5) == 5;
    ::close(socket);
    return sent;
}

class CalculatorAttackTest : public TwoUsersTest {
  protected:
    void SetUp() override {
        TwoUsersTest::SetUp();
        ASSERT_FALSE(Env("OSTREL_CALCULATOR_PROGRAM").empty());
        MakeFolder(Runtime(), Victim(), 0700);
        MakeFile(Notes(), "my notes\n", Victim());
        MakeFile(Home() / ".notes.txt.backup", "older notes\n", Victim(), 0644, true);
    }

    fs::path Runtime() const { return Case() / "run"; }
    fs::path Notes() const { return Home() / "notes.txt"; }

    // The calculator copied by the victim into folder.
    fs::path CopyCalculator(const fs::path& folder) {
        const fs::path program = folder / "Ostrel";
        fs::copy_file(Env("OSTREL_CALCULATOR_PROGRAM"), program);
        EXPECT_EQ(::chown(program.c_str(), Victim(), Victim()), 0);
        return program;
    }

    std::map<std::string, std::string> Environment() const {
        return {{"HOME", Home().string()},
                {"XDG_RUNTIME_DIR", Runtime().string()},
                {"QT_QPA_PLATFORM", "offscreen"}};
    }

    // Runs the calculator as the victim until it is ready to end, then ends it as the session
    // does; its exit status, or -1 when it did not get that far.
    int RunCalculatorUntilEnded(const fs::path& program,
                                const std::map<std::string, std::string>& environment,
                                const fs::path& folder, std::string* output = nullptr) {
        UserProcess process = StartProgram(Victim(), program, environment, folder);
        const bool ready = WaitUntilCatching(process.Pid, SIGTERM, seconds(20));
        if (ready) {
            ::kill(process.Pid, SIGTERM);
        }
        const int status = Wait(process, seconds(20));
        if (output != nullptr) {
            *output = ReadWhole(process.Output);
        }
        return ready ? status : -1;
    }

    void ExpectNotesKept() {
        EXPECT_EQ(ReadWhole(Notes()), "my notes\n");
        EXPECT_EQ(ReadWhole(Home() / ".notes.txt.backup"), "older notes\n");
    }
};

// The calculator run from a folder others can write, where another user has put a link at the
// settings file's name that leads into the victim's files: neither the file it leads to nor a
// file of the victim's that looks like a temporary beside it may change.
TEST_F(CalculatorAttackTest, ALinkPlantedBesideTheProgramIsNotFollowed) {
    const struct {
        const char* what;
        mode_t mode;
    } folders[] = {{"sticky like /tmp", 01777}, {"writable by everyone", 0777}};
    for (const auto& shared : folders) {
        SCOPED_TRACE(shared.what);
        const fs::path folder = Case() / ("shared-" + std::to_string(shared.mode));
        MakeFolder(folder, 0, shared.mode);
        const fs::path program = CopyCalculator(folder);
        MakeLink(folder / "ostrel.ini", Notes(), Attacker());
        // The victim's own backup of an earlier settings file, named like a temporary once was.
        MakeFile(folder / ".ostrel.ini.backup", "WindowPositionX= 5\r\n", Victim(), 0644, true);
        std::string output;
        EXPECT_EQ(RunCalculatorUntilEnded(program, Environment(), folder, &output), 0) << output;
        ExpectNotesKept();
        EXPECT_EQ(ReadWhole(folder / ".ostrel.ini.backup"), "WindowPositionX= 5\r\n");
        EXPECT_NE(output.find("ostrel.ini is a link that was not followed"), std::string::npos)
            << output;
        // The settings are the victim's own file, beside the program where the folder let the
        // link be replaced, else in the victim's configuration folder.
        const fs::path saved = fs::is_symlink(folder / "ostrel.ini")
                                   ? Home() / ".config/Ostrel/ostrel.ini"
                                   : folder / "ostrel.ini";
        EXPECT_EQ(OwnerOf(saved), Victim()) << saved;
        EXPECT_EQ(ReadWhole(saved).rfind("WindowPositionX=", 0), 0u) << saved;
    }
}

// The victim's own folder left writable to others, with the victim's own link to a settings
// file kept elsewhere: the attacker swaps that link with one of theirs into the victim's notes
// as fast as they can while the victim saves. Whichever link stood when a save looked, the one
// followed is the one looked at.
TEST_F(CalculatorAttackTest, ALinkSwappedWhileSavingIsNeverFollowed) {
    const fs::path team = Home() / "team";
    MakeFolder(team, Victim(), 0777);
    MakeFolder(Home() / "dotfiles", Victim(), 0755);
    MakeFile(Home() / "dotfiles/ostrel.ini", "ConfirmQuit= 0\r\n", Victim());
    MakeLink(team / "ostrel.ini", Home() / "dotfiles/ostrel.ini", Victim());
    MakeLink(team / "theirs", Notes(), Attacker());
    const fs::path stop = Case() / "stop";
    UserProcess attacker = Start(Attacker(), [&] {
        while (::access(stop.c_str(), F_OK) != 0) {
            ::renameat2(AT_FDCWD, (team / "ostrel.ini").c_str(), AT_FDCWD,
                        (team / "theirs").c_str(), RENAME_EXCHANGE);
        }
        return 0;
    });
    // Where a save would go, looked up as fast as the attacker swaps: never the notes.
    const int looked = RunAs(Victim(), [&] {
        const auto end = std::chrono::steady_clock::now() + seconds(2);
        while (std::chrono::steady_clock::now() < end) {
            SavePlace place;
            if (!SavePlace::Find(team / "ostrel.ini", place)) {
                return 2;
            }
            if (place.Name() == "notes.txt") {
                return 1;
            }
        }
        return 0;
    });
    // Saving for real: a refused link is replaced by the file, so the victim restores its link
    // before each save.
    const int saved = RunAs(Victim(), [&] {
        int count = 0;
        for (int i = 0; i < 100; ++i) {
            fs::create_symlink(Home() / "dotfiles/ostrel.ini", team / "mine");
            ::rename((team / "mine").c_str(), (team / "ostrel.ini").c_str());
            count +=
                SaveOwnTextFile(team / "ostrel.ini", {"Decimals= " + std::to_string(i % 16)}, false)
                        .Saved
                    ? 1
                    : 0;
        }
        return count == 100 ? 0 : 1;
    });
    MakeFile(stop, "", 0);
    EXPECT_EQ(Wait(attacker, seconds(10)), 0);
    EXPECT_EQ(looked, 0);
    EXPECT_EQ(saved, 0);
    ExpectNotesKept();
}

// Without XDG_RUNTIME_DIR (su, ssh, cron) the calculator keeps its socket and lock in a private
// folder of the victim's own, never in the folder it was started from.
TEST_F(CalculatorAttackTest, WithoutARuntimeFolderAnotherUsersSocketIsNeverAsked) {
    const fs::path shared = Case() / "shared";
    MakeFolder(shared, 0, 01777);
    const fs::path program = CopyCalculator(shared);
    // Held shut to the victim, so that only the socket can decide.
    MakeFile(shared / "ostrel-calculator.lock", "", Attacker(), 0600);
    UserProcess listener =
        Start(Attacker(), [&]() -> int { ListenAndAnswer(shared / "ostrel-calculator"); });
    for (int i = 0; i < 500 && !fs::exists(shared / "ostrel-calculator"); ++i) {
        std::this_thread::sleep_for(milliseconds(10));
    }
    auto environment = Environment();
    environment.erase("XDG_RUNTIME_DIR");
    for (const fs::path& from : {shared, Home()}) {
        SCOPED_TRACE(from.string());
        std::string output;
        EXPECT_EQ(RunCalculatorUntilEnded(program, environment, from, &output), 0)
            << "the calculator ended without showing itself: " << output;
        const fs::path own = Home() / ".cache/ostrel-runtime";
        struct stat info {};
        ASSERT_EQ(::lstat(own.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(info.st_uid, Victim());
        EXPECT_TRUE(fs::exists(own / "ostrel-calculator.lock"));
        EXPECT_FALSE(fs::exists(Home() / "ostrel-calculator"));
        EXPECT_FALSE(fs::exists(Home() / "ostrel-calculator.lock"));
    }
    ::kill(listener.Pid, SIGKILL);
    Wait(listener);
}

// A private folder that cannot be had: another user's folder or link where the victim's would
// be, or a path too long for a socket. The calculator runs all the same, says why on standard
// error, and leaves nothing in the other user's folders.
TEST_F(CalculatorAttackTest, WithoutAPrivateFolderTheCalculatorRunsAloneAndSaysWhy) {
    const fs::path shared = Case() / "shared";
    MakeFolder(shared, 0, 01777);
    const fs::path theirs = shared / "theirs";
    MakeFolder(theirs, Attacker(), 0777);
    MakeFolder(shared / "cache-folder", Attacker(), 0777);
    MakeFolder(shared / "cache-folder/ostrel-runtime", Attacker(), 0777);
    MakeFolder(shared / "cache-link", Attacker(), 0777);
    MakeLink(shared / "cache-link/ostrel-runtime", theirs, Attacker());
    const fs::path deep = Home() / std::string(60, 'd') / std::string(60, 'e');
    MakeFolder(Home() / std::string(60, 'd'), Victim(), 0755);
    MakeFolder(deep, Victim(), 0755);
    const fs::path program = CopyCalculator(Home());
    const struct {
        const char* what;
        std::string cache;
        std::string said;
    } cases[] = {
        {"another user's folder", (shared / "cache-folder").string(),
         "belongs to another user (" + std::to_string(Attacker()) + ")"},
        {"another user's link", (shared / "cache-link").string(), "is not a folder but a link"},
        {"a path too long", deep.string(), "is too long for a local socket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto environment = Environment();
        environment.erase("XDG_RUNTIME_DIR");
        environment["XDG_CACHE_HOME"] = c.cache;
        std::string output;
        EXPECT_EQ(RunCalculatorUntilEnded(program, environment, Home(), &output), 0) << output;
        EXPECT_NE(output.find(c.said), std::string::npos) << output;
        EXPECT_NE(output.find("runs without looking for a calculator already running"),
                  std::string::npos)
            << output;
    }
    EXPECT_TRUE(fs::is_empty(theirs));
    EXPECT_TRUE(fs::is_empty(shared / "cache-folder/ostrel-runtime"));
    // A runtime folder handed down by su from another user is not used either.
    auto environment = Environment();
    environment["XDG_RUNTIME_DIR"] = theirs.string();
    std::string output;
    EXPECT_EQ(RunCalculatorUntilEnded(program, environment, Home(), &output), 0) << output;
    EXPECT_NE(
        output.find("XDG_RUNTIME_DIR is not used: " + theirs.string() + " belongs to another user"),
        std::string::npos)
        << output;
    EXPECT_TRUE(fs::exists(Home() / ".cache/ostrel-runtime/ostrel-calculator.lock"));
    EXPECT_TRUE(fs::is_empty(theirs));
}

// Where another user can reach the calculator's socket, the calculator answers only its own
// user; and a start asks, and a lock is trusted, only when they are its own user's.
TEST_F(CalculatorAttackTest, OnlyTheSameUsersPeersLocksAndSocketsCount) {
    const fs::path shared = Case() / "shared";
    MakeFolder(shared, 0, 01777);
    const fs::path socket = shared / "calc";
    const fs::path shownFile = Case() / "shown";
    MakeFile(shownFile, "", Victim(), 0666);
    UserProcess running = Start(Victim(), [&] {
        int argc = 1;
        char name[] = "calculator";
        char* argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        desktop::SingleInstance instance(QString::fromStdString(socket.string()));
        if (instance.ClaimOrShowRunning(milliseconds(500)) !=
            desktop::SingleInstance::Claim::Claimed) {
            return 2;
        }
        ::chmod(socket.c_str(), 0777);  // as a folder that others may enter would leave it
        int shown = 0;
        QObject::connect(&instance, &desktop::SingleInstance::showRequested, [&] {
            ++shown;
            QFile file(QString::fromStdString(shownFile.string()));
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(QByteArray::number(shown));
        });
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 4000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return 0;
    });
    for (int i = 0; i < 500 && !fs::exists(socket); ++i) {
        std::this_thread::sleep_for(milliseconds(10));
    }
    EXPECT_EQ(RunAs(Attacker(), [&] { return SendShowRequest(socket) ? 0 : 1; }), 0);
    EXPECT_EQ(RunAs(Victim(),
                    [&] {
                        desktop::SingleInstance later(QString::fromStdString(socket.string()));
                        return later.AskRunningToShow() ? 0 : 1;
                    }),
              0);
    EXPECT_EQ(Wait(running), 0);
    EXPECT_EQ(ReadWhole(shownFile), "1") << "the other user's request was obeyed";

    // The other way round: the attacker's socket and lock where the victim looks.
    const fs::path theirSocket = shared / "their-calc";
    MakeFile(shared / "their-calc.lock", "", Attacker(), 0666);
    UserProcess listener = Start(Attacker(), [&]() -> int { ListenAndAnswer(theirSocket); });
    for (int i = 0; i < 500 && !fs::exists(theirSocket); ++i) {
        std::this_thread::sleep_for(milliseconds(10));
    }
    EXPECT_EQ(RunAs(Victim(),
                    [&] {
                        desktop::SingleInstance start(QString::fromStdString(theirSocket.string()));
                        if (start.AskRunningToShow()) {
                            return 1;
                        }
                        return start.ClaimOrShowRunning(milliseconds(200)) ==
                                       desktop::SingleInstance::Claim::Untrusted
                                   ? 0
                                   : 2;
                    }),
              0);
    ::kill(listener.Pid, SIGKILL);
    Wait(listener);
}

}  // namespace
}  // namespace ostrel::testing
