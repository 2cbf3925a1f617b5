#pragma once

// Lists of created items for tests of the removal: what an installation that made everything
// in a folder records, written into a list file the way Install writes it.

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/uninstall_list.h"
#include "engine/uninstall_list_parse.h"
#include "install_test_support.h"

namespace ostrel::testing {

// The folder itself and everything under it, links as files, parents before their entries.
inline std::vector<CreatedItem> EverythingUnder(const std::filesystem::path& folder,
                                                CreatedRoot root) {
    namespace fs = std::filesystem;
    std::vector<CreatedItem> items{{true, root, "."}};
    std::error_code error;
    std::vector<CreatedItem> found;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const bool isFolder = it->symlink_status().type() == fs::file_type::directory;
        found.push_back({isFolder, root, it->path().lexically_relative(folder).generic_string()});
    }
    // Sorted by path, a folder comes before what it holds.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.RelativePath < b.RelativePath; });
    items.insert(items.end(), found.begin(), found.end());
    return items;
}

// Appends the items a list file does not name yet.
inline void AddCreatedItems(const std::filesystem::path& listFile,
                            const std::vector<CreatedItem>& items) {
    UninstallListParse read = ReadUninstallList(listFile);
    if (!read.List) {
        return;
    }
    for (const CreatedItem& item : items) {
        if (std::find(read.List->Created.begin(), read.List->Created.end(), item) ==
            read.List->Created.end()) {
            read.List->Created.push_back(item);
        }
    }
    std::filesystem::remove(listFile);
    WriteFile(listFile, FormatUninstallList(*read.List));
}

// For a list that records no created items (as an Install that does not record them writes
// it): records everything in the installation and menu folders and the product's desktop and
// startup entries, as an installation that made all of them would.
inline void RecordCreatedItemsIfMissing(const std::filesystem::path& listFile) {
    namespace fs = std::filesystem;
    const UninstallListParse read = ReadUninstallList(listFile);
    if (!read.List || !read.List->Created.empty()) {
        return;
    }
    const UninstallList& list = *read.List;
    std::vector<CreatedItem> items = EverythingUnder(list.InstallFolder, CreatedRoot::Install);
    std::error_code error;
    if (!list.ProgramGroupFolder.empty() && fs::is_directory(list.ProgramGroupFolder, error)) {
        const auto group = EverythingUnder(list.ProgramGroupFolder, CreatedRoot::ProgramGroup);
        items.insert(items.end(), group.begin(), group.end());
    }
    const std::string entry = list.ProductName + ".desktop";
    for (const auto& [folder, root] : {std::pair{list.DesktopFolder, CreatedRoot::Desktop},
                                       std::pair{list.StartupFolder, CreatedRoot::Startup}}) {
        if (!folder.empty() && fs::exists(fs::symlink_status(fs::path(folder) / entry, error))) {
            items.push_back({false, root, entry});
        }
    }
    AddCreatedItems(listFile, items);
}

}  // namespace ostrel::testing
