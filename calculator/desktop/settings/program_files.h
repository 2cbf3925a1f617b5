#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ostrel::desktop {

// File names pass between Qt and the settings and skin readers in the local 8-bit encoding, as
// the settings file stores them.
std::filesystem::path ToPath(const QString& text);
QString FromPath(const std::filesystem::path& path);
QString FromSettingsText(const std::string& text);

// A file name that the settings file can hold: one with a control character (a line break, for
// instance) would not be read back as the same name and could forge lines of its own.
bool IsStorableFileName(const QString& path);

// The lines of a small text file; nothing when it cannot be read, whatever the reason.
std::optional<std::vector<std::string>> ReadTextFile(const QString& path);

}  // namespace ostrel::desktop
