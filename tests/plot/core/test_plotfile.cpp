#include "plot/core/plotfile.h"
#include "plot/core/plotstyle.h"

#include "model/casefile.h"
#include "model/filesafety/bytefields.h"
#include "model/filesafety/ordinaryfile.h"
#include "model/ext80.h"

#include "../../model/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

using namespace pvz;
using namespace pvz::plot;
using pvz::test::TempDir;

namespace {

using Bytes = std::vector<std::uint8_t>;

Curve monthlyCurve(const char* name, int colour, bool ownScale) {
    Curve c;
    for (int m = 1; m <= 12; ++m) {
        c.x.push_back(m);
        c.y.push_back(100.0 * colour + m * 7.5);
    }
    c.axis[AxisX] = CurveAxis{false, false, 1, 12, 11, 0, {FixedDecimal, 0}, 0, PStr<80>::fromUtf8("Month")};
    c.axis[AxisY] = CurveAxis{true, true, 0.5, 2000, 5, 1, {FloatDecimal, 2}, 4, PStr<80>::fromUtf8(name)};
    c.smooth = true;
    c.ownYScale = ownScale;
    c.line = DashedLine;
    c.symbol = 9;
    c.colour = static_cast<std::int16_t>(colour);
    c.firstSourceRow = 1;
    c.lastSourceRow = 12;
    return c;
}

// Two plots: two curves of 12 points and one text item; then a plot without curves.
std::vector<Plot> twoPlots() {
    std::vector<Plot> plots(2);
    Plot& p = plots[0];
    p.title.assignUtf8("Plot 1");
    p.origin = MonthlyPlot;
    p.frame = {110, 60, 620, 410};
    p.borderColour = 5;
    p.thickBorder = true;
    p.majorTickSize = 6;
    p.minorTickSize = 2;
    p.gridLineColour = 14;
    p.labelFont[LabelRoleX] = {2, 13, 1, 4};
    p.curves = {monthlyCurve("Solar energy", 1, false), monthlyCurve("Load", 2, true)};
    p.renumberCurves();
    TextItem t = makeTextItem("Month", TextOrientation::Vertical, 2, 3, 16, 5, 12);
    t.box = {300, 447, 345, 465};
    p.texts = {t};
    p.drawn.extent = {40, 20, 700, 480};
    p.drawn.outputFrame = p.frame;
    p.drawn.resizeHandle = resizeHandleOf(p.frame);
    plots[1].title.assignUtf8("Plot 2");
    plots[1].origin = ParametricStudy;
    return plots;
}

Bytes caseWithPlots(std::span<const std::uint8_t> section) {
    Bytes file;
    std::string error;
    EXPECT_TRUE(readWholeFile(std::string(PVZ_PROGRAM_DIR) + "/Defaults.PVZ", file, error)) << error;
    file.resize(file.size() - 4); // the shipped default case holds no plots
    file.insert(file.end(), section.begin(), section.end());
    return file;
}

std::int32_t i32At(const Bytes& b, std::size_t at) {
    std::int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
std::int16_t i16At(const Bytes& b, std::size_t at) {
    std::int16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}
void putI32(Bytes& b, std::size_t at, std::int32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}
bool zeros(const Bytes& b, std::size_t from, std::size_t n) {
    return std::all_of(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + n),
                       [](std::uint8_t x) { return x == 0; });
}

template <class Write, class Record> Bytes recordBytes(Write write, const Record& r) {
    ByteWriter w;
    write(w, r);
    return w.buffer();
}

} // namespace

