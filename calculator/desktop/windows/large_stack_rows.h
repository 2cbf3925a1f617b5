#pragma once

namespace ostrel::engine {
class CalcStack;
}

namespace ostrel::desktop {

class LargeStackList;

// What the large stack list shows and selects, kept whether or not the list exists yet, and
// given to the list only when it is looked at: the engine reports the stack after each key.
class LargeStackRows {
  public:
    // The list the rows are shown in, once its window exists.
    void AttachList(LargeStackList* list);

    // The stack changed: the list reads its rows from it from now on.
    void Changed(const engine::CalcStack& stack);
    // Selects a row (zero-based) and scrolls to it; rows out of range are ignored.
    void Select(int index);
    // The row the user or the engine selected last, -1 for none. The list is brought up to date
    // first: the user may have picked a row with the mouse or the keys of the list.
    int SelectedRow();
    // Brings the list up to date with the stack.
    void Flush();

  private:
    LargeStackList* list_ = nullptr;
    const engine::CalcStack* source_ = nullptr;
    int count_ = 0;
    int selected_ = -1;
    bool dirty_ = false;
};

}  // namespace ostrel::desktop
