/*
 * Checks the translation of Qt key presses into the calculator's two inputs: a key code with a sum
 * of modifiers, and the characters typed. The events are built by hand, so no window or keyboard
 * layout takes part.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "app/key_translation.h"

namespace ostrel::desktop {
namespace {

TEST(KeyTranslationTest, KeysOfTheKeyMapGetTheirVirtualKeyCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::int16_t code;
        std::int16_t shift;
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 13, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 13, 0},
        {Qt::Key_Escape, Qt::NoModifier, 27, 0},
        {Qt::Key_Delete, Qt::NoModifier, 46, 0},
        {Qt::Key_Up, Qt::NoModifier, 38, 0},
        {Qt::Key_Down, Qt::NoModifier, 40, 0},
        {Qt::Key_C, Qt::ControlModifier, 67, 2},
        {Qt::Key_V, Qt::ControlModifier, 86, 2},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 67, 3},
        {Qt::Key_F1, Qt::NoModifier, 112, 0},
        {Qt::Key_F4, Qt::AltModifier, 115, 4},
        {Qt::Key_Backspace, Qt::NoModifier, 8, 0},
        {Qt::Key_7, Qt::KeypadModifier, 103, 0},
        {Qt::Key_Plus, Qt::KeypadModifier, 107, 0},
        {Qt::Key_Ampersand, Qt::ShiftModifier, 55, 1},
        {Qt::Key_Apostrophe, Qt::NoModifier, 222, 0},
        {Qt::Key_Period, Qt::NoModifier, 190, 0},
        {Qt::Key_unknown, Qt::NoModifier, 0, 0},
    };
    // Shift adds 1, Ctrl 2 and Alt 4, so Ctrl+Shift+C has 3; the keypad flag adds nothing but
    // chooses another code, 103 for the keypad's 7. The character "&" gives 55, the code of the 7
    // key it is typed with on a US keyboard.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        const KeyDown down = TranslateKeyDown(event);
        EXPECT_EQ(down.KeyCode, c.code);
        EXPECT_EQ(down.ShiftState, c.shift);
    }
}

TEST(KeyTranslationTest, CharactersComeFromTheTextOrTheEditingKeys) {
    using Chars = std::vector<std::int16_t>;
    EXPECT_EQ(TranslateKeyChars(QKeyEvent(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+")),
              Chars{'+'});
    EXPECT_EQ(TranslateKeyChars(QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier)),
              Chars{8});
    EXPECT_EQ(TranslateKeyChars(QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier)),
              Chars{13});
    EXPECT_EQ(TranslateKeyChars(
                  QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)))),
              Chars{3});
    // Delete brings character 127 as its text, which must not reach the calculator as input;
    // Backspace and Return above give 8 and 13 although their events carry no text.
    EXPECT_TRUE(TranslateKeyChars(QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier,
                                            QString(QChar(127))))
                    .empty());
    EXPECT_TRUE(TranslateKeyChars(QKeyEvent(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier)).empty());
}

}  // namespace
}  // namespace ostrel::desktop
