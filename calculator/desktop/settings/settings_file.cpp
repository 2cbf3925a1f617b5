/*
 * Reads the settings lines, saves them with the per-user file as fallback, and gathers the
 * messages that result. Read has to come before Save for a foreign file to be known: it notes the
 * path in foreignFile_, and Save tells SaveOwnTextFile when it is about to write to that same
 * path. Save adds to notices_ and rebuilds failures_; TakeNotice joins both into one text and
 * empties them.
 */
#include "settings/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "common/own_text_file.h"
#include "common/save_own_file.h"
#include "common/stale_temporaries.h"
#include "settings/program_files.h"

namespace ostrel::desktop {
namespace {

QString Reason(int error) {
    return QString::fromStdString(std::system_category().message(error));
}

}  // namespace

SettingsFile::SettingsFile(const QString& programFolder, const QString& userFolder)
    : location_(FindSettingsLocation(programFolder, userFolder)) {}

void SettingsFile::RemoveStaleTemporaries() const {
    // Only one calculator runs for a user, so any temporary name of the user's own is stale.
    // Only beside the settings files themselves: a linked file's folder is the user's own
    // business, and a name there merely looking like a temporary may be the user's.
    QStringList files{location_.ReadPath, location_.WritePath, location_.UserPath};
    // FindSettingsLocation fills the three paths from at most two different names, so at least one
    // repeats and its folder would be swept twice.
    files.removeDuplicates();
    for (const QString& file : files) {
        const QFileInfo info(file);
        ostrel::RemoveStaleTemporaries(ToPath(info.absolutePath()), info.fileName().toStdString(),
                                       std::chrono::seconds(0));
    }
}

std::optional<std::vector<std::string>> SettingsFile::Read() {
    OwnTextFile file = ReadOwnTextFile(ToPath(location_.ReadPath));
    if (file.State == OwnFileState::Foreign) {
        foreignFile_ = location_.ReadPath;
    }
    // A foreign file ends here too: the caller gets the same empty result as for a missing one,
    // and only foreignFile_ keeps the difference.
    if (file.State != OwnFileState::Read) {
        return std::nullopt;
    }
    // Lines is a member of a local object, so without the move the return would copy it.
    return std::move(file.Lines);
}

bool SettingsFile::Save(const std::vector<std::string>& lines) {
    failures_.clear();
    QStringList paths{location_.WritePath};
    if (location_.UserPath != location_.WritePath) {
        paths.append(location_.UserPath);
    }
    QStringList reasons;
    for (const QString& path : paths) {
        if (path == location_.UserPath) {
            // A folder that cannot be made is the first thing that went wrong: the save that
            // follows could only add "No such file or directory".
            std::error_code made;
            std::filesystem::create_directories(ToPath(QFileInfo(path).absolutePath()), made);
            if (made) {
                // Each path that fails adds exactly one reason, here or at the end of the loop
                // body, so that reasons[i] belongs to paths[i] when the failures are put together.
                reasons.append(Reason(made.value()));
                continue;
            }
        }
        const SaveOutcome outcome = SaveOwnTextFile(ToPath(path), lines, path == foreignFile_);
        if (outcome.LinkRefused) {
            notices_.append(QStringLiteral("   %1 is a link that was not followed:   \n"
                                           "   it, the file it leads to or their folders are not "
                                           "all yours.   \n"
                                           "   The settings file takes its place where the folder "
                                           "allows it.   ")
                                .arg(QDir::toNativeSeparators(path)));
        }
        if (!outcome.KeptAs.empty()) {
            // Were the path still set, the next save would again announce a foreign file at this
            // name.
            foreignFile_.clear();
            notices_.append(
                QStringLiteral("   %1 was not an Ostrel settings file and was not read;   \n"
                               "   it has been kept as %2.   ")
                    .arg(QDir::toNativeSeparators(path),
                         QFileInfo(FromPath(outcome.KeptAs)).fileName()));
        }
        if (outcome.Saved) {
            // Only the second path can differ from WritePath, so the first has already failed and
            // reasons.first() exists and is its reason.
            if (path != location_.WritePath) {
                notices_.append(QStringLiteral("   The settings could not be saved in %1 (%2);   \n"
                                               "   they are kept in %3 instead.   ")
                                    .arg(QDir::toNativeSeparators(location_.WritePath),
                                         reasons.first(), QDir::toNativeSeparators(path)));
                // Changed only after the notice has quoted the old path. From now on WritePath
                // equals UserPath, so later saves try a single file and do not repeat the notice.
                location_.WritePath = path;
            }
            return true;
        }
        reasons.append(Reason(outcome.Error));
    }
    for (int i = 0; i < paths.size(); ++i) {
        failures_.append(
            QStringLiteral("   %1: %2.   ").arg(QDir::toNativeSeparators(paths[i]), reasons[i]));
    }
    return false;
}

QString SettingsFile::TakeNotice() {
    QStringList said = notices_;
    notices_.clear();
    if (!failures_.isEmpty()) {
        said.append(QStringLiteral("   The settings could not be saved:   \n") +
                    failures_.join(QLatin1Char('\n')) +
                    QStringLiteral("\n   The changes made in this session are lost.   "));
        // This also turns LastSaveFailed false, so a caller that needs its answer must ask before
        // taking the notice.
        failures_.clear();
    }
    return said.join(QStringLiteral("\n\n"));
}

}  // namespace ostrel::desktop
