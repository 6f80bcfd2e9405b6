#pragma once
// Reading back what a print run wrote: the PDF file of the shared printer as plain text
// (pdftotext -layout) and as words with their positions (pdftotext -bbox-layout), and a fixed
// clock and case name for the page header.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace pvz::test {

// The fixed moment that printClockFixed() gives the page header.
QDateTime fixedPrintMoment();
// Sets the shared printer up for a test: PDF output to path, A4 portrait with its default
// margins; the page header gets the fixed clock and the given case name, the locale US English.
void setUpTestPrinter(const QString& path, const QString& caseName = QStringLiteral("/cases/Test.PVZ"));
// Puts back the system clock and the frame's case name.
void tearDownTestPrinter();

// The text of each page of a PDF file, laid out (pdftotext -layout); empty when it cannot be
// read.
QStringList pdfPages(const QString& path);

// One word of a page with its position in points from the page's top-left corner.
struct PdfWord {
    int page = 0; // 1-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};
std::vector<PdfWord> pdfWords(const QString& path);

// The text lines of a page as pdftotext -layout gives them, blanks at both ends removed and
// runs of blanks made single.
QStringList simplifiedLines(const QString& pageText);

} // namespace pvz::test
