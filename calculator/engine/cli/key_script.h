#pragma once

#include <optional>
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

struct ScriptParse {
    std::vector<ScriptStep> steps;
    std::string error;  // empty when the script is valid
};

// Reads a key script: every character is a typed key, a newline (or CR LF) is Enter, and names
// in angle brackets stand for the other keys (<Enter>, <F1>, <Row 5>, <lt> ...).
ScriptParse ParseKeyScript(std::string_view script);

// Runs one step as the main window would deliver it.
void RunScriptStep(Calculator& calculator, const RecordingPort& port, const ScriptStep& step);

}  // namespace ostrel::engine
