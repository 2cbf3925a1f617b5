// Splits random bytes into lines and key=value pairs: the lines must account for every byte,
// a file written from them must split into them again, and each pair must put its line back
// together.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/key_value_file.h"
#include "common/text_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrel;
    // The view carries its length, so zero bytes in the input are ordinary characters.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitTextLines(text);

    std::size_t lineBytes = 0;
    std::string written;
    for (const std::string& line : lines) {
        FuzzCheck(line.find_first_of("\r\n") == std::string::npos, "lines hold no line end");
        lineBytes += line.size();
        written += line + "\r\n";
    }
    // Counts bytes, not line ends: a CR LF pair adds two, which is what the sum below needs.
    const std::size_t ends = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }));
    FuzzCheck(lineBytes + ends == text.size(), "lines and line ends make up the text");
    // An upper bound only, since a CR LF pair counts twice but ends one line.
    FuzzCheck(lines.size() <= ends + 1, "no more lines than line ends and a last line");
    // Also shows that a final CR LF adds no empty line: "a" is written as "a" with CR LF and must
    // come back as one line.
    FuzzCheck(SplitTextLines(written) == lines, "lines written with CR LF split back");

    const std::vector<KeyValue> pairs = ParseKeyValueLines(lines);
    // Moves on only at lines with =, which keeps pairs and lines in step.
    std::size_t pair = 0;
    for (const std::string& line : lines) {
        if (line.find('=') == std::string::npos) {
            continue;
        }
        FuzzCheck(pair < pairs.size(), "every line with = gives a pair");
        const KeyValue& kv = pairs[pair++];
        // Together with the next check this puts the split at the first =: "a=b=c" must give key
        // "a" and value "b=c".
        FuzzCheck(kv.key.find('=') == std::string::npos, "a key holds no =");
        FuzzCheck(kv.key + "=" + kv.value == line, "a pair puts its line back together");
    }
    FuzzCheck(pair == pairs.size(), "only lines with = give pairs");
    return 0;
}
