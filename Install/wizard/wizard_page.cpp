#include "wizard/wizard_page.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "common/design_colours.h"
#include "sharp_pixmap.h"
#include "wizard/twips.h"

namespace ostrel {
namespace {

constexpr int kClientWidth = 5985;
constexpr int kClientHeight = 7485;
constexpr int kBandWidth = 2145;
const QColor kBandBorder(0x7f, 0x9d, 0xb9);  // &H00B99D7F&
// A light face of the pages, whatever the desktop theme: the green product name keeps 4.5:1
// on it.
const QColor kPageFace(242, 242, 242);

}  // namespace

QFont PageFont(double pointSize, bool bold, bool italic) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont DialogFont(double pointSize, bool bold) {
    // Where the font itself is missing, fontconfig would hand out a much wider face, which
    // wraps the log's lines; the Arial stand-in keeps the widths the layout was made for.
    const QString family = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
                               ? QStringLiteral("MS Sans Serif")
                               : QStringLiteral("Arial");
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

WizardPage::WizardPage(const QString& caption, const QString& defaultCaption, bool hasCancel)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(caption);
    setWindowIcon(QIcon(QStringLiteral(":/installer/setup-icon.png")));
    setFixedSize(Px(kClientWidth), Px(kClientHeight));
    UseDesignColours(this, kPageFace);

    image1_ = new QLabel(this);
    image1_->setGeometry(Px(270), Px(600), Px(1200), Px(1980));
    image1_->setPixmap(ostrel::SharpPixmap(QStringLiteral(":/installer/title.png")));
    image2_ = new QLabel(this);
    image2_->setGeometry(Px(270), Px(5895), Px(1200), Px(1200));
    image2_->setPixmap(ostrel::SharpPixmap(QStringLiteral(":/installer/logo.png")));
    image1_->setAccessibleName(tr("Setup title picture"));
    image2_->setAccessibleName(tr("Logo"));

    if (hasCancel) {
        cancelButton_ = new QPushButton(tr("Cancel"), this);
        cancelButton_->setObjectName(QStringLiteral("cmdCancel"));
        cancelButton_->setGeometry(Px(2955), Px(6885), Px(1410), Px(495));
        cancelButton_->setAutoDefault(false);
    }
    defaultButton_ = new QPushButton(defaultCaption, this);
    defaultButton_->setGeometry(Px(4470), Px(6885), Px(1410), Px(495));
    defaultButton_->setDefault(true);
}

void WizardPage::showCentred() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place(QPoint(), size());
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
    placeButtonsLastInTabOrder();
    show();
    raise();
    activateWindow();
    defaultButton_->setFocus();
}

void WizardPage::placeButtonsLastInTabOrder() {
    // The buttons are made before the page's own controls, yet stand below them: Tab reaches
    // the controls first, from top to bottom, then Cancel and the default button.
    QWidget* last = nullptr;
    for (QWidget* widget = nextInFocusChain(); widget != this;
         widget = widget->nextInFocusChain()) {
        const bool button = widget == cancelButton_ || widget == defaultButton_;
        if (!button && isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) != 0) {
            last = widget;
        }
    }
    if (last == nullptr) {
        return;
    }
    if (cancelButton_ != nullptr) {
        setTabOrder(last, cancelButton_);
        last = cancelButton_;
    }
    setTabOrder(last, defaultButton_);
}

QLabel* WizardPage::addLabel(const QString& text, double pointSize, int leftTwips, int topTwips) {
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setFont(PageFont(pointSize, true));
    label->move(Px(leftTwips), Px(topTwips));
    label->adjustSize();
    return label;
}

void WizardPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF band(1, 1, Px(kBandWidth) - 2, height() - 2);
    QLinearGradient fill(band.topLeft(), band.bottomLeft());
    fill.setColorAt(0, QColor(0xff, 0xff, 0xff));
    fill.setColorAt(1, QColor(0xe4, 0xec, 0xf4));
    painter.setPen(QPen(kBandBorder, 2));
    painter.setBrush(fill);
    painter.drawRect(band);
}

void WizardPage::closeEvent(QCloseEvent* event) {
    // A page is left only through its buttons; the wizard maps a close request onto them.
    event->ignore();
    emit closeRequested();
}

void WizardPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && cancelButton_ != nullptr) {
        cancelButton_->click();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        defaultButton_->isEnabled()) {
        defaultButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace ostrel
