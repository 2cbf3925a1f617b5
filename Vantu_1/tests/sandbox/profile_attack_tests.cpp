// The game's profile attacked by a second local user, for real: run only by
// scripts/sandbox/run_as_two_users.sh (see common/tests/sandbox/two_users.h).

#include <gtest/gtest.h>

#include "core/profile_store.h"
#include "sandbox/two_users.h"

namespace ostrel::testing {
namespace {

// The game run from a folder others can write, where another user has put a link at the
// profile's name that leads to the player's notes: the notes stay as they were, and so does a
// file of the player's that looks like a temporary of the profile.
TEST_F(TwoUsersTest, AProfileLinkPlantedBesideTheGameIsNotFollowed) {
    const fs::path notes = Home() / "notes.txt";
    MakeFile(notes, "my notes\n", Victim());
    for (const mode_t mode : {01777, 0777}) {
        SCOPED_TRACE(mode);
        const fs::path shared = Case() / ("shared-" + std::to_string(mode));
        MakeFolder(shared, 0, mode);
        MakeLink(shared / "tovabasics.ini", notes, Attacker());
        MakeFile(shared / ".tovabasics.ini.backup", "Pseudo=Ancien\r\n", Victim(), 0644, true);
        const fs::path userFolder = Home() / ".config/Vantu_1";
        const fs::path noticeFile = Case() / ("notice-" + std::to_string(mode));
        MakeFile(noticeFile, "", Victim());
        EXPECT_EQ(RunAs(Victim(),
                        [&] {
                            vantu::ProfileStore profile(shared, userFolder);
                            profile.Read();
                            const bool saved = profile.Save("Zed");
                            std::ofstream(noticeFile) << profile.TakeNotice();
                            return saved ? 0 : 1;
                        }),
                  0);
        EXPECT_EQ(ReadWhole(notes), "my notes\n");
        EXPECT_EQ(ReadWhole(shared / ".tovabasics.ini.backup"), "Pseudo=Ancien\r\n");
        EXPECT_NE(ReadWhole(noticeFile).find("tovabasics.ini n'a pas été suivi"), std::string::npos)
            << ReadWhole(noticeFile);
        const fs::path saved = fs::is_symlink(shared / "tovabasics.ini")
                                   ? userFolder / "tovabasics.ini"
                                   : shared / "tovabasics.ini";
        EXPECT_EQ(ReadWhole(saved), "Pseudo=Zed\r\n") << saved;
        EXPECT_EQ(OwnerOf(saved), Victim()) << saved;
    }
}

}  // namespace
}  // namespace ostrel::testing
