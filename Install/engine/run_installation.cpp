/*
 * Carries out one installation run on behalf of the caller's context, host and registrar. A single
 * Installation object lives for the run, and Run takes it through the steps in a fixed order. The
 * steps share record_, which knows the product's own items and places new ones, and lock_, taken
 * before existing files are looked for. Failures up to and including that search end in Fail;
 * later ones go through Undo, which removes what the run made and then calls Fail. Components are
 * queued while they are copied and registered after the final uninstall list is written.
 */
#include "engine/run_installation.h"

#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "engine/file_operations.h"
#include "engine/folder_writes.h"
#include "engine/installation_checks.h"
#include "engine/installation_lock.h"
#include "engine/installation_record.h"
#include "engine/shortcuts.h"
#include "engine/uninstall_list.h"

namespace fs = std::filesystem;

namespace ostrel {
namespace {

// Planning, folder creation and copying all use this one name, so that a planned path such as
// "skins/blue.osk" is the same path that is placed later.
constexpr const char* kSkinsFolder = "skins";

// Line breaks go in front of a text, not after it, so that Done can put its word on the line the
// last Header or Item left open.
class InstallLog {
  public:
    explicit InstallLog(InstallHost& host) : host_(host) {}
    void Header(std::string_view text) { host_.AppendLog("\r\n\r\n" + std::string(text)); }
    void Done() { host_.AppendLog("  done"); }
    void Item(std::string_view text) { host_.AppendLog("\r\n" + std::string(text)); }

  private:
    InstallHost& host_;
};

// Both names are kept because the copy reads from one, while the plan, the uninstall list and the
// log use the other.
struct SkinFile {
    std::string source;     // name in the source folder
    std::string installed;  // name in the skins folder
};

// "*.os0" become ".osk" and "*.bm0" become ".bmp": the last character replaced.
std::vector<SkinFile> SkinFiles(const InstallContext& context, const std::string& pattern,
                                char lastCharacter) {
    std::vector<SkinFile> files;
    for (const std::string& name : ListPlainFiles(context.SourceFolder, pattern)) {
        std::string installed = name;
        // The length stays the same: "blue.bm0" with 'p' becomes "blue.bmp". back() needs a name
        // that is not empty, which the fixed ending of the callers' patterns provides.
        installed.back() = lastCharacter;
        files.push_back({name, installed});
    }
    return files;
}

// Everything the installation would write under its recorded folders, as the list records it.
std::vector<CreatedItem> PlannedFiles(const InstallContext& context, const ShortcutChoices& choices,
                                      const std::vector<SkinFile>& skins) {
    std::vector<CreatedItem> items;
    // Rows count from 1 and the components come first: with ComponentCount 1 and FileCount 4, rows
    // 2 to 4 are taken. Components go to the system folder and are tracked in componentsMade_
    // instead.
    for (int row = context.Payload.ComponentCount + 1; row <= context.Payload.FileCount; ++row) {
        items.push_back({false, CreatedRoot::Install, context.Payload.InstalledNames[row]});
    }
    for (const CreatedItem& item : PlannedShortcuts(context, choices)) {
        items.push_back(item);
    }
    for (const SkinFile& skin : skins) {
        items.push_back(
            {false, CreatedRoot::Install, std::string(kSkinsFolder) + "/" + skin.installed});
    }
    return items;
}

const char* FolderWord(int line) {
    switch (line) {
        case 2:
            return "installation";
        case 3:
            return "desktop";
        case 4:
            return "menu";
        case 5:
            return "autostart";
    }
    return "product";
}

// Good for one run: the members fill up as Run proceeds and are not reset. The context, host and
// registrar are held by reference and must outlive the object.
class Installation {
  public:
    Installation(InstallContext& context, InstallHost& host, ComponentRegistrar& registrar)
        : context_(context), host_(host), registrar_(registrar), log_(host) {}

    InstallOutcome Run();

