#pragma once
// Printing: a print job is built for each print run and handed to every section printer (input
// windows, results tables, weather data, plots). It opens the job on the printer, works out the
// page metrics in printer pixels, prints the page header on every page and keeps the current
// print line; the section printers draw at its line positions and advance with lineFeed, which
// breaks pages by itself.
//
// The line model: line n lies at y = n x lineHeight() printer pixels from the top of the page
// (the top of the text); text starts at x = leftMargin(); positions designed in screen pixels
// are scaled by designScale() = pixelsPerInch() / 96.
#include <QDateTime>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QPainter;
class QPrinter;
class QWidget;

namespace pvz {

// The printer could not start, continue or finish the job. what() is the text for the user:
// PrinterExceptionText, or for a PDF file its name and why it cannot be written.
class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The page holds too few lines for printing to make progress; what() is the text for the user.
class PrintPageTooSmall : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fewest lines a page must hold: the header takes five, and a page break needs room for at
// least one body line before the next break.
inline constexpr int MinLinesPerPage = 10;
inline constexpr const char* PageTooSmallText =
    "The page is too small to print on: it holds fewer than 10 lines.  Please choose a larger "
    "paper size in the Printer Setup and try again.";
inline constexpr const char* PrinterExceptionText =
    "Printer exception encountered.  Please check the printer and try again.";

// The measuring font that sets the line height: face 0..7 and size 0..6 (see printFaceName,
// printPointSize).
struct PrintFont {
    int face = 0;
    int size = 0;
};

// Face name of a measuring-font face number (the metric-compatible Liberation faces) and the
// point size of a size number.
QString printFaceName(int face);
int printPointSize(int size);

// round(v) with halves to the even neighbour.
int roundHalfEven(double v);

// A page of the printer as the line model sees it, in printer pixels.
struct PageMetrics {
    int pixelsPerInch = 0; // the long side of the page is reckoned as 11 inches
    int pageWidth = 0, pageHeight = 0;
    int leftMargin = 0, rightMargin = 0; // 0.75 inch, and half of it
    int lineHeight = 0;
    int charWidth = 0; // average character width of the measuring font
    int linesPerPage = 0;
    std::optional<QFont> measuringFont;
};
// The metrics of the printer's page with the measuring font.
PageMetrics measurePage(QPrinter& printer, PrintFont font);

// What every page header shows: "File:" and the case file's name on the left, the date, the
// time and the page number on the right. A path too long for the room left of the date loses
// folders from its middle (gui/pathfit.h), never the file's own name.
struct PageHeader {
    QString caseFileName;
    std::function<QDateTime()> clock; // the moment of each header; empty: the system clock
};
// The date and time text of the page header: the short date and the long time (without the
// time zone) of the current locale, separated by a blank.
QString printDateTimeText(const QDateTime& t);

// When the printer writes a PDF file (no printer installed, or "print to file" chosen in the
// Printer Setup), asks for the file's name through the dialog layer, offering the case file's
// name with ".pdf". Returns false when the user cancelled; nothing else is then done.
bool choosePrintDestination(QPrinter& printer, QWidget* parent, const QString& caseFileName);

class PrintJob {
public:
    // Opens a job on the printer and prints the first page header. Throws PrintPageTooSmall
    // (before anything starts) when a page holds fewer than MinLinesPerPage lines, PrinterError
    // when the printer cannot start the job.
    PrintJob(QPrinter& printer, PageHeader header, PrintFont font = {});
    // A job neither finished nor abandoned is abandoned.
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Closes the job normally. Throws PrinterError when the printer could not finish it.
    void finish();
    // Stops the job: nothing more is printed, and a PDF file begun for it is removed.
    void abandon();
    bool isOpen() const { return open_; }

    // Advances the print line by n, breaking the page when it reaches linesPerPage - 3 (a page
    // break starts the next page with its header, then moves on by n again). Once the job is
    // closed it only counts. Throws PrinterError when the printer cannot start a new page.
    void lineFeed(int n = 1);
    // A blank line after a section, unless it would break the page: a page is never begun for
    // a blank line alone (whatever is printed next begins it).
    void blankLineAfterSection();
    // Ends the page and starts the next one with its header.
    void newPage();
    // Whether the line `ahead` lines below the current one lies at the page's foot, where a line
    // feed breaks the page (linesPerPage - 3 and below).
    bool atFoot(int ahead = 0) const { return lineNo_ + ahead >= page_.linesPerPage - 3; }

    int lineNo() const { return lineNo_; } // the current line of the page, from 1
    int lineY() const { return lineNo_ * page_.lineHeight; }
    int pageNo() const { return pageNo_; } // pages begun
    const PageMetrics& page() const { return page_; }
    int lineHeight() const { return page_.lineHeight; }
    int leftMargin() const { return page_.leftMargin; }
    int charWidth() const { return page_.charWidth; }
    int pixelsPerInch() const { return page_.pixelsPerInch; }
    double designScale() const { return page_.pixelsPerInch / 96.0; }

    // The canvas of the open job.
    QPainter& painter() { return *painter_; }
    // Draws s with the top of its text at (x, y).
    void textOut(int x, int y, const QString& s);
    // Width of s in the canvas font.
    int textWidth(const QString& s) const;
    // Sets the canvas font's style, keeping its face and size.
    void setBold(bool on);
    void setUnderline(bool on);

private:
    void pageHeader();
    void setCanvasFont(const QString& face, int points);
    void close();

    QPrinter& printer_;
    PageHeader header_;
    PrintFont font_;
    PageMetrics page_;
    std::unique_ptr<QPainter> painter_;
    QString pdfPath_; // the PDF file of the open job, removed when it is abandoned
    int lineNo_ = 0;
    int pageNo_ = 0;
    bool open_ = false;
    bool waitCursor_ = false;
};

} // namespace pvz
