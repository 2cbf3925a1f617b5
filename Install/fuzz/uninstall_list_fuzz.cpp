// Parses random bytes as "uninstall.dat": a list is either refused with a reason or made of a
// plain product name, normal full paths and created items inside the folders it names, its lines
// are those the shared line reader finds, and the list written back reads as the same list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_file.h"
#include "engine/uninstall_list_parse.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const UninstallListParse parse = ParseUninstallList(bytes);
    FuzzCheck(parse.List.has_value() == parse.Problem.empty(),
              "a list is either read or refused with a reason");
    if (!parse.List) {
        return 0;
    }
    const UninstallList& list = *parse.List;
    const std::vector<const std::string*> fields = {&list.ProductName, &list.InstallFolder,
                                                    &list.DesktopFolder, &list.ProgramGroupFolder,
                                                    &list.StartupFolder};
    FuzzCheck(size <= kUninstallListMaxBytes, "a list file is at most 64 KiB");
    FuzzCheck(IsPlainName(list.ProductName), "the product name is a plain name");
    for (std::size_t i = 1; i < fields.size(); ++i) {
        FuzzCheck(fields[i]->empty() || IsNormalAbsolutePath(*fields[i]),
                  "the folders are empty or normal full paths");
    }

    std::vector<std::string> lines = SplitTextLines(bytes);
    lines.resize(std::max(lines.size(), fields.size()));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        FuzzCheck(*fields[i] == lines[i], "the list holds the first five lines of the file");
        FuzzCheck(!HasControlCharacter(*fields[i]), "no line holds a control character");
    }
    std::vector<std::string> itemLines;
    for (std::size_t i = fields.size(); i < lines.size(); ++i) {
        if (!lines[i].empty()) {
            itemLines.push_back(lines[i]);
        }
    }
    FuzzCheck(itemLines.size() == list.Created.size(), "every further line is a created item");
    for (std::size_t i = 0; i < itemLines.size(); ++i) {
        FuzzCheck(FormatCreatedItem(list.Created[i]) == itemLines[i],
                  "a created item is the line it was read from");
        FuzzCheck(IsNormalRelativePath(list.Created[i].RelativePath),
                  "a created item lies inside its folder");
    }
    const UninstallListParse again = ParseUninstallList(FormatUninstallList(list));
    FuzzCheck(again.List && *again.List == list, "the list written back reads the same");
    return 0;
}
