#pragma once

class QAbstractItemView;

namespace ostrel {

// When the keyboard arrives in the list, screen readers are told that its current row has the
// focus, so that they say the row and its place ("15 decimal places, 1 of 16") rather than only
// how many rows the list has; the place is said through the window's SpokenNotice, when it has
// one. Without a current row nothing more is said.
// `withPlace` false: the rows say their places themselves.
void SayCurrentRowOnArrival(QAbstractItemView& list, bool withPlace = true);

}  // namespace ostrel
