/*
 * Styles a Markdown document as a printed manual and paints it page by page into a PDF.
 * StyleManual sets formats on the document itself: first block by block, then table by table.
 * WriteManualPdf then gives the document its page size, moves headings away from page ends and
 * draws one slice of the long layout per page. Styling has to come first, because fonts and
 * margins decide where pages break. Layout and painter share one unit, 96 to the inch, so lengths
 * pass between them unscaled.
 */
#include "manual_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace ostrel::help {

namespace {

const QColor kHeadingColour(24, 62, 128);
const QColor kRuleColour(150, 164, 186);
const QColor kTableHeaderShade(226, 234, 246);
const QColor kTableBandShade(246, 248, 251);
const QColor kCodeShade(241, 243, 246);

// The layout works in pixels of 96 dots per inch; the PDF painter scales to its resolution.
constexpr qreal kLayoutDpi = 96.0;
// About 3.78 pixels to the millimetre, which makes an A4 page about 794 by 1123 pixels.
constexpr qreal kMillimetre = kLayoutDpi / 25.4;

QFont BodyFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9.5);
    // Without hinting, glyph shapes are not fitted to the coarse 96 dpi grid, which would show in
    // a document that can be enlarged.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont CodeFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(8.8);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Expects the cursor to stand in the block already, since the block format goes to wherever the
// cursor is.
void StyleHeading(QTextCursor& cursor, const QTextBlock& block, int level) {
    static const qreal sizes[] = {22, 15, 12, 10.5, 10, 10};
    QTextBlockFormat blockFormat = block.blockFormat();
    blockFormat.setTopMargin(level == 1 ? 0 : level == 2 ? 18 : 12);
    blockFormat.setBottomMargin(level <= 2 ? 8 : 4);
    cursor.setBlockFormat(blockFormat);

    QTextCharFormat charFormat;
    charFormat.setFontFamilies({QStringLiteral("DejaVu Sans")});
    // The clamp keeps the index inside the six sizes: level 1 takes 22 points, level 6 takes 10.
    charFormat.setFontPointSize(sizes[std::clamp(level, 1, 6) - 1]);
    charFormat.setFontWeight(QFont::Bold);
    charFormat.setForeground(kHeadingColour);
    cursor.select(QTextCursor::BlockUnderCursor);
    // Merging changes only the properties set above, so italics or a link inside a heading stay.
    cursor.mergeCharFormat(charFormat);
}

void StyleTable(QTextTable* table) {
    QTextTableFormat format = table->format();
    format.setBorder(1.0);
    format.setBorderBrush(kRuleColour);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(3.5);
    format.setCellSpacing(0);
    // Qt repeats header rows when a table runs on to another page.
    format.setHeaderRowCount(1);
    format.setTopMargin(4);
    format.setBottomMargin(8);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    table->setFormat(format);
    // Shaded header row, then faintly banded rows that guide the eye across wide tables.
    for (int row = 0; row < table->rows(); ++row) {
        // Skips rows 1, 3, 5 and so on, which leaves the header and rows 2, 4, 6 to be shaded.
        if (row > 0 && row % 2 == 1) {
            continue;
        }
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            // Starting from the cell's present format keeps whatever else is set on it.
            QTextCharFormat cellFormat = cell.format();
            cellFormat.setBackground(row == 0 ? kTableHeaderShade : kTableBandShade);
            cell.setFormat(cellFormat);
        }
    }
}

