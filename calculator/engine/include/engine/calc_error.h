#pragma once

#include <stdexcept>
#include <string>

namespace ostrel::engine {

enum class CalcErrorKind { Overflow, DivisionByZero, BadArgument };

// Raised by the operation that fails; caught only by the key procedures of Calculator.
class CalcError : public std::runtime_error {
  public:
    explicit CalcError(CalcErrorKind kind) : std::runtime_error(ErrorWord(kind)), kind_(kind) {}
    CalcErrorKind Kind() const { return kind_; }

    // The word the entry zone shows for a failure.
    static const char* ErrorWord(CalcErrorKind kind) {
        switch (kind) {
            case CalcErrorKind::Overflow:
                return "OVERFLOW";
            case CalcErrorKind::DivisionByZero:
                return "DIVISION BY ZERO";
            case CalcErrorKind::BadArgument:
                break;
        }
        return "BAD ARGUMENT";
    }

  private:
    CalcErrorKind kind_;
};

}  // namespace ostrel::engine
