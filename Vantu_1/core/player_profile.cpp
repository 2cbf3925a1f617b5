#include "player_profile.h"

#include <exception>
#include <optional>
#include <vector>

#include "common/key_value_file.h"
#include "common/text_file.h"

namespace vantu {

std::string ReadPlayerProfile(const std::filesystem::path& path) {
    std::optional<std::vector<ostrel::KeyValue>> pairs;
    try {
        pairs = ostrel::ReadKeyValueFile(path, ostrel::kSmallTextFileBound);
    } catch (const std::exception&) {
        // A folder or a device in the file's place: nothing to remember.
        return {};
    }
    std::string nickname;
    if (pairs) {
        for (const ostrel::KeyValue& pair : *pairs) {
            if (pair.key == "Pseudo") {
                nickname = pair.value;
            }
        }
    }
    return nickname;
}

bool WritePlayerProfile(const std::filesystem::path& path, const std::string& nickname) {
    return ostrel::WriteTextLinesCrLf(path, {"Pseudo=" + nickname});
}

}  // namespace vantu
