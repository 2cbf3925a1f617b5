#pragma once

#include <functional>
#include <string>
#include <vector>

#include "removal/removal_host.h"

namespace ostrel::testing {

// Records the log lines and boxes; an optional hook runs when a line is appended, and the
// program can be "ended" after a number of event turns.
class RecordingRemovalHost : public RemovalHost {
  public:
    void AppendLogLine(std::string_view line) override {
        lines.emplace_back(line);
        if (onLine) {
            onLine(lines.back());
        }
    }
    bool ProcessEvents() override { return ++eventTurns <= endAfterTurns; }
    bool WaitForFirstStage() override {
        ++waits;
        return true;
    }
    void ShowError(std::string_view text, std::string_view title) override {
        errors.push_back(std::string(title) + "|" + std::string(text));
    }
    bool Confirm(std::string_view text, std::string_view title) override {
        questions.push_back(std::string(title) + "|" + std::string(text));
        return answer;
    }

    std::vector<std::string> lines;
    std::vector<std::string> errors;
    std::vector<std::string> questions;
    std::function<void(const std::string&)> onLine;
    bool answer = true;
    int eventTurns = 0;
    int endAfterTurns = 1 << 30;
    int waits = 0;
};

}  // namespace ostrel::testing
