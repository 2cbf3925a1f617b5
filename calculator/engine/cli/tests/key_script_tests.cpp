#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "key_script.h"
#include "quoted_text.h"

namespace ostrel::engine {
namespace {

bool SameSteps(const std::vector<ScriptStep>& a, const std::vector<ScriptStep>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].type != b[i].type || a[i].keyCode != b[i].keyCode ||
            a[i].shiftState != b[i].shiftState || a[i].ch != b[i].ch ||
            a[i].number != b[i].number) {
            return false;
        }
    }
    return true;
}

// ReadEach reads plain bytes by a shortcut and hands the steps over as they come; cut in two
// blocks anywhere, every script must give the steps and the error of the whole script read at
// once.
TEST(KeyScriptReader, ReadEachGivesTheStepsOfTheWholeScript) {
    const std::string_view scripts[] = {
        "12+3\n4<Enter>\r\n5\r\r6<lt><Row 5><Move 300>",
        "a\x01\x7f<F1><Ctrl-V><Shift-Ctrl-C><Tick>\t ;;as",
        "\xc3\xa9x\xe2\x82\xac\xc3x\xf0\x9f\x98\x80\x80<BS>",
        "7<Bogus>8",
        "9<Ent",
        "<Row 40>",
        "\xe2\x82",
    };
    for (const std::string_view script : scripts) {
        const ScriptParse whole = ParseKeyScript(script);
        for (std::size_t cut = 0; cut <= script.size(); ++cut) {
            KeyScriptReader reader;
            std::vector<ScriptStep> steps;
            const auto run = [&steps](const ScriptStep& step) { steps.push_back(step); };
            reader.ReadEach(script.substr(0, cut), run);
            reader.ReadEach(script.substr(cut), run);
            reader.Finish(steps);
            EXPECT_EQ(reader.Error(), whole.error) << script << " cut at " << cut;
            if (whole.error.empty()) {
                EXPECT_TRUE(SameSteps(steps, whole.steps)) << script << " cut at " << cut;
            }
        }
    }
}

// Texts quoted in messages reach a terminal: control bytes and bytes that are not UTF-8 must
// come out as C escapes, never raw, and a long text is cut on a character boundary.
TEST(QuotedExcerpt, EscapesWhatATerminalWouldActOn) {
    const struct {
        std::string_view text;
        std::string_view quoted;
    } kCases[] = {
        {"Enter", "Enter"},
        {"\x1b]0;TITLE\a\x1b[2J", "\\x1b]0;TITLE\\x07\\x1b[2J"},
        {"a\tb\nc\rd\x7f", "a\\x09b\\x0ac\\x0dd\\x7f"},
        {std::string_view("nul\0byte", 8), "nul\\x00byte"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        // A C1 control, well formed but still acted on by some terminals.
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b"
         "2J"},
        // Stray, cut, overlong and surrogate sequences.
        {"\xff\xfe\x80", "\\xff\\xfe\\x80"},
        {"\xc3(", "\\xc3("},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxy",
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
        // Byte 40 inside a character: the character is left out whole.
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\xc3\xa9",
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
        {"\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b"
         "\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b",
         "\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b"
         "\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b"
         "\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b..."},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(QuotedExcerpt(c.text), c.quoted) << c.text;
    }
}

}  // namespace
}  // namespace ostrel::engine