TEST(PlotFile, RecordsHaveTheirSizesAndOffsets) {
    const std::vector<Plot> plots = twoPlots();
    const Bytes p = recordBytes(writePlotRecord, plots[0]);
    ASSERT_EQ(p.size(), PlotRecordSize);
    EXPECT_EQ(i32At(p, 24), 110);
    EXPECT_EQ(i32At(p, 28), 620);
    EXPECT_EQ(i32At(p, 32), 410);
    EXPECT_EQ(i32At(p, 36), 60);
    EXPECT_EQ(i32At(p, 40), 40);  // bounding box
    EXPECT_EQ(i32At(p, 70), 610); // resize handle
    EXPECT_EQ(i32At(p, 166), 5);  // border colour
    EXPECT_EQ(p[170], 1);         // thick border
    EXPECT_EQ(i32At(p, 171), 1);  // tick width
    EXPECT_EQ(i32At(p, 175), 6);
    EXPECT_EQ(i32At(p, 179), 2);
    EXPECT_EQ(i32At(p, 187), 110); // the frame on the last output
    EXPECT_EQ(i32At(p, 243), 4);   // X label colour
    EXPECT_EQ(i32At(p, 259), 1);   // X label style
    EXPECT_EQ(i32At(p, 275), 2);   // X label font
    EXPECT_EQ(i32At(p, 271), 1);   // the unused slot keeps its default
    EXPECT_EQ(i32At(p, 526), 13);  // X label size
    EXPECT_EQ(i32At(p, 530), 12);  // left Y label size
    EXPECT_EQ(i32At(p, 339), 14);  // grid line colour
    EXPECT_EQ(i32At(p, 543), MonthlyPlot);
    EXPECT_EQ(i32At(p, 547), 1); // has curves
    EXPECT_EQ(p[555], 6);
    EXPECT_EQ(std::string(p.begin() + 556, p.begin() + 562), "Plot 1");
    // References and handles are zeros, never memory addresses.
    EXPECT_TRUE(zeros(p, 0, 24));
    EXPECT_TRUE(zeros(p, 223, 16));
    EXPECT_TRUE(zeros(p, 538, 4));
    EXPECT_TRUE(zeros(p, 551, 4));
    EXPECT_EQ(i32At(recordBytes(writePlotRecord, plots[1]), 547), 0);

    const Curve& c = plots[0].curves[1];
    const Bytes cr = recordBytes(writeCurveRecord, c);
    ASSERT_EQ(cr.size(), CurveRecordSize);
    EXPECT_EQ(i16At(cr, 0), 12);
    EXPECT_EQ(i32At(cr, 2), 96);
    EXPECT_TRUE(zeros(cr, 6, 8));
    EXPECT_EQ(cr[15], 1); // smooth
    EXPECT_EQ(cr[16], 1); // own Y scale
    EXPECT_EQ(cr[17], 0); // linear X
    EXPECT_EQ(cr[18], 1); // logarithmic Y
    EXPECT_EQ(cr[20], 1); // Y grid lines
    Ext80Bytes min;
    std::copy(cr.begin() + 31, cr.begin() + 41, min.begin());
    EXPECT_EQ(min, encodeExtended(0.5));               // Y minimum
    EXPECT_EQ(decodeExtended(cr.data() + 51), 2000.0); // Y maximum
    EXPECT_EQ(i16At(cr, 61), 1);
    EXPECT_EQ(i16At(cr, 63), 12);
    EXPECT_EQ(i16At(cr, 67), 4);      // Y quantity
    EXPECT_EQ(i16At(cr, 69), 11);     // X intervals
    EXPECT_EQ(cr[73], 5);             // "Month"
    EXPECT_EQ(cr[154], 4);            // "Load"
    EXPECT_EQ(i16At(cr, 237), 2);     // number
    EXPECT_EQ(cr[242], FloatDecimal); // Y format
    EXPECT_EQ(i16At(cr, 243), 2);
    EXPECT_EQ(i16At(cr, 247), 1); // Y minor ticks
    EXPECT_TRUE(zeros(cr, 249, 4));
    EXPECT_EQ(i16At(cr, 253), DashedLine);
    EXPECT_EQ(i16At(cr, 255), 9);
    EXPECT_EQ(i16At(cr, 257), 2);

    const Bytes tr = recordBytes(writeTextRecord, plots[0].texts[0]);
    ASSERT_EQ(tr.size(), TextRecordSize);
    EXPECT_EQ(tr[0], 5);
    EXPECT_EQ(i32At(tr, 81), 300);
    EXPECT_EQ(i32At(tr, 93), 465);
    EXPECT_EQ(i32At(tr, 97), 200); // the screen box at the last printing: the creation default
    EXPECT_EQ(i32At(tr, 105), TextItem::CentreMark);
    EXPECT_TRUE(zeros(tr, 113, 8));
    EXPECT_EQ(i16At(tr, 121), 2);
    EXPECT_EQ(i16At(tr, 123), 12);
    EXPECT_EQ(i16At(tr, 125), 16);
    EXPECT_EQ(i16At(tr, 127), 3);
    EXPECT_EQ(i16At(tr, 131), 5);
    EXPECT_EQ(tr[133], 1); // opaque
    EXPECT_EQ(tr[134], 0); // framed
    EXPECT_EQ(tr[135], 1); // vertical
    EXPECT_TRUE(zeros(tr, 136, 12));
}

