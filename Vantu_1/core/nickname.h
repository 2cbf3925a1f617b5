#pragma once

#include <string>
#include <string_view>

namespace vantu {

constexpr std::size_t kMaxNicknameLength = 40;

// 1 to 40 characters, each a letter a-z or A-Z, a digit, "_" or "-".
bool IsValidNickname(std::string_view nickname);

// The nickname itself when valid, otherwise empty.
std::string ValidateNickname(std::string_view nickname);

}  // namespace vantu
