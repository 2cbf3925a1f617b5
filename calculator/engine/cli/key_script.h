#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::engine {

class Calculator;
class RecordingPort;

// One step of a key script: a typed character, a named key, a timer tick, a functions list row
// or a move in the large stack list.
struct ScriptStep {
    enum class Type { Character, Key, Tick, Row, Move };
    Type type = Type::Character;
    int keyCode = 0;  // Key: the code going down (0 for none)
    int shiftState = 0;
    int ch = 0;      // Character, and the character a Key then produces (0 for none)
    int number = 0;  // Row and Move
};

// Reads a key script in blocks of any size: every character is a typed key, a newline (or CR
// LF) is Enter, and names in angle brackets stand for the other keys (<Enter>, <F1>, <Row 5>,
// <lt> ...). A name, a CR LF or a UTF-8 sequence may be split between two blocks; what the
// reader keeps between blocks is a few bytes, whatever the length of the script.
class KeyScriptReader {
  public:
    // Appends the steps the block completes. After an error it reads nothing more.
    void Read(std::string_view block, std::vector<ScriptStep>& steps);
    // Hands each step the block completes to run(const ScriptStep&) as soon as it is read.
    // After an error it reads nothing more.
    template <class RunStep>
    void ReadEach(std::string_view block, RunStep&& run) {
        for (const char c : block) {
            if (!error_.empty()) {
                return;
            }
            const auto byte = static_cast<unsigned char>(c);
            // Most bytes are plain keys outside a name and a UTF-8 sequence; they are read here
            // rather than through the general step.
            if (state_ == State::Text && sequenceExpected_ == 0 && byte < 0x80 && byte != '<' &&
                byte != '\r' && byte != '\n') {
                ++position_;
                afterCarriageReturn_ = false;
                ScriptStep step;
                step.ch = byte;
                run(step);
                continue;
            }
            ReadByte(byte, pending_);
            for (const ScriptStep& step : pending_) {
                run(step);
            }
            pending_.clear();
        }
    }
    // The script has ended: appends the steps still pending, or sets the error of an
    // unterminated name.
    void Finish(std::vector<ScriptStep>& steps);
    // Empty while the script is valid; a name is quoted only in part when it is long.
    const std::string& Error() const { return error_; }

  private:
    enum class State { Text, Name };

    void ReadByte(unsigned char byte, std::vector<ScriptStep>& steps);
    void EndName(std::vector<ScriptStep>& steps);
    // Bytes of a UTF-8 sequence that did not complete stand for themselves.
    void FlushSequence(std::vector<ScriptStep>& steps);

    State state_ = State::Text;
    bool afterCarriageReturn_ = false;
    // The UTF-8 sequence being read: its bytes so far and the length its lead byte announces.
    unsigned char sequence_[4] = {};
    int sequenceLength_ = 0;
    int sequenceExpected_ = 0;
    // The name being read: its first bytes, its full length and where its "<" stood (1-based).
    std::string name_;
    std::uint64_t nameLength_ = 0;
    std::uint64_t nameStart_ = 0;
    std::uint64_t position_ = 0;  // bytes read so far
    std::string error_;
    // The steps one byte completes in ReadEach (at most the bytes of a broken sequence).
    std::vector<ScriptStep> pending_;
};

struct ScriptParse {
    std::vector<ScriptStep> steps;
    std::string error;  // empty when the script is valid
};

// A whole script at once (a KEYS argument, tests): no step when it is not valid.
ScriptParse ParseKeyScript(std::string_view script);

// Runs one step as the main window would deliver it.
void RunScriptStep(Calculator& calculator, const RecordingPort& port, const ScriptStep& step);

}  // namespace ostrel::engine
