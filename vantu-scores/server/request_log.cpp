/*
 * Writes the request log to standard error, cutting the query off the target first.
 */
#include "server/request_log.h"

#include <ctime>
#include <iostream>

#include "core/table_page.h"

namespace vantu_scores {

void LogRequest(const std::string& client, unsigned status, std::string_view target) {
    std::string_view path = target.substr(0, target.find('?'));
    if (path.empty()) {
        path = "-";
    }
    // The line is built whole, then written at once and flushed, so it appears without delay.
    const std::string line = FormatIsoUtc(std::time(nullptr)) + " " + client + " " +
                             std::to_string(status) + " " + std::string(path) + "\n";
    std::cerr << line << std::flush;
}

}  // namespace vantu_scores
