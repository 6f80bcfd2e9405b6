#include "gui/printjob.h"

#include "gui/dialogs.h"
#include "gui/pathfit.h"
#include "model/appstate.h"
#include "model/fileerror.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace pvz {

namespace {

// Why the PDF file at path cannot be written, in the words of the program's file messages: the
// system's answer to opening the file for writing. A file this probe creates is removed again.
std::string pdfWriteError(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const bool existed = QFileInfo::exists(path);
    errno = 0;
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    int err = errno;
    if (fd >= 0) {
        ::close(fd);
        if (!existed) ::unlink(name.constData());
        err = EIO;
    }
    return fileIoError(err ? err : EIO, "writing", path.toStdString(), std::strerror(err ? err : EIO));
}

// Average character width the way the printer's text metrics give it: the lower-case letters
// and the blank weighted by their frequency in English text.
int averageCharWidth(const QFontMetricsF& fm) {
    static constexpr int weights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                        56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
    double sum = 166 * fm.horizontalAdvance(QLatin1Char(' '));
    for (int i = 0; i < 26; ++i) sum += weights[i] * fm.horizontalAdvance(QLatin1Char(char('a' + i)));
    return roundHalfEven(sum / 1000.0);
}

// The measuring font: its cell height (ascent + descent) is the size in points at the page's
// pixels per inch.
std::optional<QFont> measuringFont(QPrinter& printer, PrintFont font, int pixelsPerInch) {
    const int cell = std::max(0, roundHalfEven(pixelsPerInch * printPointSize(font.size) / 72.0));
    if (cell <= 0) return std::nullopt;
    QFont f(printFaceName(font.face));
    f.setStyleStrategy(QFont::PreferQuality);
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    f.setPixelSize(cell);
    const QFontMetricsF fm(f, &printer);
    const double h = fm.ascent() + fm.descent();
    if (h > 0) f.setPixelSize(std::max(1, roundHalfEven(cell * cell / h)));
    return f;
}

// The canvas font a job starts with.
QFont startFont() {
    QFont f(printFaceName(0));
    f.setPointSize(9);
    return f;
}

} // namespace

QString printFaceName(int face) {
    switch (face) {
    case 2: // Times New Roman
    case 6: // Century SchoolBook
    case 7: // Bookman Old Style
        return QStringLiteral("Liberation Serif");
    case 3: // Courier New
        return QStringLiteral("Liberation Mono");
    default: // Arial, and the faces without a metric-compatible one
        return QStringLiteral("Liberation Sans");
    }
}

int printPointSize(int size) {
    static constexpr int points[7] = {12, 9, 10, 12, 14, 16, 18};
    return size >= 0 && size <= 6 ? points[size] : 12;
}

int roundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v)); // the default rounding mode: halves to even
}

PageMetrics measurePage(QPrinter& printer, PrintFont font) {
    PageMetrics m;
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    m.pixelsPerInch = (landscape ? printer.width() : printer.height()) / 11;
    m.pageWidth = printer.width();
    m.pageHeight = printer.height();
    m.leftMargin = roundHalfEven(0.75 * m.pixelsPerInch);
    m.rightMargin = m.leftMargin / 2;
    m.measuringFont = measuringFont(printer, font, m.pixelsPerInch);
    int height = 0, leading = 0;
    if (m.measuringFont) {
        const QFontMetrics fm(*m.measuringFont, &printer);
        height = fm.ascent() + fm.descent();
        leading = fm.leading();
        m.charWidth = averageCharWidth(QFontMetricsF(*m.measuringFont, &printer));
    }
    m.lineHeight = roundHalfEven(1.1 * (height + leading));
    // A measuring font without height: the line of the canvas font the job starts with.
    if (m.lineHeight < 1) m.lineHeight = std::max(1, QFontMetrics(startFont(), &printer).height());
    m.linesPerPage = std::max(5, m.pageHeight / m.lineHeight);
    return m;
}

QString printDateTimeText(const QDateTime& t) {
    const QLocale loc;
    // The long time format without its time-zone part.
    const QString fmt = loc.timeFormat(QLocale::LongFormat);
    QString timeFmt;
    bool quoted = false;
    for (QChar ch : fmt) {
        if (ch == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && ch == QLatin1Char('t')) continue;
        timeFmt += ch;
    }
    timeFmt = timeFmt.simplified();
    return loc.toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ') + loc.toString(t.time(), timeFmt);
}

bool choosePrintDestination(QPrinter& printer, QWidget* parent, const QString& caseFileName) {
    if (printer.outputFormat() != QPrinter::PdfFormat) return true;
    QString initial = printer.outputFileName();
    if (initial.isEmpty() && !caseFileName.isEmpty()) {
        const QFileInfo fi(caseFileName);
        initial = fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".pdf");
    }
    const QString name =
        Dialogs::saveFileName(parent, QStringLiteral("Print to File"), QStringLiteral("PDF Files (*.pdf)"),
                              QStringLiteral("pdf"), initial);
    if (name.isEmpty()) return false;
    printer.setOutputFileName(name);
    return true;
}

