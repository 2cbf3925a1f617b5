#include "engine/calc_stack.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/calc_error.h"

namespace ostrel::engine {
namespace {

constexpr std::size_t kViewLineWidth = 22;
constexpr std::size_t kValueColumnWidth = 34;

}  // namespace

CalcStack::CalcStack(WindowPort& port, const EngineSettings& settings, char separator)
    : port_(port), settings_(settings), separator_(separator) {}

StackItem CalcStack::GetItem(int n) const {
    if (n >= 1 && n <= count_) {
        return slots_[static_cast<std::size_t>(n)];
    }
    return StackItem{};
}

StackItem CalcStack::GetTop() const {
    return GetItem(count_);
}

DecimalFormat CalcStack::CurrentDecimalFormat() const {
    DecimalFormat format;
    format.Decimals = settings_.Decimals;
    format.Fill = settings_.FillDecimals == 1;
    format.Engineering = settings_.EngineeringFormat == 1;
    format.Separator = separator_;
    return format;
}

void CalcStack::Store(int position, ItemKind kind, double value) {
    // Every text is made from a finite number; a result that is not one never reaches a slot.
    if (std::isnan(value)) {
        throw CalcError(CalcErrorKind::BadArgument);
    }
    if (std::isinf(value)) {
        throw CalcError(CalcErrorKind::Overflow);
    }
    StackItem& slot = slots_[static_cast<std::size_t>(position)];
    slot.Kind = kind;
    slot.Value = value;
    switch (kind) {
        case ItemKind::Decimal:
            slot.Text = DecimalText(value);
            if (settings_.KeepFullPrecision == 0) {
                slot.Value = ReadBackText(slot.Text, separator_);
            }
            break;
        case ItemKind::Binary:
            slot.Text = FormatBinary(value);
            break;
        case ItemKind::Hexadecimal:
            slot.Text = FormatHex(value);
            break;
        case ItemKind::Empty:
            break;
    }
}

const std::string& CalcStack::DecimalText(double value) {
    const DecimalFormat format = CurrentDecimalFormat();
    const bool same = lastFormatted_.has_value() && lastFormatted_->Decimals == format.Decimals &&
                      lastFormatted_->Fill == format.Fill &&
                      lastFormatted_->Engineering == format.Engineering &&
                      lastFormatted_->Separator == format.Separator &&
                      std::memcmp(&lastValue_, &value, sizeof value) == 0;
    if (!same) {
        FormatDecimalInto(value, format, lastText_);
        lastFormatted_ = format;
        lastValue_ = value;
    }
    return lastText_;
}

void CalcStack::PushItem(ItemKind kind, double value) {
    if (count_ >= kCapacity) {
        throw CalcError(CalcErrorKind::BadArgument);
    }
    // Checked before the count moves, so a refused value leaves the stack as it was.
    if (!std::isfinite(value)) {
        throw CalcError(std::isnan(value) ? CalcErrorKind::BadArgument : CalcErrorKind::Overflow);
    }
    ++count_;
    Store(count_, kind, value);
    RefreshStackViews();
}

void CalcStack::ReplaceTop(ItemKind kind, double value) {
    // Without an item the top is slot 0, which never shows; the functions never get here then.
    Store(count_, kind, value);
    RefreshStackViews();
}

void CalcStack::ResetCount() {
    count_ = 0;
}

void CalcStack::DropCount() {
    if (count_ > 0) {
        --count_;
    }
}

void CalcStack::MoveItemToTop(int k) {
    if (k < 1 || k > count_) {
        return;
    }
    StackItem moved = std::move(slots_[static_cast<std::size_t>(k)]);
    for (int j = k + 1; j <= count_; ++j) {
        slots_[static_cast<std::size_t>(j - 1)] = std::move(slots_[static_cast<std::size_t>(j)]);
    }
    slots_[static_cast<std::size_t>(count_)] = std::move(moved);
    RefreshStackViews();
    port_.SelectLargeStackRow(count_ - 1);
}

void CalcStack::CopyStateFrom(const CalcStack& saved) {
    // Assigned slot by slot, so that texts land in the storage the slots already have.
    slots_ = saved.slots_;
    count_ = saved.count_;
    undo_ = saved.undo_;
    lastFormatted_ = saved.lastFormatted_;
    lastValue_ = saved.lastValue_;
    lastText_ = saved.lastText_;
}

void CalcStack::ReformatDecimalItems() {
    const DecimalFormat format = CurrentDecimalFormat();
    for (int i = 1; i <= count_; ++i) {
        StackItem& slot = slots_[static_cast<std::size_t>(i)];
        if (slot.Kind != ItemKind::Decimal) {
            continue;
        }
        FormatDecimalInto(slot.Value, format, slot.Text);
        if (settings_.KeepFullPrecision == 0) {
            slot.Value = ReadBackText(slot.Text, separator_);
        }
    }
    RefreshStackViews();
}

std::string CalcStack::StackViewText() const {
    std::string text;
    WriteStackViewText(text);
    return text;
}

void CalcStack::WriteStackViewText(std::string& text) const {
    // Made in a fixed buffer and handed over in one piece: it is written after every key.
    std::array<char, 5 * (kViewLineWidth + 2)> lines;
    char* out = lines.data();
    for (int k = 4; k >= 0; --k) {
        const int p = count_ - k;
        if (p > 0) {
            const std::string& t = slots_[static_cast<std::size_t>(p)].Text;
            if (t.size() <= kViewLineWidth) {
                std::memcpy(out, t.data(), t.size());
                out += t.size();
            } else {
                *out++ = '<';
                std::memcpy(out, t.data() + t.size() - (kViewLineWidth - 1), kViewLineWidth - 1);
                out += kViewLineWidth - 1;
            }
        } else {
            *out++ = ' ';
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    text.assign(lines.data(), out);
}

std::string CalcStack::LargeStackRow(int i) const {
    std::string row;
    WriteLargeStackRow(i, row);
    return row;
}

void CalcStack::WriteLargeStackRow(int i, std::string& row) const {
    const StackItem& item = slots_[static_cast<std::size_t>(i)];
    std::string_view t = item.Text;
    // A hexadecimal text loses its first character, so that "&&" shows as one "&".
    if (item.Kind == ItemKind::Hexadecimal && !t.empty()) {
        t.remove_prefix(1);
    }
    // "nnnn :" then the text right-aligned in its column.
    constexpr std::size_t kNumberWidth = 6;
    const std::size_t pad = t.size() < kValueColumnWidth ? kValueColumnWidth - t.size() : 0;
    row.assign(kNumberWidth + pad + t.size(), ' ');
    char* out = row.data();
    out[5] = ':';
    // The row number right-aligned in four characters (at most 300, so three digits).
    for (int n = count_ - i + 1, place = 3; n > 0 && place >= 0; n /= 10, --place) {
        out[place] = static_cast<char>('0' + n % 10);
    }
    std::memcpy(out + kNumberWidth + pad, t.data(), t.size());
}

void CalcStack::RefreshStackViews() {
    // Written into storage kept from the last time: the views are refreshed after every key.
    WriteStackViewText(viewText_);
    port_.SetStackZoneText(viewText_);
    // Every row's place number changes with a push, but the rows are made only when the
    // list reads them.
    port_.LargeStackChanged(*this);
    if (count_ > 0) {
        port_.SelectLargeStackRow(count_ - 1);
    }
}

void CalcStack::SaveUndo(int position) {
    undo_.UndoAvailable = true;
    // Above the last slot there is nothing to save but the count; an older saved item kept
    // instead could later be written over a live item.
    undo_.SavedItem = position >= 0 && position <= kCapacity
                          ? slots_[static_cast<std::size_t>(position)]
                          : StackItem{};
    undo_.SavedCount = count_;
}

void CalcStack::Undo() {
    if (!undo_.UndoAvailable) {
        return;
    }
    undo_.UndoAvailable = false;
    // The saved slot goes back at the count as it is now. An empty saved item (a slot that
    // never held one) is not written where it would become part of the restored stack: that
    // happens only when a typed number was pushed since a clear, and the number is kept.
    const bool emptyIntoStack =
        undo_.SavedItem.Kind == ItemKind::Empty && count_ >= 1 && count_ <= undo_.SavedCount;
    if (!emptyIntoStack) {
        slots_[static_cast<std::size_t>(count_)] = undo_.SavedItem;
    }
    count_ = undo_.SavedCount;
    RefreshStackViews();
}

void CalcStack::ClearUndo() {
    undo_.UndoAvailable = false;
}

}  // namespace ostrel::engine