TEST(PlotFile, SectionOfATwoPlotCaseAndItsRoundTrip) {
    const std::vector<Plot> plots = twoPlots();
    const Bytes section = serializePlotSection(plots);
    EXPECT_EQ(section.size(), 2954u);
    EXPECT_EQ(section.size(), 4 + (941 + 4 + 2 * (264 + 96 + 96) + 4 + 148) + 941u);
    EXPECT_EQ(serializePlotSection({}), Bytes(4, 0));

    std::vector<Plot> read;
    std::string error;
    ASSERT_TRUE(readPlotSection(section, read, error)) << error;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(serializePlotSection(read), section);
    EXPECT_EQ(read[0].curves[1].y, plots[0].curves[1].y);
    EXPECT_EQ(read[0].curves[1].axis[AxisY].title.utf8(), "Load");
    EXPECT_EQ(read[0].texts[0].text.utf8(), "Month");
    EXPECT_EQ(read[0].frame, plots[0].frame);
    EXPECT_TRUE(read[1].curves.empty());
    EXPECT_EQ(read[1].title.utf8(), "Plot 2");
}

// A damaged file's escape or line feed would break a tab caption or a line of a plot: control
// characters in the texts read show as blanks, the other characters as they were.
TEST(PlotFile, ControlCharactersInTextsReadAsBlanks) {
    std::vector<Plot> plots = twoPlots();
    plots[0].title.assignBytes("Roof\x1b[2J\nSouth\x7f\xe9");
    plots[0].curves[0].axis[AxisY].title.assignBytes("Sol\tar\r");
    plots[0].texts[0].text.assignBytes("\x01Month\x1f");
    std::vector<Plot> read;
    std::string error;
    ASSERT_TRUE(readPlotSection(serializePlotSection(plots), read, error)) << error;
    EXPECT_EQ(read[0].title.bytes(), "Roof [2J South \xe9");
    EXPECT_EQ(read[0].curves[0].axis[AxisY].title.bytes(), "Sol ar ");
    EXPECT_EQ(read[0].texts[0].text.bytes(), " Month ");
}

// A title that its last drawing moved clear of the tick labels is saved where it stood before
// (the next drawing moves it again): below a frame at the edge of the plot area it stays a place
// that a file may hold, and the saved plot reads back as a plot that can be drawn.
TEST(PlotFile, TitlesAreSavedWhereTheyStoodBeforeMovingClearOfTheLabels) {
    std::vector<Plot> plots = twoPlots();
    plots[0].frame = {3400, 3600, 4000, 3960};
    TextItem& title = plots[0].texts[0];
    title.box = {3680, 4008, 3760, 4026}; // drawn 30 pixels lower than it was placed
    title.clearance = {0, 30};
    std::vector<Plot> read;
    std::string error;
    ASSERT_TRUE(readPlotSection(serializePlotSection(plots), read, error)) << error;
    EXPECT_EQ(read[0].texts[0].box, (PlotRect{3680, 3978, 3760, 3996}));
    EXPECT_EQ(plotDrawingFault(read[0]), std::nullopt);
}

TEST(PlotFile, CaseFilesCarryTheSectionAndReadBackUnchanged) {
    Bytes plain;
    std::string error;
    ASSERT_TRUE(readWholeFile(std::string(PVZ_PROGRAM_DIR) + "/Defaults.PVZ", plain, error)) << error;
    ASSERT_EQ(plain.size(), 6874u);
    auto st = std::make_unique<AppState>();
    WindowLayout layout;
    ASSERT_TRUE(parseCaseFile(plain, st->cs, st->loc, layout, error)) << error;
    EXPECT_EQ(buildCaseFile(st->cs, st->loc, layout), plain); // without plots: as before

    const Bytes section = serializePlotSection(twoPlots());
    const Bytes withPlots = buildCaseFile(st->cs, st->loc, layout, section);
    EXPECT_EQ(withPlots, caseWithPlots(section));
    auto st2 = std::make_unique<AppState>();
    WindowLayout layout2;
    ASSERT_TRUE(parseCaseFile(withPlots, st2->cs, st2->loc, layout2, error)) << error;
    EXPECT_EQ(buildCaseFile(st2->cs, st2->loc, layout2), plain); // the reader skips the section
    std::size_t offset = 0;
    ASSERT_TRUE(findPlotSection(withPlots, offset, error)) << error;
    EXPECT_EQ(offset, 6870u);

    TempDir dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(saveCaseFile(dir.file("plots.PVZ"), *st2, layout2, error, section)) << error;
    std::vector<Plot> read;
    ASSERT_TRUE(readCasePlots(dir.file("plots.PVZ"), read, error)) << error;
    EXPECT_EQ(serializePlotSection(read), section);
    ASSERT_TRUE(readCasePlots(std::string(PVZ_PROGRAM_DIR) + "/Defaults.PVZ", read, error)) << error;
    EXPECT_TRUE(read.empty());
}

