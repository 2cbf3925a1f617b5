/*
 * Converts file names between Qt strings and the encoded bytes that the file system and the
 * settings text use, and reads small text files with any standard exception turned into an empty
 * result.
 */
#include "settings/program_files.h"

#include <QByteArray>
#include <QFile>
#include <exception>

#include "common/text_file.h"

namespace ostrel::desktop {

std::filesystem::path ToPath(const QString& text) {
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

QString FromPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QString FromSettingsText(const std::string& text) {
    return QFile::decodeName(QByteArray::fromStdString(text));
}

bool IsStorableFileName(const QString& path) {
    // Tested on the encoded bytes, the form the settings file holds, not on the UTF-16 text.
    return !HasControlCharacter(QFile::encodeName(path).toStdString());
}

std::optional<std::vector<std::string>> ReadTextFile(const QString& path) {
    try {
        return ReadTextLines(ToPath(path), kSmallTextFileBound);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace ostrel::desktop
