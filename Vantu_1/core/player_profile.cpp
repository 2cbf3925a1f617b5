/*
 * Converts between a nickname and the text of the profile file, leaving the disk work to the
 * shared text helpers.
 */
#include "player_profile.h"

#include "common/key_value_file.h"
#include "common/text_file.h"

namespace vantu {

std::string ParsePlayerProfile(const std::vector<std::string>& lines) {
    std::string nickname;
    for (const ostrel::KeyValue& pair : ostrel::ParseKeyValueLines(lines)) {
        if (pair.key == "Pseudo") {
            // Later pairs overwrite earlier ones: Pseudo=Ana, then Pseudo=Bob, gives Bob.
            nickname = pair.value;
        }
    }
    return nickname;
}

std::string ReadPlayerProfile(const std::filesystem::path& path) {
    // A folder, a pipe or a device in the file's place reads as no profile.
    const auto lines = ostrel::ReadTextLines(path, ostrel::kSmallTextFileBound);
    return lines ? ParsePlayerProfile(*lines) : std::string();
}

std::vector<std::string> FormatPlayerProfileLines(const std::string& nickname) {
    // The key must stay the one ParsePlayerProfile looks for, or saved nicknames would no longer
    // be read back.
    return {"Pseudo=" + nickname};
}

bool WritePlayerProfile(const std::filesystem::path& path, const std::string& nickname) {
    return ostrel::WriteTextLinesCrLf(path, FormatPlayerProfileLines(nickname));
}

}  // namespace vantu