TEST(PlotFile, AnyNonZeroCurveListFieldMeansCurvesFollow) {
    Bytes section = serializePlotSection(twoPlots());
    putI32(section, 4 + 547, 0x0812F3A0); // an address, as older versions wrote it
    std::vector<Plot> read;
    std::string error;
    ASSERT_TRUE(readPlotSection(section, read, error)) << error;
    EXPECT_EQ(read[0].curves.size(), 2u);
    EXPECT_EQ(read[0].texts.size(), 1u);
}

TEST(PlotFile, MalformedSectionsAreRefusedWithAMessage) {
    const Bytes good = serializePlotSection(twoPlots());
    const std::size_t curveCount = 4 + 941, curve1 = curveCount + 4, textCount = curve1 + 2 * (264 + 192);
    auto with = [&](std::size_t at, std::int32_t v, int width = 4) {
        Bytes b = good;
        if (width == 4)
            putI32(b, at, v);
        else
            std::memcpy(b.data() + at, &v, 2);
        return b;
    };
    Bytes trailing = good;
    trailing.push_back(0);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"negative plot count", with(0, -1), "names -1 plots"},
        {"more plots than bytes", with(0, 4), "names 4 plots, but only 2950 bytes follow"},
        {"more plots than follow", with(0, 3), "plot 3 ends early"},
        {"huge plot count", with(0, 0x7FFFFFFF), "names 2147483647 plots"},
        {"negative curve count", with(curveCount, -2), "plot 1 names -2 curves"},
        {"more curves than bytes", with(curveCount, 9), "plot 1 names 9 curves"},
        {"negative point count", with(curve1, -1, 2), "curve 1 of plot 1 names -1 points"},
        {"too many points", with(curve1, 10001, 2), "names 10001 points (a curve holds 0 to 10000)"},
        {"points beyond the end", with(curve1, 2000, 2), "names 2000 points, but only"},
        {"negative text count", with(textCount, -1), "plot 1 names -1 text items"},
        {"more texts than bytes", with(textCount, 8), "plot 1 names 8 text items"},
        {"texts that take the next plot's bytes", with(textCount, 2), "plot 2 ends early"},
        {"a byte after the last plot", trailing, "holds 1 bytes after its last plot"},
    };
    for (const auto& c : cases) {
        std::vector<Plot> plots(1);
        std::string error;
        EXPECT_FALSE(readPlotSection(c.bytes, plots, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.rfind("The plot section is damaged: ", 0), 0u) << error;
        EXPECT_EQ(plots.size(), 1u) << c.what; // left as it was
    }
    // Every truncation is refused.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::vector<Plot> plots;
        std::string error;
        EXPECT_FALSE(readPlotSection(std::span(good).first(n), plots, error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
}

TEST(PlotFile, DamagedCaseFilesAreNamedInTheMessage) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    Bytes file = caseWithPlots(serializePlotSection(twoPlots()));
    file.resize(file.size() - 10);
    std::ofstream(dir.file("cut.PVZ"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    std::vector<Plot> plots;
    std::string error;
    EXPECT_FALSE(readCasePlots(dir.file("cut.PVZ"), plots, error));
    // In the words the program opens such a case with.
    const std::string said =
        "The plots saved with \"" + dir.file("cut.PVZ") +
        "\" cannot be read; the case is opened without them. The plot section is damaged: ";
    EXPECT_EQ(error.rfind(said, 0), 0u) << error;
    std::size_t offset = 0;
    std::string caseError;
    ASSERT_TRUE(findPlotSection(file, offset, caseError)) << caseError;
    std::vector<Plot> shown;
    EXPECT_EQ(readPlotsToShow(std::span(file).subspan(offset), dir.file("cut.PVZ"), shown), error);

    EXPECT_FALSE(readCasePlots(dir.file("missing.PVZ"), plots, error));
    EXPECT_NE(error.find("missing.PVZ"), std::string::npos) << error;
    dir.write("short.PVZ", "5.80");
    EXPECT_FALSE(readCasePlots(dir.file("short.PVZ"), plots, error));
    EXPECT_NE(error.find("short.PVZ"), std::string::npos) << error;
}

TEST(PlotFile, ACurveKeepsAtMostTheColumnCapacity) {
    Curve c;
    c.x.assign(MaxCurvePoints + 5, 1.0);
    c.y.assign(MaxCurvePoints + 3, 2.0);
    EXPECT_EQ(c.pointCount(), MaxCurvePoints);
    c.y.resize(7);
    EXPECT_EQ(c.pointCount(), 7);
    const Bytes r = recordBytes(writeCurveRecord, c);
    EXPECT_EQ(i16At(r, 0), 7);
    EXPECT_EQ(i32At(r, 2), 56);
}