// A picture alone in its paragraph is centred. A picture whose Markdown title reads "width=N"
// is shown N pixels wide.
void StylePictures(QTextDocument& document, QTextCursor& cursor, const QTextBlock& block) {
    bool onlyPictures = true;
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextFragment piece = fragment.fragment();
        if (!piece.charFormat().isImageFormat()) {
            // Blank text between pictures does not count as text, so several pictures side by side
            // are still centred.
            onlyPictures &= piece.text().trimmed().isEmpty();
            continue;
        }
        QTextImageFormat picture = piece.charFormat().toImageFormat();
        const QString title = picture.stringProperty(QTextFormat::ImageTitle);
        if (!title.startsWith(QStringLiteral("width="))) {
            continue;
        }
        // "width=320" gives 320. Text that is not a number gives 0 and is passed over below,
        // leaving the picture at its own size.
        const qreal width = title.mid(6).toDouble();
        // The pixel size comes from the document's resources, so the pictures must have been added
        // before styling.
        const QImage image =
            document.resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
        if (width <= 0 || image.isNull()) {
            continue;
        }
        picture.setWidth(width);
        // Keeps the proportions: a picture of 640 by 400 shown 320 wide becomes 200 high.
        picture.setHeight(width * image.height() / image.width());
        picture.setToolTip(QString());
        // A cursor of its own selects the picture, so the caller's cursor stays in the block for
        // the centring below.
        QTextCursor span(&document);
        span.setPosition(piece.position());
        span.setPosition(piece.position() + piece.length(), QTextCursor::KeepAnchor);
        span.setCharFormat(picture);
    }
    // A picture stands in the block's text as a placeholder character, so this test excludes only
    // blocks with nothing in them.
    if (onlyPictures && !block.text().trimmed().isEmpty()) {
        QTextBlockFormat centred = block.blockFormat();
        centred.setAlignment(Qt::AlignHCenter);
        centred.setTopMargin(6);
        centred.setBottomMargin(10);
        cursor.setBlockFormat(centred);
    }
}

// A heading that would end up in the last lines of a page starts the next page instead, so that
// it stays with the text it heads. Headings are taken in order, as each move shifts the rest.
void KeepHeadingsWithText(QTextDocument& document, qreal pageHeight) {
    // About 24 mm at 96 dots per inch.
    const qreal room = 90;  // a heading and about three lines of text
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0) {
            continue;
        }
        // The position is in the whole document, with pages stacked one below the other, and is
        // right only once the page size has been set.
        const QRectF box = document.documentLayout()->blockBoundingRect(block);
        // The end of the page on which the heading starts. With pages 948.7 high, a heading from
        // 1790 to 1820 is on the second page, which ends at 1897.3; the 77.3 left are less than
        // 90, so it moves.
        const qreal pageEnd = (std::floor(box.top() / pageHeight) + 1) * pageHeight;
        if (pageEnd - box.bottom() >= room) {
            continue;
        }
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }
}

}  // namespace

void StyleManual(QTextDocument& document) {
    // The default font applies to text that sets none of its own, so it reaches body text without
    // touching each block.
    document.setDefaultFont(BodyFont());
    QTextCursor cursor(&document);

    // The walk covers the blocks inside table cells as well; the loop at the end handles only the
    // tables' own borders and shading.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        const QTextBlockFormat format = block.blockFormat();
        if (const int level = format.headingLevel(); level > 0) {
            StyleHeading(cursor, block, level);
            continue;
        }
        // Setting a block format replaces the old one, so the changes go on a copy that keeps
        // properties such as indents.
        QTextBlockFormat spaced = format;
        if (format.hasProperty(QTextFormat::BlockCodeFence)) {
            spaced.setBackground(kCodeShade);
            spaced.setLeftMargin(8);
            spaced.setTopMargin(0);
            // With no margin above or below, code blocks that follow each other join into one
            // shaded area.
            spaced.setBottomMargin(0);
            spaced.setNonBreakableLines(true);
            cursor.setBlockFormat(spaced);
            QTextCharFormat code;
            // Only properties set explicitly in CodeFont are taken over, so merging does not reset
            // others, such as bold, to defaults.
            code.setFont(CodeFont(), QTextCharFormat::FontPropertiesSpecifiedOnly);
            cursor.select(QTextCursor::BlockUnderCursor);
            cursor.mergeCharFormat(code);
            continue;
        }
        spaced.setLineHeight(118, QTextBlockFormat::ProportionalHeight);
        cursor.setBlockFormat(spaced);
        // Comes after the line height is set, because the centred format is built from the block's
        // current one and would otherwise be overwritten.
        StylePictures(document, cursor, block);
        // Inline code spans keep the body's size in the monospaced face.
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            // Fixed pitch in the character format is how the Markdown reader marks inline code.
            if (!piece.charFormat().fontFixedPitch()) {
                continue;
            }
            QTextCursor span(&document);
            span.setPosition(piece.position());
            span.setPosition(piece.position() + piece.length(), QTextCursor::KeepAnchor);
            QTextCharFormat code;
            code.setFont(CodeFont(), QTextCharFormat::FontPropertiesSpecifiedOnly);
            code.setForeground(QColor(110, 20, 40));
            span.mergeCharFormat(code);
        }
    }

    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            StyleTable(table);
        }
    }
}