  private:
    bool CheckPayload();
    // Nothing means that the run may go on, with record_ set and lock_ held, which the later steps
    // rely on. Otherwise the value is the outcome to end with, and after Refused the reason is in
    // refusal_.
    std::optional<InstallOutcome> CheckRecordingAndExistingFiles();
    bool InstallComponent(int row);
    // Copies a source file to a path under the installation folder; logs why it could not.
    bool CopyInto(const std::string& sourceName, const std::string& relative, bool runnable,
                  bool programFile);
    bool CopyProgramFiles();
    bool CopySkins(const std::vector<SkinFile>& skins);
    InstallOutcome Fail(InstallOutcome outcome, std::string_view message);
    InstallOutcome Undo(InstallOutcome outcome, std::string_view message);

    InstallContext& context_;
    InstallHost& host_;
    ComponentRegistrar& registrar_;
    InstallLog log_;
    ShortcutChoices choices_;
    // Listed once at the start of Run, so that the search for existing files and the copying work
    // on the same names.
    std::vector<SkinFile> skins_, bitmaps_;
    // Paths the user agreed to have replaced, kept for the log; record_ gets its own set of them.
    std::vector<std::string> replaceable_;
    // Empty until the shortcut folders are in the context it is built from, so code that can run
    // earlier has to test it, as Undo does.
    std::optional<InstallationRecord> record_;
    // Holds components whose target was absent before the run. An updated component is not listed,
    // since Undo would then delete a file that was there before.
    std::vector<std::string> componentsMade_;
    // Registered once the installation is whole: a failed run leaves no cache that names it.
    std::vector<fs::path> toRegister_;
    std::string refusal_;
    // Held from before the first change to the end of the run.
    InstallationLock lock_;
};

InstallOutcome Installation::Fail(InstallOutcome outcome, std::string_view message) {
    // Reports and hands the outcome back, so that a caller can end the run with one return
    // statement. It removes nothing; that has to happen before, in Undo.
    host_.SetFinishCaption("Finish");
    host_.ShowError(message, kInstallErrorTitle);
    host_.EnableFinish();
    return outcome;
}

// A run that cannot end whole takes away what it made, so that nothing half-installed and
// unremovable stays behind; an earlier installation keeps its list.
InstallOutcome Installation::Undo(InstallOutcome outcome, std::string_view message) {
    log_.Header("Removing the files of this installation...");
    std::vector<std::string> left;
    for (const std::string& component : componentsMade_) {
        // A component that cannot be deleted is noted with its reason and the loop goes on, so
        // that one failure does not keep the others on disk.
        if (::unlink(component.c_str()) != 0) {
            left.push_back(component + " (" + std::strerror(errno) + ")");
        }
    }
    if (record_) {
        // Asked for before the removal, but these folders go last: they hold the installation
        // folder and, until it is released, the lock file.
        const std::vector<std::string> above = record_->FoldersMadeAbove();
        const std::vector<std::string> items = record_->RemoveThisRunsItems();
        left.insert(left.end(), items.begin(), items.end());
        // The lock file kept the folder that holds the installation folder from going.
        lock_ = InstallationLock();
        // Taken backwards, so that an inner folder goes before the one around it. rmdir refuses a
        // folder that is not empty, so one that has gained other content stays; such a folder is
        // not logged as left.
        for (auto it = above.rbegin(); it != above.rend(); ++it) {
            ::rmdir(it->c_str());
        }
    }
    for (const std::string& path : left) {
        log_.Item("  *** left : " + path);
    }
    if (left.empty()) {
        log_.Done();
    }
    return Fail(outcome, message);
}

bool Installation::CheckPayload() {
    bool allPresent = true;
    const PayloadTable& table = context_.Payload;
    // There is no early return: each missing file gets its own log line, so that one run shows
    // them all. Component rows are checked too.
    for (int row = 1; row <= table.FileCount; ++row) {
        if (!PlainFileExists(fs::path(context_.SourceFolder) / table.SourceNames[row])) {
            allPresent = false;
            log_.Item("  ERROR : " + table.SourceNames[row] + " is missing");
        }
    }
    return allPresent;
}

std::optional<InstallOutcome> Installation::CheckRecordingAndExistingFiles() {
    // Has to come first, since the steps below read these folders from the context. With an empty
    // DesktopFolder no shortcut would be planned, and existing entries would go unnoticed.
    SetShortcutFolders(context_, host_.ShortcutFolders());
    // The values stand in the order of the list's first five lines, which is what makes the
    // returned line number fit FolderWord. No items exist yet, so the last member is empty.
    const UninstallList five{context_.ProductName,   context_.InstallPath,
                             context_.DesktopFolder, context_.ProgramGroupFolder,
                             context_.StartupFolder, {}};
    if (const std::optional<int> line = UnrecordableLine(five)) {
        log_.Item(std::string("  ERROR : the ") + FolderWord(*line) +
                  " folder cannot be written into " + kUninstallListName);
        return InstallOutcome::NotRecordable;
    }
    if (const auto refusal = InstallationRefusal(context_, choices_, host_.Account())) {
        refusal_ = *refusal;
        log_.Item("  ERROR : " + refusal_);
        return InstallOutcome::Refused;
    }
    // The earlier list lets a reinstallation recognise its own files, which are then replaced
    // without a question. The set of foreign files that may be replaced starts empty and is filled
    // after the user agrees.
    record_.emplace(context_, EarlierOwnList(context_), std::set<std::string>{});
    // The lock lies beside the installation folder: the folder that holds the default one is made
    // first when the account has none.
    const std::string parent = fs::path(context_.InstallPath).parent_path().string();
    if (IsDefaultInstallPath(context_.InstallPath)) {
        record_->MakeMissingFolders(parent);
    }
    lock_ =
        InstallationLock::Take(context_.InstallPath, "Install", kInstallationLockWait, refusal_);
    // Folders made just to hold the lock file are taken away again. The reason for the failure was
    // put into refusal_ by Take.
    if (!lock_.Held()) {
        record_->RemoveThisRunsItems();
        log_.Item("  ERROR : " + refusal_);
        return InstallOutcome::Refused;
    }
    // Collected while the lock is held, so that another run of the installation cannot change the
    // answer between this search and the copying.
    std::vector<std::string> existing;
    for (const CreatedItem& item : PlannedFiles(context_, choices_, [&] {
             std::vector<SkinFile> all = skins_;
             all.insert(all.end(), bitmaps_.begin(), bitmaps_.end());
             return all;
         }())) {
        // Two conditions: an item of an earlier installation is skipped even when it exists, and a
        // foreign path is listed when anything at all stands there.
        if (!record_->IsOwn(item) && AnythingExists(record_->FullPath(item))) {
            existing.push_back(record_->FullPath(item));
        }
    }
    if (existing.empty()) {
        return std::nullopt;
    }
    // One question covers the whole list. A refusal ends the run rather than leaving out single
    // files, so there is no partial installation.
    if (!host_.AskReplaceExisting(existing)) {
        for (const std::string& path : existing) {
            log_.Item("  - " + path + " : kept, it was not made by " + context_.ProductName);
        }
        return InstallOutcome::ExistingFilesKept;
    }
    replaceable_ = existing;
    record_->AllowReplacing(std::set<std::string>(existing.begin(), existing.end()));
    return std::nullopt;
}

// Returns false when a forced update could not be copied.
bool Installation::InstallComponent(int row) {
    const std::string& name = context_.Payload.SourceNames[row];
    const std::string source = (fs::path(context_.SourceFolder) / name).string();
    const fs::path target = fs::path(context_.SystemFolder) / name;
    const auto copy = [&] {
        // The per-user system folder may not exist yet on a fresh account.
        record_->MakeMissingFolders(context_.SystemFolder);
        const FolderHandle folder = OpenFolder(context_.SystemFolder, true);
        // Has to be asked before the file is placed, because afterwards the target exists either
        // way and Undo could not tell a new component from an updated one.
        const bool existed = AnythingExists(target);
        const bool copied =
            folder.IsOpen() && PlaceFileAt(
                                   folder.Fd(), name, InstalledFileMode(false), true,
                                   [&](int fd) { return CopyFileInto(source, fd); },
                                   [] { return true; }) == PlaceResult::Made;
        if (copied && !existed) {
            componentsMade_.push_back(target.string());
        }
        return copied;
    };
    if (!PlainFileExists(target)) {
        // An installation without its icon is not whole: the menu entries would show none.
        if (!copy()) {
            log_.Item("  - " + name + " : ERROR, " + std::strerror(errno));
            return false;
        }
        toRegister_.push_back(target);
        log_.Item("  - " + name + " : registering");
        return true;
    }
    // The larger number counts as newer. Source 20 against target 10 is copied if the row is
    // forced and left alone if not; 10 against 10 and 10 against 20 are left alone. A component
    // left alone counts as success and is not queued for registration.
    const long sourceDate = FileDateNumber(source);
    const long targetDate = FileDateNumber(target);
    if (sourceDate > targetDate) {
        // In a component row InstalledNames holds a flag, not a name: the component keeps its
        // source name in the system folder.
        if (context_.Payload.InstalledNames[row] == kForcedFlag) {
            if (!copy()) {
                log_.Item("  - " + name + " : ERROR, existing file probably in use");
                return false;
            }
            toRegister_.push_back(target);
            log_.Item("  - " + name + " : a previous version has been found and updated");
        } else {
            log_.Item("  - " + name + " : a previous version has been found and left unchanged");
        }
    } else if (sourceDate == targetDate) {
        log_.Item("  - " + name + " : has been found and left unchanged");
    } else {
        log_.Item("  - " + name + " : a recent version has been found and left unchanged");
    }
    return true;
}

bool Installation::CopyInto(const std::string& sourceName, const std::string& relative,
                            bool runnable, bool programFile) {
    const std::string source = (fs::path(context_.SourceFolder) / sourceName).string();
    // The mode is set on the new file before it takes the name, never afterwards by name.
    const PlaceResult placed = record_->PlaceFile(CreatedRoot::Install, relative, runnable,
                                                  [&](int fd) { return CopyFileInto(source, fd); });
    // A foreign file the user was not asked about, for instance one that appeared after the
    // search, is not overwritten. It makes the result false, so the caller stops and the run is
    // undone.
    if (placed == PlaceResult::Existed) {
        log_.Item("  - " + relative + " : kept, it was not made by " + context_.ProductName);
    } else if (placed == PlaceResult::Failed) {
        // programFile chooses just the wording: a fixed text for program files, the system's error
        // text for skins.
        log_.Item("  - " + relative + " : ERROR, " +
                  (programFile ? std::string("existing file probably in use")
                               : std::string(std::strerror(errno))));
    }
    return placed == PlaceResult::Made;
}

bool Installation::CopyProgramFiles() {
    const PayloadTable& table = context_.Payload;
    for (int row = table.ComponentCount + 1; row <= table.FileCount; ++row) {
        const std::string& installed = table.InstalledNames[row];
        // Two files get the runnable mode, the program and its removal program; the desktop
        // entries start them by path.
        const bool runnable =
            installed == context_.ProgramFileName || installed == context_.UninstallFileName;
        // Stops at the first failure, since Run then removes the files already copied.
        if (!CopyInto(table.SourceNames[row], installed, runnable, true)) {
            return false;
        }
    }
    return true;
}

bool Installation::CopySkins(const std::vector<SkinFile>& skins) {
    for (const SkinFile& skin : skins) {
        if (!CopyInto(skin.source, std::string(kSkinsFolder) + "/" + skin.installed, false,
                      false)) {
            return false;
        }
    }
    return true;
}

InstallOutcome Installation::Run() {
    const PayloadTable& table = context_.Payload;
    // Choices and skin names are read once, so that what is checked for existing files is also
    // what gets written.
    choices_ = host_.ChosenShortcuts();
    skins_ = SkinFiles(context_, "*.os0", 'k');
    bitmaps_ = SkinFiles(context_, "*.bm0", 'p');

    log_.Header("Checking necessary files...");
    if (!CheckPayload()) {
        return Fail(InstallOutcome::FilesMissing, kMissingFilesMessage);
    }
    if (const std::optional<InstallOutcome> refused = CheckRecordingAndExistingFiles()) {
        if (*refused == InstallOutcome::Refused) {
            std::string message = refusal_;
            // The reason follows "ERROR : " in the log, so its first letter is raised for use as a
            // message of its own. front() needs a text that is not empty, so whoever refuses has
            // to give a reason. The cast is there because toupper is undefined for negative char
            // values.
            message.front() =
                static_cast<char>(std::toupper(static_cast<unsigned char>(message.front())));
            return Fail(*refused, "    " + message + "    ");
        }
        // Refused was dealt with above, which leaves NotRecordable and ExistingFilesKept.
        return Fail(*refused, *refused == InstallOutcome::NotRecordable ? kNotRecordableMessage
                                                                        : kExistingFilesMessage);
    }
    log_.Done();
    for (const std::string& path : replaceable_) {
        log_.Item("  - " + path + " : replaced, it was not made by " + context_.ProductName);
    }

    log_.Header("Creating directories...");
    // A folder that cannot be made shows as the failure of the first program file, as before;
    // one whose list cannot be written is not removable and ends the run here.
    if (record_->OpenInstallFolder() && !record_->WriteList()) {
        log_.Item(std::string("  - ") + kUninstallListName + " : ERROR, " + std::strerror(errno));
        return Undo(InstallOutcome::CopyFailed, kCopyErrorMessage);
    }
    record_->OpenSubfolder(CreatedRoot::Install, kSkinsFolder);
    std::vector<std::string> programNames;
    for (int row = table.ComponentCount + 1; row <= table.FileCount; ++row) {
        programNames.push_back(table.InstalledNames[row]);
    }
    record_->ClearTemporaryNames(CreatedRoot::Install, ".", programNames);
    std::vector<std::string> skinNames;
    for (const std::vector<SkinFile>* files : {&skins_, &bitmaps_}) {
        for (const SkinFile& skin : *files) {
            skinNames.push_back(skin.installed);
        }
    }
    record_->ClearTemporaryNames(CreatedRoot::Install, kSkinsFolder, skinNames);
    log_.Done();

    log_.Header("Registering components...");
    // Puts the component files in place; despite the heading, registration itself starts at the
    // end of the run.
    for (int row = 1; row <= table.ComponentCount; ++row) {
        if (!InstallComponent(row)) {
            return Undo(InstallOutcome::CopyFailed, kCopyErrorMessage);
        }
    }

    log_.Header("Copying files...");
    if (!CopyProgramFiles()) {
        return Undo(InstallOutcome::CopyFailed, kCopyErrorMessage);
    }
    log_.Done();

    log_.Header("Creating required shortcuts (if any)...");
    // CreateShortcuts goes on after a failed entry, so all reasons reach the log before the run is
    // undone. A missing desktop folder yields no failure and does not end the run.
    const std::vector<std::string> shortcutFailures = CreateShortcuts(context_, choices_, *record_);
    for (const std::string& failure : shortcutFailures) {
        log_.Item("  - " + failure);
    }
    if (!shortcutFailures.empty()) {
        return Undo(InstallOutcome::CopyFailed, kCopyErrorMessage);
    }
    log_.Done();

    log_.Header("Copying skins...");
    if (!CopySkins(skins_) || !CopySkins(bitmaps_)) {
        return Undo(InstallOutcome::CopyFailed, kCopyErrorMessage);
    }
    // Counts the .os0 files alone: 3 of them with 2 .bm0 bitmaps are logged as "3 skins found".
    log_.Item("  - " + std::to_string(skins_.size()) + " skins found");

    // Complete only once the list that makes it removable is on disk.
    if (!record_->WriteList()) {
        log_.Item(std::string("  - ") + kUninstallListName + " : ERROR, " + std::strerror(errno));
        return Undo(InstallOutcome::CopyFailed, kCopyErrorMessage);
    }
    // Registration gives back no result here, so from this point on nothing turns the run into a
    // failure.
    for (const fs::path& component : toRegister_) {
        registrar_.StartRegistration(component);
    }
    log_.Header("INSTALLATION COMPLETE");
    host_.EnableFinish();
    return InstallOutcome::Complete;
}

}  // namespace

InstallOutcome RunInstallation(InstallContext& context, InstallHost& host,
                               ComponentRegistrar& registrar) {
    // The temporary object lives until Run has returned, so the lock is still held while the last
    // messages go to the host.
    return Installation(context, host, registrar).Run();
}

}  // namespace ostrel
