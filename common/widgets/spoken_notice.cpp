#include "common/spoken_notice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace ostrel {
namespace {

// Roles Qt's widgets do not take by themselves.
class NoticeAccessible : public QAccessibleWidget {
  public:
    NoticeAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
};

QAccessibleInterface* CreateNoticeAccessible(const QString& className, QObject* object) {
    if (!object->isWidgetType() || className != QLatin1String("QWidget")) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (widget->objectName() == QLatin1String("accNotice")) {
        return new NoticeAccessible(widget, QAccessible::StatusBar);
    }
    if (widget->objectName() == QLatin1String("accNoticeText")) {
        return new NoticeAccessible(widget, QAccessible::Notification);
    }
    return nullptr;
}

}  // namespace

SpokenNotice::SpokenNotice(QWidget* window, const QString& name)
    : QWidget(window), notification_(new QWidget(this)) {
    static const bool installed = [] {
        QAccessible::installFactory(CreateNoticeAccessible);
        return true;
    }();
    (void)installed;
    // Plain QWidgets, so that the factory above gives them their roles.
    setObjectName(QStringLiteral("accNotice"));
    notification_->setObjectName(QStringLiteral("accNoticeText"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(name);
    resize(0, 0);
    notification_->resize(0, 0);
    notification_->hide();
}

void SpokenNotice::Say(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    lastSaid_ = text;
    // Nobody hears it without an assistive technology listening, and showing a widget costs
    // as much as drawing what a key changed.
    if (!QAccessible::isActive()) {
        return;
    }
    // Showing the notification again is what makes it heard; its name is the text.
    notification_->hide();
    notification_->setAccessibleName(text);
    notification_->show();
}

QString SpokenNotice::LastSaid() const {
    return lastSaid_;
}

SpokenNotice* SpokenNotice::Of(const QWidget* window) {
    return window != nullptr
               ? window->findChild<SpokenNotice*>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

}  // namespace ostrel
