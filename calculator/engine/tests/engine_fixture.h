#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/calculator.h"
#include "engine/recording_port.h"
#include "engine/typed_key.h"

namespace ostrel::engine {

// Every character is one typed key; "\n" is Enter.
inline void TypeKeys(Calculator& calc, std::string_view keys) {
    for (const char c : keys) {
        TypeCharacter(calc, static_cast<unsigned char>(c));
    }
}

// A calculator of its own on a recording window layer, as a fresh start leaves it, that has been
// typed the given keys: every character is one typed key, "\n" is Enter.
class FreshCalculator {
  public:
    explicit FreshCalculator(std::string_view keys = {}, char separator = '.')
        : calc(port, separator) {
        Type(keys);
    }
    void Type(std::string_view keys) { TypeKeys(calc, keys); }

    RecordingPort port;
    Calculator calc;
};

// A calculator on a recording window layer, with the settings tests usually want: plain
// numbers without zero fill or engineering notation.
class EngineTest : public ::testing::Test {
  protected:
    explicit EngineTest(char separator = '.') : calc(port, separator) {
        calc.Settings().FillDecimals = 0;
        calc.Settings().EngineeringFormat = 0;
    }

    void Type(std::string_view keys) { TypeKeys(calc, keys); }
    void Key(int keyCode, int shiftState = 0) { calc.HandleKeyDown(keyCode, shiftState); }

    int Count() const { return calc.Stack().Count(); }
    double Value(int position) const { return calc.Stack().GetItem(position).Value; }
    std::string Text(int position) const { return calc.Stack().GetItem(position).Text; }
    ItemKind Kind(int position) const { return calc.Stack().GetItem(position).Kind; }
    double TopValue() const { return Value(Count()); }
    std::string TopText() const { return Text(Count()); }
    EntryState State() const { return calc.Mode().State; }

    RecordingPort port;
    Calculator calc;
};

}  // namespace ostrel::engine
