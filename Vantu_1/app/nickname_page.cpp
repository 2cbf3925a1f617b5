/*
 * Lays out the nickname page and turns Enter or a click on its button into the confirmed signal.
 * The nickname is not checked here: the receiver of the signal reads it from pseudoBox. Enter
 * arrives either through the event filter on the text box or through keyPressEvent, and both emit
 * the same signal. The button's caption turns white on hovering and goes back when the mouse moves
 * over the page.
 */
#include "nickname_page.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

#include "look.h"
#include "page_button.h"
#include "sharp_pixmap.h"

namespace vantu {

// Qt has separate codes for the main Enter key and the keypad's, so both are tested.
bool IsEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

namespace {

QLabel* AddPicture(QWidget* page, const QString& resource, const QRect& place) {
    auto* picture = new QLabel(page);
    picture->setPixmap(ostrel::SharpPixmap(resource));
    // The picture is stretched to its place, whatever the size of the resource.
    picture->setScaledContents(true);
    picture->setGeometry(place);
    // Mouse moves over the picture must reach the page, whose mouseMoveEvent resets the button's
    // caption.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    return picture;
}

// Adds a label in the given colour, shrunk if needed so that the margin on its right is at least
// the one on its left.
QLabel* AddText(QWidget* page, const QString& text, const QFont& font, const QColor& colour,
                QPoint place) {
    auto* label = new QLabel(text, page);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    label->adjustSize();
    // Without the narrow Windows faces a look-alike may run wider: shrink it to stay on the page.
    const int room = page->width() - 2 * place.x();
    QFont fitted = font;
    // Goes down by quarter points until the text fits or the size reaches 6 points, so a very long
    // text may still run over. On a page 570 pixels wide, a text at x = 26 has 570 - 2 * 26 = 518
    // pixels of room.
    while (label->width() > room && fitted.pointSizeF() > 6.0) {
        fitted.setPointSizeF(fitted.pointSizeF() - 0.25);
        label->setFont(fitted);
        label->adjustSize();
    }
    label->move(place);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

// Places are given in twips and rounded to pixels: 8550 by 6615 makes a page of 570 by 441.
NicknamePage::NicknamePage(QWidget* parent)
    : PageFrame(look::TwipsRect(0, 0, 8550, 6615).size(), parent) {
    setObjectName(QStringLiteral("frmFirst"));
    // Without tracking, Qt reports moves only while a mouse button is down, and the caption would
    // stay white after the pointer left the button.
    setMouseTracking(true);
    AddPicture(this, QStringLiteral(":/game/first_emblem.png"),
               look::TwipsRect(105, 60, 2070, 1905))
        ->setAccessibleName(QStringLiteral("Emblème de Vantu"));
    AddPicture(this, QStringLiteral(":/game/first_title.png"),
               look::TwipsRect(1995, 75, 6330, 2550))
        ->setAccessibleName(QStringLiteral("Vantu v1"));
    AddText(this, QStringLiteral("Choisis ton pseudo"), look::Tahoma(14.25, true), look::kSoft,
            {look::Twips(675), look::Twips(2940)});
    QLabel* label2 =
        AddText(this,
                QStringLiteral("Le pseudo sert à t'identifier lorsque tu soumets tes scores sur le "
                               "site internet du TOP 20"),
                look::SansSerif(8.25, true), look::kPale, {look::Twips(390), look::Twips(3510)});
    QLabel* label4 = AddText(
        this,
        QStringLiteral("Seuls les caractères alphanunériques sont acceptés, ainsi que - et _"),
        look::SansSerif(8.25, true), look::kPale, {look::Twips(390), look::Twips(3795)});
    // The two lines read as one paragraph: one size for both.
    if (label4->font().pointSizeF() != label2->font().pointSizeF()) {
        // The smaller size is the one to share, as the larger could make the other line too wide
        // again: with 8.25 and 7.5 points, both end at 7.5. The label is then resized to its new
        // font.
        QLabel* larger =
            label4->font().pointSizeF() > label2->font().pointSizeF() ? label4 : label2;
        QLabel* smaller = larger == label4 ? label2 : label4;
        larger->setFont(smaller->font());
        larger->adjustSize();
    }

    txtPseudo_ = new QLineEdit(this);
    txtPseudo_->setObjectName(QStringLiteral("txtPseudo"));
    txtPseudo_->setAccessibleName(QStringLiteral("Choisis ton pseudo"));
    txtPseudo_->setFrame(false);
    txtPseudo_->setGeometry(look::TwipsRect(1080, 4875, 6480, 270));
    txtPseudo_->setFont(look::SansSerif(9.75, true));
    txtPseudo_->setTextMargins(2, 0, 2, 0);
    QPalette colours = txtPseudo_->palette();
    colours.setColor(QPalette::Base, look::kLight);
    colours.setColor(QPalette::Text, look::kWindowBack);
    txtPseudo_->setPalette(colours);
    // Needed for eventFilter to receive the box's events.
    txtPseudo_->installEventFilter(this);
    // The box is the page's only place for keys: a click on the page or on "Valider" keeps the
    // typing there, as after a refused nickname.
    setFocusProxy(txtPseudo_);

    cmdOK_ = new PageButton(QStringLiteral("Valider"), look::SansSerif(12, true),
                            look::TwipsRect(3090, 5685, 2370, 510),
                            look::TwipsRect(3030, 5640, 2475, 615), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    connect(cmdOK_, &PageButton::clicked, this, &NicknamePage::confirmed);
    connect(cmdOK_, &PageButton::hovered, this, [this] { cmdOK_->setCaptionColor(look::kWhite); });
    txtPseudo_->setFocus();
}

bool NicknamePage::eventFilter(QObject* watched, QEvent* event) {
    // The page sees the keys of its text box first.
    if (watched == txtPseudo_ && event->type() == QEvent::KeyPress &&
        IsEnterKey(static_cast<QKeyEvent*>(event))) {
        emit confirmed();
        // Stops the key here; the box could otherwise pass it up to the page, whose keyPressEvent
        // would emit confirmed a second time.
        return true;
    }
    return PageFrame::eventFilter(watched, event);
}

// Covers Enter when it reaches the page itself, for example from a child that leaves the key
// unhandled.
void NicknamePage::keyPressEvent(QKeyEvent* event) {
    if (IsEnterKey(event)) {
        emit confirmed();
        return;
    }
    PageFrame::keyPressEvent(event);
}

// Runs with no mouse button pressed too, and also over the pictures and texts, which let the mouse
// through.
void NicknamePage::mouseMoveEvent(QMouseEvent* event) {
    cmdOK_->setCaptionColor(look::kFieldBack);
    PageFrame::mouseMoveEvent(event);
}

}  // namespace vantu
