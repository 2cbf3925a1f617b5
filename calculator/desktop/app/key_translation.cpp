#include "app/key_translation.h"

namespace ostrel::desktop {
namespace {

// Virtual-key codes that differ from Qt's key values.
constexpr std::int16_t kVkBack = 8;
constexpr std::int16_t kVkTab = 9;
constexpr std::int16_t kVkReturn = 13;
constexpr std::int16_t kVkShift = 16;
constexpr std::int16_t kVkControl = 17;
constexpr std::int16_t kVkMenu = 18;
constexpr std::int16_t kVkPause = 19;
constexpr std::int16_t kVkCapital = 20;
constexpr std::int16_t kVkEscape = 27;
constexpr std::int16_t kVkSpace = 32;
constexpr std::int16_t kVkPrior = 33;
constexpr std::int16_t kVkNext = 34;
constexpr std::int16_t kVkEnd = 35;
constexpr std::int16_t kVkHome = 36;
constexpr std::int16_t kVkLeft = 37;
constexpr std::int16_t kVkUp = 38;
constexpr std::int16_t kVkRight = 39;
constexpr std::int16_t kVkDown = 40;
constexpr std::int16_t kVkInsert = 45;
constexpr std::int16_t kVkDelete = 46;
constexpr std::int16_t kVkNumpad0 = 96;
constexpr std::int16_t kVkMultiply = 106;
constexpr std::int16_t kVkAdd = 107;
constexpr std::int16_t kVkSubtract = 109;
constexpr std::int16_t kVkDecimal = 110;
constexpr std::int16_t kVkDivide = 111;
constexpr std::int16_t kVkF1 = 112;
constexpr std::int16_t kVkNumLock = 144;
constexpr std::int16_t kVkScroll = 145;

struct KeyPair {
    int qtKey;
    std::int16_t virtualKey;
};

// Keys named by function, plus the punctuation keys of a US keyboard (shifted symbols map to
// the key that carries them there).
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, kVkBack},  {Qt::Key_Tab, kVkTab},
    {Qt::Key_Backtab, kVkTab},     {Qt::Key_Return, kVkReturn},
    {Qt::Key_Enter, kVkReturn},    {Qt::Key_Shift, kVkShift},
    {Qt::Key_Control, kVkControl}, {Qt::Key_Alt, kVkMenu},
    {Qt::Key_Pause, kVkPause},     {Qt::Key_CapsLock, kVkCapital},
    {Qt::Key_Escape, kVkEscape},   {Qt::Key_Space, kVkSpace},
    {Qt::Key_PageUp, kVkPrior},    {Qt::Key_PageDown, kVkNext},
    {Qt::Key_End, kVkEnd},         {Qt::Key_Home, kVkHome},
    {Qt::Key_Left, kVkLeft},       {Qt::Key_Up, kVkUp},
    {Qt::Key_Right, kVkRight},     {Qt::Key_Down, kVkDown},
    {Qt::Key_Insert, kVkInsert},   {Qt::Key_Delete, kVkDelete},
    {Qt::Key_NumLock, kVkNumLock}, {Qt::Key_ScrollLock, kVkScroll},
    {Qt::Key_Semicolon, 186},      {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},          {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},          {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},          {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},         {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},          {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},      {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},      {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},   {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},     {Qt::Key_QuoteDbl, 222},
    {Qt::Key_Exclam, '1'},         {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},     {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},        {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},      {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},      {Qt::Key_ParenRight, '0'},
};

constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, kVkMultiply}, {Qt::Key_Plus, kVkAdd},      {Qt::Key_Minus, kVkSubtract},
    {Qt::Key_Period, kVkDecimal},    {Qt::Key_Comma, kVkDecimal}, {Qt::Key_Slash, kVkDivide},
    {Qt::Key_Enter, kVkReturn},
};

std::int16_t VirtualKeyOf(int key, bool keypad) {
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            return static_cast<std::int16_t>(kVkNumpad0 + (key - Qt::Key_0));
        }
        for (const KeyPair& pair : kKeypadKeys) {
            if (pair.qtKey == key) {
                return pair.virtualKey;
            }
        }
    }
    // Digits and letters have the same codes in both systems.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return static_cast<std::int16_t>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return static_cast<std::int16_t>(kVkF1 + (key - Qt::Key_F1));
    }
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.qtKey == key) {
            return pair.virtualKey;
        }
    }
    return 0;
}

}  // namespace

KeyDown TranslateKeyDown(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    KeyDown down;
    down.KeyCode = VirtualKeyOf(event.key(), modifiers.testFlag(Qt::KeypadModifier));
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        down.ShiftState |= kShiftBit;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        down.ShiftState |= kCtrlBit;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        down.ShiftState |= kAltBit;
    }
    return down;
}

std::vector<std::int16_t> TranslateKeyChars(const QKeyEvent& event) {
    std::vector<std::int16_t> chars;
    const QString text = event.text();
    if (text.isEmpty()) {
        switch (event.key()) {
            case Qt::Key_Backspace:
                chars.push_back(8);
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                chars.push_back(13);
                break;
            case Qt::Key_Escape:
                chars.push_back(27);
                break;
            default:
                break;
        }
        return chars;
    }
    // Delete produces the character 127 on some platforms; the interpreter knows Delete only as
    // a key going down.
    if (event.key() == Qt::Key_Delete) {
        return chars;
    }
    for (const QChar c : text) {
        chars.push_back(static_cast<std::int16_t>(c.unicode()));
    }
    return chars;
}

}  // namespace ostrel::desktop
