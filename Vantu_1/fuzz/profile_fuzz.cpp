// Reads random bytes as "tovabasics.ini": the nickname kept is the last Pseudo line's value,
// it is either refused whole or valid, and a profile written with it reads it back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_file.h"
#include "core/nickname.h"
#include "core/player_profile.h"
#include "fuzz_check.h"

// The lines are read twice, by ParsePlayerProfile and by the plain loop below, and both answers
// must agree before the nickname is checked and sent through a write and a read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantu;
    const std::vector<std::string> lines =
        ostrel::SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string read = ParsePlayerProfile(lines);

    std::string last;
    for (const std::string& line : lines) {
        if (line.starts_with("Pseudo=")) {
            // The key with its equals sign is 7 characters long, so "Pseudo=a=b" gives "a=b", and
            // a later bare "Pseudo=" sets the value back to empty.
            last = line.substr(7);
        }
    }
    FuzzCheck(read == last, "the nickname is the value of the last Pseudo line");

    const std::string nickname = ValidateNickname(read);
    FuzzCheck(nickname.empty() || nickname == read, "a nickname is kept whole or refused");
    // A refused nickname ends the run here, as the round trip below is expected of valid nicknames
    // alone.
    if (nickname.empty()) {
        return 0;
    }
    FuzzCheck(nickname.size() <= kMaxNicknameLength &&
                  nickname.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") ==
                      std::string::npos,
              "a kept nickname has 1 to 40 allowed characters");

    std::string file;
    for (const std::string& line : FormatPlayerProfileLines(nickname)) {
        FuzzCheck(!ostrel::HasControlCharacter(line), "a written line holds no control character");
        // The lines come without line ends, which SplitTextLines needs to part them again.
        file += line + "\r\n";
    }
    FuzzCheck(ParsePlayerProfile(ostrel::SplitTextLines(file)) == nickname,
              "writing then reading keeps the nickname");
    return 0;
}
