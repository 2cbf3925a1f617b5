#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel::engine {

// A text from the user as a message quotes it: at most its first kQuotedMost bytes, cut on a
// character boundary and followed by "..." when it is longer, so that a message stays one
// short line; then every byte a terminal could act on (C0 and C1 controls, DEL, bytes that are
// not well-formed UTF-8) written as a C escape such as \x1b, and a backslash as \\.
constexpr std::size_t kQuotedMost = 40;
std::string QuotedExcerpt(std::string_view text);

// Length of the well-formed UTF-8 sequence (RFC 3629: no overlong form, no surrogate, nothing
// above U+10FFFF) that starts at text[i], or 0 when none does.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

}  // namespace ostrel::engine
