// Reads random bytes as "vantu_server.ini" and builds the score address for a nickname and a
// score taken from the input: the address must hold only characters an address may carry
// unescaped, pass Qt's strict parsing with the host, path and query it was built from, and the
// settings must survive writing and reading.
#include <QString>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_file.h"
#include "core/nickname.h"
#include "core/score_server.h"
#include "fuzz_check.h"

namespace {

bool IsAddressCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("-._~:/?&", c) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantu;
    // Input: a 4-byte score, a nickname line, then the settings file.
    if (size < 4) {
        return 0;
    }
    std::int32_t score = 0;
    std::memcpy(&score, data, sizeof score);
    const std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
    const std::size_t end = rest.find('\n');
    const std::string nickname = ValidateNickname(rest.substr(0, end));
    const std::string_view file =
        end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);

    const ScoreServerSettings settings = ParseScoreServerSettings(ostrel::SplitTextLines(file));
    FuzzCheck(settings.host == ScoreServerSettings{}.host || IsValidScoreHost(settings.host),
              "the host is the built-in one or a valid one");
    FuzzCheck(settings.modulus1 >= 1 && settings.modulus2 >= 1 && settings.offset >= 1,
              "moduli and offset are positive");

    const std::string address = BuildScoreAddress(nickname, score, settings);
    for (const char c : address) {
        FuzzCheck(IsAddressCharacter(c), "the address holds only unescaped address characters");
    }
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    FuzzCheck(url.isValid(), "strict parsing accepts the address");
    const std::string check = std::to_string(ScoreCheckNumber(nickname, score, settings));
    FuzzCheck(url.scheme() == QStringLiteral("http") &&
                  url.path() == QStringLiteral("/vantu1_top20.php") &&
                  url.query().toStdString() == nickname + "&" + std::to_string(score) + "&" + check,
              "the address keeps its path and its three values");
    const std::string host(settings.host.substr(0, settings.host.find(':')));
    FuzzCheck(url.host().compare(QString::fromStdString(host), Qt::CaseInsensitive) == 0,
              "the address keeps its host");

    std::string written;
    for (const std::string& line : FormatScoreServerLines(settings)) {
        FuzzCheck(!ostrel::HasControlCharacter(line), "a written line holds no control character");
        written += line + "\r\n";
    }
    const ScoreServerSettings again = ParseScoreServerSettings(ostrel::SplitTextLines(written));
    FuzzCheck(again.host == settings.host && again.modulus1 == settings.modulus1 &&
                  again.modulus2 == settings.modulus2 && again.offset == settings.offset,
              "writing then reading keeps the settings");
    return 0;
}
