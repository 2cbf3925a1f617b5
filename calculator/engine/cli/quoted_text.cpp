#include "quoted_text.h"

namespace ostrel::engine {
namespace {

// Where the text is cut: at kQuotedMost bytes, or before the character that byte falls in.
std::size_t ExcerptEnd(std::string_view text) {
    if (text.size() <= kQuotedMost) {
        return text.size();
    }
    std::size_t i = 0;
    while (i < kQuotedMost) {
        const std::size_t length = Utf8SequenceLength(text, i);
        const std::size_t next = i + (length > 0 ? length : 1);
        if (next > kQuotedMost) {
            break;
        }
        i = next;
    }
    return i;
}

void AppendEscape(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // The range of the second byte narrows for the leads that could start an overlong form,
    // a surrogate or a code point above U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > text.size() || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

std::string QuotedExcerpt(std::string_view text) {
    const std::size_t end = ExcerptEnd(text);
    std::string quoted;
    quoted.reserve(end + 3);
    for (std::size_t i = 0; i < end;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8SequenceLength(text, i);
        // U+0080 to U+009F, the C1 controls, are written as their two bytes.
        const bool control =
            lead < 0x20 || lead == 0x7F ||
            (lead == 0xC2 && length == 2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
        if (length == 0 || control) {
            for (std::size_t k = 0; k < (length > 0 ? length : 1); ++k) {
                AppendEscape(quoted, static_cast<unsigned char>(text[i + k]));
            }
            i += length > 0 ? length : 1;
            continue;
        }
        if (lead == '\\') {
            quoted += '\\';
        }
        quoted.append(text.substr(i, length));
        i += length;
    }
    if (end < text.size()) {
        quoted += "...";
    }
    return quoted;
}

}  // namespace ostrel::engine
