#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/engine_settings.h"
#include "engine/number_format.h"
#include "engine/stack_item.h"
#include "engine/window_port.h"

namespace ostrel::engine {

struct UndoSnapshot {
    StackItem SavedItem;
    std::int16_t SavedCount = 0;
    bool UndoAvailable = false;
};

// The stack of up to 300 items, its two views and the one-level undo. Dropping and clearing
// only lower the count; the slots above it keep their items, which lets the undo bring back a
// whole cleared stack from one saved slot and the saved count.
class CalcStack {
  public:
    static constexpr int kCapacity = 300;

    CalcStack(WindowPort& port, const EngineSettings& settings, char separator);

    int Count() const { return count_; }
    // Copy of the item at position n (1 bottom .. Count top); the empty item outside the stack.
    StackItem GetItem(int n) const;
    StackItem GetTop() const;
    // Any slot 0..300, inside or above the stack.
    const StackItem& Slot(int i) const { return slots_[static_cast<std::size_t>(i)]; }

    // Raises BadArgument on a full stack; Overflow (BadArgument for NaN) for a value that is
    // not finite, before anything changes.
    void PushItem(ItemKind kind, double value);
    void ReplaceTop(ItemKind kind, double value);
    void ResetCount();
    void DropCount();
    // Positions outside 1..Count are ignored.
    void MoveItemToTop(int k);
    void ReformatDecimalItems();
    // Items, count, undo and the last text made, from a stack with the same separator; the
    // views are not told (see Calculator::CopyStateFrom).
    void CopyStateFrom(const CalcStack& saved);
    void RefreshStackViews();

    void SaveUndo(int position);
    void Undo();
    void ClearUndo();
    bool UndoAvailable() const { return undo_.UndoAvailable; }
    const UndoSnapshot& Snapshot() const { return undo_; }

    // The five lines of the stack zone, each ending with CR LF.
    std::string StackViewText() const;
    // The row of the large stack list for position i (1 bottom .. Count top): "nnnn :" with
    // the place counted from the top, then the text right-aligned, 40 characters in all for
    // the usual texts.
    std::string LargeStackRow(int i) const;
    // The same row written into `row`, whose storage is kept when it is large enough.
    void WriteLargeStackRow(int i, std::string& row) const;

    DecimalFormat CurrentDecimalFormat() const;

  private:
    void WriteStackViewText(std::string& text) const;
    void Store(int position, ItemKind kind, double value);
    // FormatDecimal of the value in the current format. Enter pushes copies of one item, so
    // the last text is kept and given again for the same value and format.
    const std::string& DecimalText(double value);

    WindowPort& port_;
    const EngineSettings& settings_;
    char separator_;
    std::array<StackItem, kCapacity + 1> slots_{};
    std::int16_t count_ = 0;
    UndoSnapshot undo_;
    std::optional<DecimalFormat> lastFormatted_;
    double lastValue_ = 0.0;
    std::string lastText_;
    std::string viewText_;
};

}  // namespace ostrel::engine