// ---- The job --------------------------------------------------------------------------------

PrintJob::PrintJob(QPrinter& printer, PageHeader header, PrintFont font)
    : printer_(printer), header_(std::move(header)), font_(font) {
    // Work the page out before the job starts: a page that cannot hold the header and a body
    // line between two page breaks would make every new page start another at once.
    if (measurePage(printer_, font_).linesPerPage < MinLinesPerPage)
        throw PrintPageTooSmall(PageTooSmallText);

    painter_ = std::make_unique<QPainter>();
    pdfPath_ = printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName() : QString();
    if (!painter_->begin(&printer_)) {
        painter_.reset();
        const QString pdf = std::exchange(pdfPath_, QString());
        throw PrinterError(pdf.isEmpty() ? std::string(PrinterExceptionText) : pdfWriteError(pdf));
    }
    painter_->setFont(startFont());
    painter_->setPen(Qt::black);
    open_ = true;
    page_ = measurePage(printer_, font_);
    lineNo_ = 1;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursor_ = true;
    pageHeader();
}

PrintJob::~PrintJob() {
    if (open_ || painter_) abandon();
}

void PrintJob::close() {
    painter_.reset();
    if (waitCursor_) {
        QGuiApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
    open_ = false;
    page_.measuringFont.reset();
    pdfPath_.clear();
}

void PrintJob::finish() {
    if (!open_) return;
    const bool ok = painter_ && painter_->isActive() ? painter_->end() : true;
    const QString pdf = pdfPath_;
    close();
    if (!ok || printer_.printerState() == QPrinter::Error)
        throw PrinterError(pdf.isEmpty() ? std::string(PrinterExceptionText) : pdfWriteError(pdf));
}

void PrintJob::abandon() {
    if (painter_ && painter_->isActive()) {
        printer_.abort();
        painter_->end();
    }
    if (!pdfPath_.isEmpty()) QFile::remove(pdfPath_);
    close();
}

void PrintJob::setCanvasFont(const QString& face, int points) {
    if (!painter_) return;
    QFont f = painter_->font();
    f.setFamily(face);
    f.setPointSize(points);
    painter_->setFont(f);
}

void PrintJob::pageHeader() {
    setCanvasFont(printFaceName(0), 12);
    lineFeed(1);
    if (!painter_) return;
    // The header looks the same on every page, whatever style the body was printing in when the
    // page broke; the body then goes on in its own style.
    const QFont body = painter_->font();
    QFont plain = body;
    plain.setBold(false);
    plain.setItalic(false);
    plain.setUnderline(false);
    painter_->setFont(plain);
    ++pageNo_;
    const QDateTime now = header_.clock ? header_.clock() : QDateTime::currentDateTime();
    const QString right = printDateTimeText(now) + QStringLiteral("   Page ") + QString::number(pageNo_);
    const int rightX = page_.pageWidth - page_.rightMargin - textWidth(right);
    // The file's path leaves out folders where it would reach the date: the name always shows.
    const int room = rightX - textWidth(QStringLiteral("   ")) - page_.leftMargin;
    textOut(page_.leftMargin, lineY(),
            fitPath(
                header_.caseFileName, room, [this](const QString& s) { return textWidth(s); },
                QStringLiteral("File:")));
    textOut(rightX, 2 * page_.lineHeight, right);

    if (pageNo_ == 1) {
        const QString ver = QStringLiteral("Zorven Ver. ") + QString::fromLatin1(VersionNo);
        const int free = page_.pageWidth - page_.leftMargin - page_.rightMargin - textWidth(ver);
        textOut(page_.leftMargin + std::max(0, free / 2), (lineNo_ + 1) * page_.lineHeight, ver);
    }
    painter_->setFont(body);
    lineNo_ = 5;
}

void PrintJob::lineFeed(int n) {
    lineNo_ += n;
    if (open_ && atFoot()) {
        newPage();
        lineNo_ += n;
    }
}

void PrintJob::blankLineAfterSection() {
    if (open_ && atFoot(1)) return;
    lineFeed(1);
}

void PrintJob::newPage() {
    if (!open_) return;
    if (!printer_.newPage()) throw PrinterError(PrinterExceptionText);
    lineNo_ = 1;
    pageHeader();
    lineFeed(1);
}

void PrintJob::textOut(int x, int y, const QString& s) {
    if (!painter_ || s.isEmpty()) return;
    const QFontMetrics fm(painter_->font(), painter_->device());
    painter_->drawText(x, y + fm.ascent(), s);
}

int PrintJob::textWidth(const QString& s) const {
    if (!painter_) return 0;
    return QFontMetrics(painter_->font(), painter_->device()).horizontalAdvance(s);
}

void PrintJob::setBold(bool on) {
    if (!painter_) return;
    QFont f = painter_->font();
    f.setBold(on);
    painter_->setFont(f);
}

void PrintJob::setUnderline(bool on) {
    if (!painter_) return;
    QFont f = painter_->font();
    f.setUnderline(on);
    painter_->setFont(f);
}

} // namespace pvz
