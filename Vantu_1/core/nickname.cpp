#include "nickname.h"

#include <algorithm>

namespace vantu {
namespace {

constexpr std::string_view kAllowed =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";

}  // namespace

bool IsValidNickname(std::string_view nickname) {
    // Any byte of a multi-byte character falls outside the set, so counting bytes is enough.
    return !nickname.empty() && nickname.size() <= kMaxNicknameLength &&
           std::all_of(nickname.begin(), nickname.end(),
                       [](char c) { return kAllowed.find(c) != std::string_view::npos; });
}

std::string ValidateNickname(std::string_view nickname) {
    return IsValidNickname(nickname) ? std::string(nickname) : std::string();
}

}  // namespace vantu
