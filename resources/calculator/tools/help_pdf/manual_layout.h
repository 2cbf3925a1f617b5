#pragma once

#include <QString>

class QTextDocument;

namespace ostrel::help {

// Gives a document read from Markdown the look of a printed manual: body and code fonts,
// coloured headings with space around them, ruled tables with a shaded header row, shaded code
// blocks.
void StyleManual(QTextDocument& document);

// Lays the document out on A4 pages with margins, a running title and page numbers, and writes
// it as a PDF file. Returns false when the file cannot be written.
bool WriteManualPdf(QTextDocument& document, const QString& title, const QString& path);

}  // namespace ostrel::help
