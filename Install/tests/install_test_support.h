#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/install_host.h"
#include "engine/shortcuts.h"

namespace ostrel::testing {

// A fresh private folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);
// Sets the modification time to noon of the given day, local time.
void SetFileDate(const std::filesystem::path& path, int year, int month, int day, int hour = 12);
// The sorted names of a folder's entries, "" when it does not exist.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);
// Runs desktop-file-validate; returns its output, empty when the entry is valid.
std::string ValidateDesktopEntry(const std::filesystem::path& entry);
// The argv of execv for the given strings, which must outlive it.
std::vector<char*> ArgumentPointers(std::vector<std::string>& storage);
// Splits text at CR LF.
std::vector<std::string> SplitCrLf(const std::string& text);

// Records what the engine asks of the log page and makes shortcuts in the given folders.
class RecordingHost : public InstallHost {
  public:
    void AppendLog(std::string_view piece) override { log += piece; }
    void SetFinishCaption(std::string_view caption) override { finishCaption = caption; }
    void EnableFinish() override { finishEnabled = true; }
    void ShowError(std::string_view text, std::string_view title) override {
        errors.push_back(std::string(title) + "|" + std::string(text));
    }
    ShortcutChoices ChosenShortcuts() override { return choices; }
    std::optional<SpecialFolders> ShortcutFolders() override {
        ++shortcutCalls;
        return folders;
    }
    bool AskReplaceExisting(const std::vector<std::string>& paths) override {
        replaceQuestions.push_back(paths);
        return replaceExisting;
    }

    std::string log;
    std::string finishCaption = "Next >";
    bool finishEnabled = false;
    std::vector<std::string> errors;
    int shortcutCalls = 0;
    std::vector<std::vector<std::string>> replaceQuestions;
    bool replaceExisting = false;
    ShortcutChoices choices;
    std::optional<SpecialFolders> folders;
};

class FakeRegistrar : public ComponentRegistrar {
  public:
    void StartRegistration(const std::filesystem::path& component) override {
        registered.push_back(component);
    }
    std::vector<std::filesystem::path> registered;
};

}  // namespace ostrel::testing
