#include "common/list_arrival.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QItemSelectionModel>
#include <QTimer>

#include "common/spoken_notice.h"

namespace ostrel {
namespace {

class ArrivalWatcher : public QObject {
  public:
    ArrivalWatcher(QAbstractItemView& list, bool withPlace)
        : QObject(&list), list_(list), withPlace_(withPlace) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched == &list_) {
            // After the list's own focus event, which names the list.
            QTimer::singleShot(0, this, [this] { SayCurrentRow(); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void SayCurrentRow() {
        const QModelIndex current = list_.currentIndex();
        if (!QAccessible::isActive() || !list_.hasFocus() || !current.isValid()) {
            return;
        }
        // A list of one column: its accessible children are its rows, in order.
        QAccessibleEvent focus(&list_, QAccessible::Focus);
        focus.setChild(current.row());
        QAccessible::updateAccessibility(&focus);
        // Screen readers say a row's place only when asked to: the window's notice says it.
        SpokenNotice* notice = SpokenNotice::Of(list_.window());
        if (withPlace_ && notice != nullptr) {
            // A row can be current without being chosen (the list's first row, when the
            // keyboard arrives in a list where nothing was chosen).
            const bool chosen = list_.selectionModel()->isSelected(current);
            notice->Say(QStringLiteral("%1 of %2%3")
                            .arg(current.row() + 1)
                            .arg(list_.model()->rowCount(current.parent()))
                            .arg(chosen ? QString() : QStringLiteral(", not selected")));
        }
    }

    QAbstractItemView& list_;
    bool withPlace_;
};

}  // namespace

void SayCurrentRowOnArrival(QAbstractItemView& list, bool withPlace) {
    list.installEventFilter(new ArrivalWatcher(list, withPlace));
}

}  // namespace ostrel
