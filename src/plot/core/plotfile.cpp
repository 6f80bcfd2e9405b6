/*
 * Converts plots to and from the plot section of a case file, and reads that section for display.
 * serializePlotSection writes a plot count and then each plot as a fixed record. A plot with
 * curves is followed by a curve count, each curve record with its x values and then its y values,
 * and a text count with the text records; a plot without curves is followed by nothing.
 * parseSection reads the same layout back at fixed byte offsets, checks each count against the
 * bytes that remain and refuses bytes after the last plot, and the public readers turn its faults
 * into messages.
 */
#include "plot/core/plotfile.h"

#include "model/casefile.h"
#include "model/ext80.h"
#include "model/fileerror.h"
#include "model/filesafety/bytefields.h"
#include "plot/core/plotsettings.h"
#include "plot/core/plotstyle.h"

#include <cstring>
#include <memory>
#include <utility>

namespace pvz::plot {

namespace {

void writeRect(ByteWriter& w, const PlotRect& r) {
    w.i32(r.left);
    w.i32(r.top);
    w.i32(r.right);
    w.i32(r.bottom);
}

template <std::size_t N> void writeText(ByteWriter& w, const PStr<N>& s) {
    // A text always takes N + 1 bytes, whatever its length: a fixed field size that the readers'
    // offsets rely on.
    std::uint8_t buf[N + 1];
    s.store(buf);
    w.bytes(buf, sizeof buf);
}

void writeExtended(ByteWriter& w, double v) {
    // curveFromRecord places the two axes' minima 10 bytes apart, which is the room each encoded
    // value has in the record.
    const Ext80Bytes b = encodeExtended(v);
    w.bytes(b.data(), b.size());
}

// Little-endian fields of a record at fixed offsets.
std::int16_t i16At(const std::uint8_t* p, std::size_t at) {
    // The high byte's top bit gives the sign: bytes 0xFF 0xFF read as -1, and bytes 0x34 0x12 read
    // as 0x1234.
    return static_cast<std::int16_t>(p[at] | (p[at + 1] << 8));
}
std::int32_t i32At(const std::uint8_t* p, std::size_t at) {
    // The bytes are assembled unsigned so that no shift reaches an int's sign bit; the cast back
    // then yields the signed value.
    const std::uint32_t v = static_cast<std::uint32_t>(p[at]) | static_cast<std::uint32_t>(p[at + 1]) << 8 |
                            static_cast<std::uint32_t>(p[at + 2]) << 16 |
                            static_cast<std::uint32_t>(p[at + 3]) << 24;
    return static_cast<std::int32_t>(v);
}
bool boolAt(const std::uint8_t* p, std::size_t at) {
    return p[at] != 0;
}
PlotRect rectAt(const std::uint8_t* p, std::size_t at) {
    return {i32At(p, at), i32At(p, at + 4), i32At(p, at + 8), i32At(p, at + 12)};
}

// A text as read from a file, with its control characters (a line feed or an escape from a
// damaged file) shown as blanks.
template <std::size_t N> void loadText(PStr<N>& s, const std::uint8_t* at) {
    s.load(at);
    for (std::size_t i = 0; i < s.length(); ++i)
        if (const auto c = static_cast<unsigned char>(s.data[i]); c < 0x20 || c == 0x7F) s.data[i] = ' ';
}

} // namespace

// Field order and sizes must match the offsets plotFromRecord reads. The frame starts at byte 24,
// the frame band at 134, the label font colours at 239, the label sizes at 522, the curves flag at
// 547 and the title at 555. Zeroed runs hold the places of fields that are not kept.
void writePlotRecord(ByteWriter& w, const Plot& p) {
    const DrawingRecord& d = p.drawn;
    const EditingRecord& e = p.editing;
    w.zeros(4 + 4 + 16); // clip region handle, two unused fields
    // The frame goes out as left, right, bottom, top, not in PlotRect order; plotFromRecord undoes
    // this, and does the same for the screen frame.
    w.i32(p.frame.left);
    w.i32(p.frame.right);
    w.i32(p.frame.bottom);
    w.i32(p.frame.top);
    writeRect(w, d.extent);
    w.zeros(8 + 1 + 1 + 4); // unused point, flags and text reference
    writeRect(w, d.resizeHandle);
    w.zeros(3 * 16); // unused axis rectangles
    writeRect(w, e.frameBand);
    w.i32(d.screenFrame.left);
    w.i32(d.screenFrame.right);
    w.i32(d.screenFrame.bottom);
    w.i32(d.screenFrame.top);
    w.i32(p.borderColour);
    w.u8(p.thickBorder ? 1 : 0);
    w.i32(p.tickWidth);
    w.i32(p.majorTickSize);
    w.i32(p.minorTickSize);
    w.i32(d.curveOrdinal);
    writeRect(w, d.outputFrame);
    w.i32(d.curveLine);
    w.i32(d.curveSymbol);
    w.i32(d.curveColour);
    w.zeros(8);  // reserved
    w.zeros(16); // font handles
    // Each label-font property is written as one run over all fonts; plotFromRecord reads four
    // fonts, so each run takes 16 bytes.
    for (const LabelFont& f : p.labelFont) w.i32(f.colour);
    for (const LabelFont& f : p.labelFont) w.i32(f.style);
    for (const LabelFont& f : p.labelFont) w.i32(f.font);
    w.i32(d.widestLeftLabel);
    w.i32(e.selectedText);
    writeRect(w, e.frameAtPress);
    writeRect(w, e.textBand);
    w.i32(e.lastPress.x);
    w.i32(e.lastPress.y);
    w.i32(p.gridLineWidth);
    w.i32(p.gridLineColour);
    w.u8(d.rightScaleDrawn ? 1 : 0);
    w.zeros(2 * 81); // unused texts
    w.i32(e.rightAtPress);
    w.i32(e.bottomAtPress);
    w.i32(d.pageOffsetX);
    w.i32(d.pageOffsetY);
    for (const LabelFont& f : p.labelFont) w.i32(f.size);
    w.zeros(4); // text list reference
    w.u8(d.curveSmoothed ? 1 : 0);
    w.i32(p.origin);
    // parseSection reads the counts after the record only when this field, at offset 547, is not
    // 0. serializePlotSection writes them on the same condition, so a plot without curves saves no
    // text items either.
    w.i32(p.curves.empty() ? 0 : 1); // tells a reader whether counts follow
    w.zeros(4);                      // unused
    writeText(w, p.title);
    w.zeros(40 + 10 + 80); // reserved
}

void writeCurveRecord(ByteWriter& w, const Curve& c) {
    // Offsets must match curveFromRecord: the point count at 0, the kind at 14, the two axes'
    // minima at 21 and their maxima at 41, the axis titles at 73, the label formats at 239 and the
    // line at 253.
    const int n = c.pointCount();
    w.i16(static_cast<std::int16_t>(n));
    // This 32-bit field is not read back. parseSection takes the count from offset 0 and rejects
    // it when it is negative or above MaxCurvePoints.
    w.i32(8 * n);
    w.zeros(8); // column references
    w.u8(static_cast<std::uint8_t>(c.kind));
    w.u8(c.smooth ? 1 : 0);
    w.u8(c.ownYScale ? 1 : 0);
    for (const CurveAxis& a : c.axis) w.u8(a.logarithmic ? 1 : 0);
    for (const CurveAxis& a : c.axis) w.u8(a.gridLines ? 1 : 0);
    for (const CurveAxis& a : c.axis) writeExtended(w, a.minimum);
    for (const CurveAxis& a : c.axis) writeExtended(w, a.maximum);
    w.i16(c.firstSourceRow);
    w.i16(c.lastSourceRow);
    for (const CurveAxis& a : c.axis) w.i16(a.quantity);
    for (const CurveAxis& a : c.axis) w.i16(a.majorIntervals);
    for (const CurveAxis& a : c.axis) writeText(w, a.title);
    w.i16(0); // reserved
    w.i16(c.number);
    // Each axis's format takes three bytes, the style and then the digits, so the second axis's
    // format starts at 242.
    for (const CurveAxis& a : c.axis) {
        w.u8(static_cast<std::uint8_t>(a.labelFormat.Style));
        w.i16(a.labelFormat.Digits);
    }
    for (const CurveAxis& a : c.axis) w.i16(a.minorTicks);
    w.zeros(4); // next-curve reference
    w.i16(c.line);
    w.i16(c.symbol);
    w.i16(c.colour);
    w.zeros(1 + 4); // reserved
}

void writeTextRecord(ByteWriter& w, const TextItem& t) {
    writeText(w, t.text);
    // Where the text stands before the last drawing moved it clear of the tick labels: every
    // drawing moves it again as its labels need, and a frame at the edge of the plot area keeps
    // its title inside the area that a file may place it in.
    writeRect(w, movedRect(t.box, -t.clearance.x, -t.clearance.y));
    writeRect(w, t.boxAtLastPrint);
    w.zeros(8); // font handles
    w.i16(t.legendOf);
    w.i16(t.colour);
    w.i16(t.size);
    w.i16(t.font);
    w.i16(0); // unused
    w.i16(t.style);
    w.u8(t.opaque ? 1 : 0);
    w.u8(t.framed ? 1 : 0);
    w.u8(static_cast<std::uint8_t>(t.orientation));
    w.zeros(4 + 6 + 2); // next-item reference, reserved
}

bool savedAlike(const Plot& a, const Plot& b) {
    // Two plots count as alike when their serialised sections match byte for byte. The drawing and
    // editing records therefore count, while fields written as zeros do not. Texts with different
    // boxes and clearances but the same box less clearance also compare alike.
    return serializePlotSection(std::span<const Plot>(&a, 1)) == serializePlotSection(std::span<const Plot>(&b, 1));
}

std::vector<std::uint8_t> serializePlotSection(std::span<const Plot> plots) {
    ByteWriter w;
    w.i32(static_cast<std::int32_t>(plots.size()));
    for (const Plot& p : plots) {
        writePlotRecord(w, p);
        if (p.curves.empty()) continue;
        w.i32(static_cast<std::int32_t>(p.curves.size()));
        for (const Curve& c : p.curves) {
            writeCurveRecord(w, c);
            const int n = c.pointCount();
            // Each value takes 8 bytes, so a curve of n points is followed by 16 n bytes, the
            // amount parseSection checks before reading them.
            for (int i = 0; i < n; ++i) w.f64(c.x[static_cast<std::size_t>(i)]);
            for (int i = 0; i < n; ++i) w.f64(c.y[static_cast<std::size_t>(i)]);
        }
        w.i32(static_cast<std::int32_t>(p.texts.size()));
        for (const TextItem& t : p.texts) writeTextRecord(w, t);
    }
    return std::move(w.buffer());
}

namespace {

// Reads fields at the byte offsets writePlotRecord gives them. What the record does not hold keeps
// Plot's defaults here; the curves and texts are filled in by parseSection, which also reads the
// curves flag.
Plot plotFromRecord(const std::uint8_t* r) {
    Plot p;
    DrawingRecord& d = p.drawn;
    EditingRecord& e = p.editing;
    // A PlotRect is built as left, top, right, bottom, so the top comes from 36 and the right from
    // 28, matching the write order left, right, bottom, top.
    p.frame = {i32At(r, 24), i32At(r, 36), i32At(r, 28), i32At(r, 32)};
    d.extent = rectAt(r, 40);
    d.resizeHandle = rectAt(r, 70);
    e.frameBand = rectAt(r, 134);
    d.screenFrame = {i32At(r, 150), i32At(r, 162), i32At(r, 154), i32At(r, 158)};
    p.borderColour = i32At(r, 166);
    p.thickBorder = boolAt(r, 170);
    p.tickWidth = i32At(r, 171);
    p.majorTickSize = i32At(r, 175);
    p.minorTickSize = i32At(r, 179);
    d.curveOrdinal = i32At(r, 183);
    d.outputFrame = rectAt(r, 187);
    d.curveLine = i32At(r, 203);
    d.curveSymbol = i32At(r, 207);
    d.curveColour = i32At(r, 211);
    for (std::size_t i = 0; i < 4; ++i) {
        p.labelFont[i].colour = i32At(r, 239 + 4 * i);
        p.labelFont[i].style = i32At(r, 255 + 4 * i);
        p.labelFont[i].font = i32At(r, 271 + 4 * i);
        p.labelFont[i].size = i32At(r, 522 + 4 * i);
    }
    d.widestLeftLabel = i32At(r, 287);
    e.selectedText = i32At(r, 291);
    e.frameAtPress = rectAt(r, 295);
    e.textBand = rectAt(r, 311);
    e.lastPress = {i32At(r, 327), i32At(r, 331)};
    p.gridLineWidth = i32At(r, 335);
    p.gridLineColour = i32At(r, 339);
    d.rightScaleDrawn = boolAt(r, 343);
    e.rightAtPress = i32At(r, 506);
    e.bottomAtPress = i32At(r, 510);
    d.pageOffsetX = i32At(r, 514);
    d.pageOffsetY = i32At(r, 518);
    d.curveSmoothed = boolAt(r, 542);
    p.origin = i32At(r, 543);
    loadText(p.title, r + 555);
    return p;
}

Curve curveFromRecord(const std::uint8_t* r) {
    Curve c;
    c.kind = static_cast<CurveKind>(r[14]);
    c.smooth = boolAt(r, 15);
    c.ownYScale = boolAt(r, 16);
    // Two axes are read, at offsets that step by 1 for flags, 10 for extended values, 2 for
    // counts, 81 for titles and 3 for label formats.
    for (std::size_t a = 0; a < 2; ++a) {
        CurveAxis& ax = c.axis[a];
        ax.logarithmic = boolAt(r, 17 + a);
        ax.gridLines = boolAt(r, 19 + a);
        ax.minimum = decodeExtended(r + 21 + 10 * a);
        ax.maximum = decodeExtended(r + 41 + 10 * a);
        ax.quantity = i16At(r, 65 + 2 * a);
        ax.majorIntervals = i16At(r, 69 + 2 * a);
        loadText(ax.title, r + 73 + 81 * a);
        ax.labelFormat.Style = static_cast<NumberStyle>(r[239 + 3 * a]);
        ax.labelFormat.Digits = i16At(r, 240 + 3 * a);
        ax.minorTicks = i16At(r, 245 + 2 * a);
    }
    c.firstSourceRow = i16At(r, 61);
    c.lastSourceRow = i16At(r, 63);
    c.number = i16At(r, 237);
    c.line = i16At(r, 253);
    c.symbol = i16At(r, 255);
    c.colour = i16At(r, 257);
    return c;
}

TextItem textFromRecord(const std::uint8_t* r) {
    TextItem t;
    loadText(t.text, r);
    t.box = rectAt(r, 81);
    t.boxAtLastPrint = rectAt(r, 97);
    t.legendOf = i16At(r, 121);
    t.colour = i16At(r, 123);
    t.size = i16At(r, 125);
    t.font = i16At(r, 127);
    t.style = i16At(r, 131);
    t.opaque = boolAt(r, 133);
    t.framed = boolAt(r, 134);
    t.orientation = static_cast<TextOrientation>(r[135]);
    return t;
}

struct SectionFault {
    int number = FileErrReadPastEnd;
    std::string detail;
};

// A count read from the section: not negative, and each counted item of at least itemSize
// bytes must fit in what remains.
bool checkCount(std::int32_t count, std::size_t itemSize, std::size_t remaining, const std::string& what,
                const char* itemName, SectionFault& f) {
    if (count < 0) {
        f = {FileErrOutOfRange, what + " names " + std::to_string(count) + " " + itemName};
        return false;
    }
    // The product is formed in 64 bits, so a huge count cannot wrap. Example: 3 items of at least
    // 100 bytes with 250 bytes left fail, since 300 > 250.
    if (static_cast<std::uint64_t>(count) * itemSize > remaining) {
        f = {FileErrReadPastEnd, what + " names " + std::to_string(count) + " " + itemName + ", but only " +
                                     std::to_string(remaining) + " bytes follow (each takes at least " +
                                     std::to_string(itemSize) + ")"};
        return false;
    }
    return true;
}

bool parseSection(std::span<const std::uint8_t> bytes, std::vector<Plot>& out, SectionFault& f) {
    ByteReader r(bytes);
    const std::int32_t plotCount = r.i32("plot count");
    if (r.failed()) {
        f = {FileErrReadPastEnd, "the plot section is too short to hold its plot count"};
        return false;
    }
    // Each plot needs at least a whole record, so a count the bytes cannot hold is refused before
    // reserve allocates for it.
    if (!checkCount(plotCount, PlotRecordSize, r.remaining(), "the plot section", "plots", f)) return false;
    std::vector<Plot> plots;
    plots.reserve(static_cast<std::size_t>(plotCount));
    for (std::int32_t k = 1; k <= plotCount; ++k) {
        const std::string plotName = "plot " + std::to_string(k);
        const std::uint8_t* rec = r.take(PlotRecordSize, "plot");
        if (!rec) {
            f = {FileErrReadPastEnd, plotName + " ends early"};
            return false;
        }
        Plot p = plotFromRecord(rec);
        // This is the curves flag written by writePlotRecord; when it is 0, no counts or items
        // follow this plot's record.
        if (i32At(rec, 547) != 0) {
            const std::int32_t curveCount = r.i32("curve count");
            if (r.failed()) {
                f = {FileErrReadPastEnd, plotName + " ends before its curve count"};
                return false;
            }
            if (!checkCount(curveCount, CurveRecordSize, r.remaining(), plotName, "curves", f)) return false;
            p.curves.reserve(static_cast<std::size_t>(curveCount));
            for (std::int32_t c = 1; c <= curveCount; ++c) {
                const std::string curveName = "curve " + std::to_string(c) + " of " + plotName;
                const std::uint8_t* crec = r.take(CurveRecordSize, "curve");
                if (!crec) {
                    f = {FileErrReadPastEnd, curveName + " ends early"};
                    return false;
                }
                const std::int16_t n = i16At(crec, 0);
                if (n < 0 || n > MaxCurvePoints) {
                    f = {FileErrOutOfRange, curveName + " names " + std::to_string(n) +
                                                " points (a curve holds 0 to " +
                                                std::to_string(MaxCurvePoints) + ")"};
                    return false;
                }
                // x and y values take 8 bytes each, so n points need 16 n bytes; with this check,
                // the f64 reads that follow stay within the section.
                if (static_cast<std::size_t>(n) * 16 > r.remaining()) {
                    f = {FileErrReadPastEnd, curveName + " names " + std::to_string(n) +
                                                 " points, but only " + std::to_string(r.remaining()) +
                                                 " bytes follow (its values take " + std::to_string(n * 16) +
                                                 ")"};
                    return false;
                }
                Curve curve = curveFromRecord(crec);
                curve.x.resize(static_cast<std::size_t>(n));
                curve.y.resize(static_cast<std::size_t>(n));
                for (double& v : curve.x) v = r.f64("x value");
                for (double& v : curve.y) v = r.f64("y value");
                p.curves.push_back(std::move(curve));
            }
            const std::int32_t textCount = r.i32("text count");
            if (r.failed()) {
                f = {FileErrReadPastEnd, plotName + " ends before its text count"};
                return false;
            }
            if (!checkCount(textCount, TextRecordSize, r.remaining(), plotName, "text items", f))
                return false;
            p.texts.reserve(static_cast<std::size_t>(textCount));
            // checkCount has already found room for textCount records of TextRecordSize bytes each
            // in what remains.
            for (std::int32_t t = 0; t < textCount; ++t)
                p.texts.push_back(textFromRecord(r.take(TextRecordSize, "text")));
        }
        plots.push_back(std::move(p));
    }
    // Bytes left after the last plot make the section damaged rather than being ignored.
    if (r.remaining() != 0) {
        f = {FileErrOutOfRange,
             "the plot section holds " + std::to_string(r.remaining()) + " bytes after its last plot"};
        return false;
    }
    // out is assigned only on success, so a failed parse leaves the caller's vector as it was.
    out = std::move(plots);
    return true;
}

// The message of a plot section that cannot be read, in the words the program opens the case with.
std::string unreadablePlotsMessage(const std::string& path, const std::string& sectionError) {
    return "The plots saved with \"" + path + "\" cannot be read; the case is opened without them. " +
           sectionError;
}

} // namespace

bool readPlotSection(std::span<const std::uint8_t> section, std::vector<Plot>& plots, std::string& error) {
    SectionFault f;
    if (parseSection(section, plots, f)) return true;
    error = "The plot section is damaged: " + f.detail + ".";
    return false;
}

std::string readPlotsToShow(std::span<const std::uint8_t> section, const std::string& path,
                            std::vector<Plot>& plots, std::string* unlabelled) {
    std::string error;
    std::vector<Plot> read;
    if (unlabelled) unlabelled->clear();
    // An unreadable section returns before plots is cleared, leaving the caller's plots unchanged.
    if (!readPlotSection(section, read, error)) return unreadablePlotsMessage(path, error);
    std::string refused, withoutLabels;
    plots.clear();
    for (std::size_t i = 0; i < read.size(); ++i) {
        // Plots are numbered from 1 by their place in the file, with refused plots included, so
        // the numbers follow the saved order.
        const std::string plotName = "\nPlot " + std::to_string(i + 1) + ": ";
        // A plot for which plotDrawingFault gives a text is left out of plots and named in the
        // returned message.
        if (const auto fault = plotDrawingFault(read[i])) {
            refused += plotName + *fault + ".";
            continue;
        }
        std::string axes;
        for (LabelRole role : axesWithoutLabels(read[i]))
            axes += (axes.empty() ? "" : ", ") + std::string(axisName(role));
        if (!axes.empty()) withoutLabels += plotName + axes + ".";
        plots.push_back(std::move(read[i]));
    }
    if (unlabelled && !withoutLabels.empty())
        *unlabelled =
            "Plots saved with \"" + path +
            "\" are shown without the tick labels of an axis whose ticks lie too close together for "
            "labels to tell them apart:" +
            withoutLabels;
    // An empty string means every plot read is shown; the label notice comes back only through
    // unlabelled.
    if (refused.empty()) return {};
    return "Plots saved with \"" + path + "\" are damaged and are not shown; the case is opened " +
           (plots.empty() ? "without them." : "with its other plots.") + refused;
}

bool findPlotSection(std::span<const std::uint8_t> caseFile, std::size_t& offset, std::string& error) {
    // The whole case is parsed into scratch objects only to learn, through the last argument,
    // where the plot section begins.
    auto cs = std::make_unique<CaseData>();
    auto loc = std::make_unique<LocationData>();
    WindowLayout layout;
    return parseCaseFile(caseFile, *cs, *loc, layout, error, &offset);
}

bool isWholeCaseFile(std::span<const std::uint8_t> bytes) {
    std::size_t offset = 0;
    std::string error;
    std::vector<Plot> plots;
    // The size limit is checked first, so an oversized input is refused before any parsing.
    return bytes.size() <= MaxCaseFileSize && findPlotSection(bytes, offset, error) &&
           readPlotSection(bytes.subspan(offset), plots, error);
}

bool readCasePlots(const std::string& path, std::vector<Plot>& plots, std::string& error) {
    // The case reader checks the file (an ordinary file, a case throughout) and words its faults.
    auto st = std::make_unique<AppState>();
    std::vector<std::uint8_t> section;
    if (!readCaseFile(path, *st, error, nullptr, &section)) return false;
    std::string sectionError;
    if (readPlotSection(section, plots, sectionError)) return true;
    // A section that cannot be read fails the whole call, with the same wording readPlotsToShow
    // uses.
    error = unreadablePlotsMessage(path, sectionError);
    return false;
}

} // namespace pvz::plot