bool WriteManualPdf(QTextDocument& document, const QString& title, const QString& path) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // The paper has no margins for the writer; they are made below by shifting the painter, which
    // leaves the border free for title and page number.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Vector output: the resolution only sets the unit of the painter, which is kept equal to the
    // layout's unit so that point sizes resolve alike in both.
    writer.setResolution(static_cast<int>(kLayoutDpi));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Ostrel"));

    // Must match the A4 size given to the writer. The body left inside the margins is 166 by 251
    // mm, about 627 by 949 pixels.
    const QSizeF page(210 * kMillimetre, 297 * kMillimetre);
    const QMarginsF margins(22 * kMillimetre, 22 * kMillimetre, 22 * kMillimetre, 24 * kMillimetre);
    const QSizeF body(page.width() - margins.left() - margins.right(),
                      page.height() - margins.top() - margins.bottom());
    document.setDocumentMargin(0);
    // Setting the page size makes the layout break into pages, which the heading pass relies on.
    document.setPageSize(body);
    KeepHeadingsWithText(document, body.height());
    // Counted after the headings have moved, as a forced break can add a page.
    const int pages = document.pageCount();

    QPainter painter;
    // Starting to paint opens the file, so a path that cannot be written shows here.
    if (!painter.begin(&writer)) {
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);

    QFont small = BodyFont();
    small.setPointSizeF(8);
    for (int index = 0; index < pages; ++index) {
        // The painter starts with a page already open, so a new one is asked for only from the
        // second on.
        if (index > 0) {
            writer.newPage();
        }
        painter.save();
        // Brings this page's slice of the document to the top margin: for the second page the
        // shift is 83.1 - 948.7 = -865.5, so the document's y of 948.7 lands at 83.1.
        painter.translate(margins.left(), margins.top() - index * body.height());
        // The clip stops a hair short of the page's end, so that the top edge of a picture
        // moved to the next page does not show as a line at the foot of this one.
        const QRectF visible(0, index * body.height(), body.width(), body.height() - 1);
        painter.setClipRect(visible);
        QAbstractTextDocumentLayout::PaintContext context;
        // Tells the layout which part is wanted, so it can leave out blocks outside the slice.
        context.clip = visible;
        document.documentLayout()->draw(&painter, context);
        // Removes the shift and the clip; the title and the page number are placed in page
        // coordinates, outside the body.
        painter.restore();

        // Running title above and page number below, with thin rules.
        painter.setFont(small);
        painter.setPen(QPen(kRuleColour, 0.6));
        // 15 mm from the top edge. The rule under the title is at 20 mm, 2 mm above the body.
        const qreal headY = margins.top() - 7 * kMillimetre;
        // 281 mm from the top edge, with the rule at 280 mm; the body ends at 273 mm.
        const qreal footY = page.height() - margins.bottom() + 8 * kMillimetre;
        // The first page gets only the rule and number at its foot.
        if (index > 0) {
            painter.drawLine(QPointF(margins.left(), headY + 5 * kMillimetre),
                             QPointF(page.width() - margins.right(), headY + 5 * kMillimetre));
            painter.setPen(QColor(90, 100, 120));
            painter.drawText(QRectF(margins.left(), headY, body.width(), 5 * kMillimetre),
                             Qt::AlignLeft | Qt::AlignVCenter, title);
        }
        // Set again because the running title has changed the pen to its text colour.
        painter.setPen(QPen(kRuleColour, 0.6));
        painter.drawLine(QPointF(margins.left(), footY - 1 * kMillimetre),
                         QPointF(page.width() - margins.right(), footY - 1 * kMillimetre));
        painter.setPen(QColor(90, 100, 120));
        painter.drawText(QRectF(margins.left(), footY, body.width(), 5 * kMillimetre),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(index + 1).arg(pages));
    }
    return painter.end();
}

}  // namespace ostrel::help
