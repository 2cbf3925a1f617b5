/*
 * Checks which characters may serve as the decimal separator and that a plain or unknown locale
 * yields the point. A scoped guard sets the locale variable for each case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/decimal_separator.h"

namespace ostrel::engine {
namespace {

TEST(DecimalSeparator, OnlyCharactersNeverReadAsPartOfANumberServe) {
    for (const char c : std::string(".,;:'/_")) {
        EXPECT_TRUE(IsUsableSeparator(c)) << c;
    }
    for (const char c : std::string("0123456789+-eE \t\x7f\x80\xd9")) {
        EXPECT_FALSE(IsUsableSeparator(c)) << static_cast<int>(c);
    }
}

// Restores an environment variable when the test ends.
class ScopedLocaleVariable {
  public:
    explicit ScopedLocaleVariable(const char* value) {
        if (const char* old = std::getenv("LC_ALL")) {
            // Copied because setenv may invalidate the pointer that getenv returned.
            old_ = old;
            hadOld_ = true;
        }
        ::setenv("LC_ALL", value, 1);
    }
    ~ScopedLocaleVariable() {
        if (hadOld_) {
            ::setenv("LC_ALL", old_.c_str(), 1);
        } else {
            ::unsetenv("LC_ALL");
        }
    }

  private:
    std::string old_;
    // Tells a variable that was unset from one set to an empty text, so the destructor can restore
    // either state.
    bool hadOld_ = false;
};

TEST(DecimalSeparator, AnUnknownOrPlainLocaleGivesThePoint) {
    {
        const ScopedLocaleVariable locale("C");
        EXPECT_EQ(LocaleDecimalSeparator(), '.');
    }
    {
        const ScopedLocaleVariable locale("xx_NOWHERE.UTF-8");
        EXPECT_EQ(LocaleDecimalSeparator(), '.');
    }
}

}  // namespace
}  // namespace ostrel::engine
