/*
 * Tests the load file and the load window's entries. The load file holds a 13-row table, an All
 * row and twelve months, with 24 hourly values in each row, and is written as text and read back.
 * The slurp and spit helpers move whole files as raw bytes. The LoadFileTest fixture gives each
 * test its own scratch folder and deletes it afterwards. The checks cover the 23-character value
 * format, the line layout, an exact round trip, lenient parsing, errors that name their line, and
 * failed reads or writes that leave the table and the file as they were. The last tests cover
 * typed hour entries and clipboard pastes, with their refusal messages.
 */
#include "model/loadfile.h"

#include "model/filesafety/ordinaryfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace pvz;

namespace {

// Reads in binary mode, so the CR LF pairs of a written file reach the byte-for-byte comparisons
// unchanged.
std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Writes in binary mode, so a test's text lands on disk with no line-end translation.
void spit(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// A table with a different, awkward value in every hour.
LoadTable sampleLoad() {
    // Rows k run from 0 (the All row) to 12, and columns h from 0 to 24. Only columns 1 to 24 are
    // written to the file.
    LoadTable t{};
    for (std::size_t k = 0; k < 13; ++k) {
        // Each row gets its own marker in column 0, so a test can tell whether a read touched that
        // column.
        t[k][0] = 1000.0 + static_cast<double>(k); // column 0 is never in the file
        // The hour formula gives every cell a different value with many digits. For example, k = 0
        // and h = 1 gives 37.123456789 / 7 ≈ 5.30335. Hour 5 has 900 subtracted, so some cells are
        // negative: k = 0, h = 5 gives 185.617283945 / 7 − 900 ≈ −873.48325.
        for (std::size_t h = 1; h <= 24; ++h)
            t[k][h] = (static_cast<double>(k * 24 + h) * 37.123456789) / 7.0 - (h == 5 ? 900.0 : 0.0);
    }
    // A few hand-picked cells: 0.1 has no exact binary form, 1e-12 is tiny, 123456789012345 uses
    // all 15 written significant digits, and 0 is exact.
    t[3][7] = 0.1;
    t[4][8] = 1e-12;
    t[5][9] = 123456789012345.0;
    t[6][10] = 0;
    return t;
}

class LoadFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Adding the process id and the test name keeps concurrent runs and separate tests out of
        // each other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("pvz-loadfile-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    // Deletes the folder and everything the test wrote there, including nested folders.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

} // namespace

// Each value takes 23 characters: a sign place (a blank when not negative), one digit, a point, 14
// decimals, E, an exponent sign and four exponent digits. Negative zero prints with a blank sign.
// 2/3 is rounded at the 15th significant digit. 999.9999999999999 rounds up into the next power of
// ten and gets exponent +0003.
TEST(LoadFileFormat, ValueIsTwentyThreeCharacters) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {1500, " 1.50000000000000E+0003"},
        {0, " 0.00000000000000E+0000"},
        {-0.0, " 0.00000000000000E+0000"},
        {-1500, "-1.50000000000000E+0003"},
        {1, " 1.00000000000000E+0000"},
        {0.25, " 2.50000000000000E-0001"},
        {123.456, " 1.23456000000000E+0002"},
        {1.0 / 3.0, " 3.33333333333333E-0001"},
        {2.0 / 3.0, " 6.66666666666667E-0001"}, // rounded, not cut
        {999.9999999999999, " 1.00000000000000E+0003"},
        {1e-300, " 1.00000000000000E-0300"},
        {1.5e300, " 1.50000000000000E+0300"},
    };
    for (const auto& c : cases) {
        const std::string s = formatLoadValue(c.v);
        EXPECT_EQ(s, c.text) << c.v;
        EXPECT_EQ(s.size(), 23u) << c.v;
    }
}

TEST(LoadFileFormat, FileLayout) {
    LoadTable t{};
    t[0][1] = 1500;
    t[12][24] = -2;
    const std::string text = loadFileText(t);
    std::vector<std::string> lines;
    std::size_t p = 0;
    // Splits the text at each CR LF. After the loop, p equals the text size only if the text ends
    // with CR LF.
    for (std::size_t q; (q = text.find("\r\n", p)) != std::string::npos; p = q + 2)
        lines.push_back(text.substr(p, q - p));
    ASSERT_EQ(p, text.size()) << "the last line ends with CR LF";
    ASSERT_EQ(lines.size(), 13u);
    const char* labels[] = {"All", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (std::size_t k = 0; k < 13; ++k) {
        EXPECT_EQ(lines[k].substr(0, 4), std::string(labels[k]) + "\t");
        // Each of the 24 values is one TAB plus 23 characters, which is 24 characters. A line is
        // therefore its label plus 576 characters, with nothing after the last value.
        EXPECT_EQ(lines[k].size(), std::string(labels[k]).size() + 24 * 24)
            << "24 TAB-led values, none after";
        EXPECT_EQ(lines[k].find('\n'), std::string::npos);
    }
    // The first value starts at offset 4, right after the three-letter label and its TAB.
    EXPECT_EQ(lines[0].substr(4, 23), " 1.50000000000000E+0003");
    EXPECT_EQ(lines[12].substr(lines[12].size() - 23), "-2.00000000000000E+0000");
}

TEST_F(LoadFileTest, WriteReadRoundTripIsExact) {
    const LoadTable t = sampleLoad();
    std::string error;
    const std::string a = path("a.ELD"), b = path("b.ELD");
    ASSERT_TRUE(saveLoadFile(t, a, error)) << error;

    LoadTable r{};
    // Column 0 is preset to −7, so the checks below show that reading leaves column 0 alone.
    for (auto& row : r) row[0] = -7; // column 0 is kept
    bool changed = false;
    // The optional changed flag reports whether the read altered any value of the table.
    ASSERT_TRUE(readLoadFile(r, a, error, &changed)) << error;
    EXPECT_TRUE(changed);
    for (std::size_t k = 0; k < 13; ++k) {
        EXPECT_EQ(r[k][0], -7);
        for (std::size_t h = 1; h <= 24; ++h) {
            // 15 significant digits are written
            EXPECT_NEAR(r[k][h], t[k][h], std::fabs(t[k][h]) * 1e-14) << k << "," << h;
            // Equal formatted text shows that the read value writes back to exactly what was
            // written.
            EXPECT_EQ(formatLoadValue(r[k][h]), formatLoadValue(t[k][h]));
        }
    }
    // Written again, the file is byte for byte the same.
    ASSERT_TRUE(saveLoadFile(r, b, error)) << error;
    EXPECT_EQ(slurp(a), slurp(b));

    // Reading the same file again changes nothing.
    ASSERT_TRUE(readLoadFile(r, b, error, &changed)) << error;
    // r already holds what b contains, so reading b again alters nothing and changed stays false.
    EXPECT_FALSE(changed);
}

TEST(LoadFileParse, TolerantSyntax) {
    // Every variant holds the same table: All row = 1..24, month m = 100*m + hour.
    auto values = [](int k, const char* sep) {
        std::string s;
        for (int h = 1; h <= 24; ++h) {
            if (h > 1) s += sep;
            s += std::to_string(k == 0 ? h : 100 * k + h);
        }
        return s;
    };
    // Every row is its label, the label separator, the 24 values and a line end. MonthNames is
    // indexed from 1 for January.
    auto build = [&](const char* labelSep, const char* sep, const char* eol) {
        std::string s;
        for (int k = 0; k <= 12; ++k)
            s += std::string(k == 0 ? "All" : MonthNames[k]) + labelSep + values(k, sep) + eol;
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"tabs, CR LF", build("\t", "\t", "\r\n")},
        {"blanks, LF", build(" ", " ", "\n")},
        {"label ended by a comma", build(",", "  ", "\r\n")},
        {"mixed white space", build("\t", " \t  ", "\r\n")},
        {"values across lines", build("\t", "\r\n", "\r\n")},
        {"any label",
         [&] {
             std::string s;
             for (int k = 0; k <= 12; ++k) s += "Row" + std::to_string(k) + "\t" + values(k, "\t") + "\n";
             return s;
         }()},
        {"no final line end, text after row 13", build("\t", "\t", "\r\n") + "trailing words 1 2 3"},
        {"blank lines before rows", "\r\n" + build("\t", "\t", "\r\n\r\n")},
        {"extra values at a line's end are skipped",
         [&] {
             std::string s;
             for (int k = 0; k <= 12; ++k) s += std::string("X\t") + values(k, "\t") + "\t999 abc\r\n";
             return s;
         }()},
    };
    for (const auto& c : cases) {
        LoadTable t{};
        LoadFileError err;
        // On failure, parseLoadFileText fills err.line and err.message, and the assertion prints
        // both.
        ASSERT_TRUE(parseLoadFileText(c.text, t, err))
            << c.name << ": line " << err.line << ": " << err.message;
        for (int k = 0; k <= 12; ++k)
            for (int h = 1; h <= 24; ++h)
                EXPECT_EQ(t[k][h], k == 0 ? h : 100 * k + h) << c.name << " " << k << "," << h;
    }
}

TEST(LoadFileParse, NumberNotations) {
    struct Case {
        const char* token;
        bool ok;
        double value;
    } cases[] = {
        {"1500", true, 1500}, {"+1.5E3", true, 1500}, {"1.5e+003", true, 1500}, {"-2.25", true, -2.25},
        {".5", true, 0.5},    {"5.", true, 5},        {"1E-0002", true, 0.01},  {"12a", false, 0},
        {"1,5", false, 0},    {"INF", false, 0},      {"1e400", false, 0},      {"e5", false, 0},
        {"1e", false, 0},     {"--1", false, 0},      {".", false, 0},          {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        // Builds the full file around the token: the token and 23 zeros for the All row, then 24
        // zeros for each month, with CR LF line ends.
        std::string text = "All\t" + std::string(c.token);
        for (int i = 0; i < 23; ++i) text += "\t0";
        text += "\r\n";
        for (int k = 1; k <= 12; ++k) {
            text += MonthNames[k];
            for (int i = 0; i < 24; ++i) text += "\t0";
            text += "\r\n";
        }
        LoadTable t{};
        LoadFileError err;
        EXPECT_EQ(parseLoadFileText(text, t, err), c.ok) << c.token;
        if (c.ok)
            EXPECT_EQ(t[0][1], c.value) << c.token;
        else {
            EXPECT_EQ(err.line, 1) << c.token;
            EXPECT_NE(err.message.find(std::string("\"") + c.token + "\""), std::string::npos) << err.message;
        }
    }
}

TEST(LoadFileParse, BadFilesNameTheLine) {
    const std::string good = loadFileText(sampleLoad());
    // Returns the byte offset where the 1-based line number starts, by stepping past one LF per
    // earlier line.
    auto lineStart = [&](int line) {
        std::size_t p = 0;
        for (int i = 1; i < line; ++i) p = good.find('\n', p) + 1;
        return p;
    };
    // the good file with value `value` (1..24) of line `line` replaced by token
    auto withValue = [&](int line, int value, const std::string& token) {
        std::string s = good;
        s.replace(s.find('\t', lineStart(line)) + 1 + 24 * static_cast<std::size_t>(value - 1), 23, token);
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
        int line;
        std::string needle;
    } cases[] = {
        {"empty file", "", 1, "\"All\" row"},
        {"twelve rows", good.substr(0, lineStart(13)), 13, "\"Dec\" row"},
        {"short row takes next label",
         [&] {
             std::string s = good;
             const std::size_t p = lineStart(4); // the Mar row
             const std::size_t end = s.find("\r\n", p);
             const std::size_t lastTab = s.rfind('\t', end);
             return s.erase(lastTab, end - lastTab);
         }(),
         5, "\"Apr\" is not a number (value 24 of the \"Mar\" row, hour 23 - 24)"},
        {"commas only",
         [&] {
             // The label is ended by a comma and the values are joined only by commas, so the
             // first value token is not a number.
             std::string s = "All,";
             for (int i = 0; i < 24; ++i) s += i ? ",1" : "1";
             return s + "\r\n" + good.substr(lineStart(2));
         }(),
         1, "is not a number (value 1 of the \"All\" row, hour 0 - 1)"},
        {"file ends inside a row", good.substr(0, lineStart(13) + 27), 13, "holds 1 of its 24 values"},
        // cut inside the last value: its first digit, its fraction, its exponent
        {"cut after a digit", good.substr(0, good.size() - 23), 13,
         "the file ends inside the number \"" + good.substr(good.size() - 24, 1) +
             "\" (value 24 of the \"Dec\" row, hour 23 - 24)"},
        {"cut in the fraction", good.substr(0, good.size() - 14), 13, "ends inside the number"},
        {"cut in the exponent", good.substr(0, good.size() - 3), 13, "ends inside the number"},
        {"letter after digits", withValue(7, 1, "12a"), 7,
         "\"12a\" is not a number (value 1 of the \"Jun\" row, hour 0 - 1)"},
        // the file is Windows-1252: the token is shown as the user wrote it
        {"Windows-1252 letter after digits", withValue(3, 1, "12\xE9\x80"), 3,
         "\"12\u00E9\u20AC\" is not a number (value 1 of the \"Feb\" row, hour 0 - 1)"},
        {"infinite value", withValue(4, 1, "1E99999"), 4,
         "\"1E99999\" is not finite (value 1 of the \"Mar\" row, hour 0 - 1)"},
        {"value beyond a double", withValue(4, 2, "-2E308"), 4,
         "\"-2E308\" is not finite (value 2 of the \"Mar\" row, hour 1 - 2)"},
        {"infinity written out", withValue(4, 3, "-INF"), 4,
         "\"-INF\" is not finite (value 3 of the \"Mar\" row, hour 2 - 3)"},
        {"value that a double holds only as 0", withValue(4, 3, "1E-400"), 4,
         "\"1E-400\" is too close to 0 to be held (it would read as 0) (value 3 of the \"Mar\" row, hour 2 - "
         "3)"},
        {"value too small for any real", withValue(5, 4, "1E-5000"), 5,
         "\"1E-5000\" is too close to 0 to be held (it would read as 0) (value 4 of the \"Apr\" row, hour 3 "
         "- "
         "4)"},
        {"negative value too small for any real", withValue(5, 5, "-1E-99999"), 5,
         "\"-1E-99999\" is too close to 0 to be held (it would read as 0) (value 5 of the \"Apr\" row"},
        // a character that shows nothing is quoted so that it shows
        {"soft hyphen after digits", withValue(6, 1, "12\xAD"), 6,
         "\"12<U+00AD>\" is not a number (value 1 of the \"May\" row, hour 0 - 1)"},
        {"not a number written out", [&] { return "All NaN" + good.substr(good.find('\n')); }(), 1,
         "\"NaN\" is not a number (value 1 of the \"All\" row, hour 0 - 1)"},
        {"over-long token", withValue(2, 1, std::string(70, '1')), 2, "more than 64 characters"},
    };
    // the whole file without its last line end is whole; so is a typed file ending in a short number
    LoadTable t{};
    LoadFileError err;
    // The written file minus only its final CR LF must still parse.
    EXPECT_TRUE(parseLoadFileText(good.substr(0, good.size() - 2), t, err)) << err.message;
    std::string typed;
    // A hand-typed file: blank-separated values, any label after the All row, LF only between
    // rows, and a one-character final number with no line end. Unlike the cut files above, this
    // one parses.
    for (int row = 0; row < 13; ++row) {
        typed += row ? "\nM" : "All";
        for (int h = 1; h <= 24; ++h) typed += " 5";
    }
    ASSERT_TRUE(parseLoadFileText(typed, t, err)) << err.message;
    EXPECT_EQ(t[12][24], 5);
    for (const auto& c : cases) {
        LoadTable t{};
        LoadFileError err;
        EXPECT_FALSE(parseLoadFileText(c.text, t, err)) << c.name;
        EXPECT_EQ(err.line, c.line) << c.name << ": " << err.message;
        EXPECT_NE(err.message.find(c.needle), std::string::npos) << c.name << ": " << err.message;
    }
}

TEST_F(LoadFileTest, BadFileLeavesLoadUnchanged) {
    const LoadTable before = sampleLoad();
    std::string text = loadFileText(LoadTable{});
    text.replace(text.find("Jul\t") + 4, 23, "junk");
    // The file name contains blanks, so the error message must quote the path whole.
    const std::string p = path("bad file with blanks.ELD");
    spit(p, text);

    LoadTable load = before;
    std::string error;
    // changed is preset to true, so the check below shows that a failed read resets it.
    bool changed = true;
    EXPECT_FALSE(readLoadFile(load, p, error, &changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(load, before) << "rows before the faulty one are not taken either";
    // Checks that the message starts with this prefix (rfind at position 0), then the quoted path
    // and the line number.
    EXPECT_EQ(error.rfind("Unexpected file I/O error #106 reading \"" + p + "\": line 8:", 0), 0u) << error;
    EXPECT_NE(error.find("\"junk\""), std::string::npos) << error;

    // A missing file fails at opening and gives a different prefix. The table stays as it was here
    // too.
    EXPECT_FALSE(readLoadFile(load, path("missing.ELD"), error));
    EXPECT_EQ(error.rfind("Unexpected file I/O error #2 opening \"" + path("missing.ELD") + "\"", 0), 0u)
        << error;
    EXPECT_EQ(load, before);
}

TEST_F(LoadFileTest, LongPathsAreKeptWhole) {
    // A path of more than 255 characters reaches the file itself.
    std::filesystem::path deep = dir;
    // Six nested folder names of 50 letters each, added to the temporary folder, push the path
    // past 300 characters.
    for (int i = 0; i < 6; ++i) deep /= std::string(50, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    const std::string p = (deep / "load.ELD").string();
    ASSERT_GT(p.size(), 300u);

    const LoadTable t = sampleLoad();
    std::string error;
    ASSERT_TRUE(saveLoadFile(t, p, error)) << error;
    EXPECT_TRUE(std::filesystem::exists(p));
    LoadTable r{};
    ASSERT_TRUE(readLoadFile(r, p, error)) << error;
    // The tables are compared through their written text, which is the precision the file keeps.
    EXPECT_EQ(loadFileText(r), loadFileText(t));
}

TEST_F(LoadFileTest, WriteFailuresAreReported) {
    LoadTable t = sampleLoad();
    std::string error;
    // Saving into a folder that does not exist fails, and the error names the path.
    EXPECT_FALSE(saveLoadFile(t, path("no such folder/x.ELD"), error));
    EXPECT_NE(error.find("no such folder/x.ELD"), std::string::npos) << error;

    // A value the reader could not take back is not written.
    const std::string p = path("nan.ELD");
    // The file already holds "old" so the test can check afterwards that a refused save did not
    // overwrite it.
    spit(p, "old");
    t[2][3] = std::nan("");
    EXPECT_FALSE(saveLoadFile(t, p, error));
    // Row 2 is Feb and column 3 is reported as "hour 2 - 3". The message names both.
    EXPECT_NE(error.find("hour 2 - 3 of the \"Feb\" row"), std::string::npos) << error;
    EXPECT_EQ(slurp(p), "old");
}

// ---- Entries of the load window's hour fields ------------------------------------------------

// Every refused entry says why in words, naming the month (or all months) and the hour.
TEST(LoadEntry, RefusalsSayWhy) {
    const std::string hint = " Type the load in watts as one number, such as 250 or 2.5E2.";
    const std::string longWord(10000, 'x');
    struct Case {
        std::string text;
        int row, hour;
        std::string why;
    } cases[] = {
        {"12a", 1, 6, "Jan, hour 5 - 6: \"12a\" is not a number."},
        {"12 ", 12, 24, "Dec, hour 23 - 24: \"12 \" has a blank after the number."},
        {"12\u00A0", 12, 24, "Dec, hour 23 - 24: \"12 \" has a blank after the number."},
        {"1,5", 0, 1,
         "All months, hour 0 - 1: \"1,5\" is not a number: the decimals follow a point, not a comma (and "
         "values are separated by TABs, line ends or blanks)."},
        {"11,12,13", 2, 1,
         "Feb, hour 0 - 1: \"11,12,13\" holds 3 numbers separated by commas, and an hour takes one: values "
         "are separated by TABs, line ends or blanks (a column or a row of values pasted into a field fills "
         "that hour and the ones after it), and decimals follow a point."},
        {"11,", 2, 1,
         "Feb, hour 0 - 1: \"11,\" is a number followed by a comma: values are separated by TABs, line ends "
         "or blanks, not by commas."},
        {"", 3, 2, "Mar, hour 1 - 2: the field is empty."},
        {"   ", 3, 2, "Mar, hour 1 - 2: the field is empty."},
        {"1e400", 7, 13, "Jul, hour 12 - 13: \"1e400\" is too large a number."},
        {"1e-400", 7, 13,
         "Jul, hour 12 - 13: \"1e-400\" is too close to 0 to be held: it would be kept as 0. Type 0, or a "
         "load of at least 1E-300."},
        // too small for any real: refused as 1e-400 is, not kept as 0
        {"1e-5000", 7, 13,
         "Jul, hour 12 - 13: \"1e-5000\" is too close to 0 to be held: it would be kept as 0. Type 0, or a "
         "load of at least 1E-300."},
        {"1e-99999", 7, 13,
         "Jul, hour 12 - 13: \"1e-99999\" is too close to 0 to be held: it would be kept as 0. Type 0, or a "
         "load of at least 1E-300."},
        {"-1e-5000", 7, 13,
         "Jul, hour 12 - 13: \"-1e-5000\" is too close to 0 to be held: it would be kept as 0. Type 0, or a "
         "load of at least 1E-300."},
        // characters that show nothing (a zero-width space copied from a web page) show in the quote
        {"11\u200B12", 1, 1, "Jan, hour 0 - 1: \"11<U+200B>12\" is not a number."},
        {"\u202E12", 1, 1, "Jan, hour 0 - 1: \"<U+202E>12\" is not a number."},
        {"-50", 2, 4, "Feb, hour 3 - 4: \"-50\" is negative: a load is 0 W or more."},
        {"-1e-300", 2, 4, "Feb, hour 3 - 4: \"-1e-300\" is negative: a load is 0 W or more."},
        {"100 200 300", 1, 1,
         "Jan, hour 0 - 1: \"100 200 300\" holds 3 numbers, and an hour takes one (a column or a row of "
         "values pasted into a field fills that hour and the ones after it)."},
        {"100\u3000200", 1, 1,
         "Jan, hour 0 - 1: \"100 200\" holds 2 numbers, and an hour takes one (a column or a row of "
         "values pasted into a field fills that hour and the ones after it)."},
        {"100 abc", 1, 1, "Jan, hour 0 - 1: \"100 abc\" is not a number."},
        // of a long text only its head is quoted
        {longWord, 1, 1,
         "Jan, hour 0 - 1: \"xxxxxxxxxxxxxxxxxxxxxxxx...\" (10000 characters) is not a number: a number "
         "takes "
         "at most 64 characters."},
    };
    for (const Case& c : cases) {
        double watts = -1;
        std::string error;
        EXPECT_FALSE(readLoadEntry(c.text, c.row, c.hour, watts, error)) << c.text;
        EXPECT_EQ(error, c.why + hint);
        // On refusal, watts keeps its earlier value of −1.
        EXPECT_EQ(watts, -1); // nothing read
    }
    double watts = 0;
    std::string error;
    // Leading blanks, including a no-break space, are accepted. "-0" is taken as zero, while
    // "-1e-300" in the cases above is refused as negative.
    for (const std::string text : {"  2.5e2", "\u00A0250", "-0"}) {
        EXPECT_TRUE(readLoadEntry(text, 1, 1, watts, error)) << text << ": " << error;
        EXPECT_EQ(watts, text == "-0" ? 0.0 : 250.0);
    }
}

namespace {

// Lets a case list write empty cells as std::nullopt inside a brace list of hours.
std::vector<std::optional<double>> hours(std::initializer_list<std::optional<double>> v) {
    return v;
}

} // namespace

// A column or a row of cells pasted into an hour: its values for that hour and the ones after
// it, or nothing with the reason.
TEST(LoadEntry, PastedValues) {
    std::string column;
    for (int h = 1; h <= 24; ++h) column += std::to_string(100 + h) + "\r\n";
    // readLoadPaste returns either the values for the starting hour and the hours after it, or an
    // error and no values. Twenty-four values starting at hour 1 fill the day exactly.
    LoadPaste p = readLoadPaste(column, 1, 1);
    EXPECT_TRUE(p.error.empty()) << p.error;
    ASSERT_EQ(p.values.size(), 24u);
    EXPECT_EQ(p.values.front(), 101.0);
    EXPECT_EQ(p.values.back(), 124.0);

    // Starting at hour 2 leaves 23 hours for 24 values, so nothing is taken.
    p = readLoadPaste(column, 1, 2);
    EXPECT_TRUE(p.values.empty());
    EXPECT_EQ(p.error, "The clipboard holds 24 values, but from Jan, hour 1 - 2 to the end of the day there "
                       "are 23 hours. Nothing was pasted.");
    // The trailing line end does not add a third cell. Two values still do not fit the single hour
    // left after hour 24.
    p = readLoadPaste("1\n2\n", 0, 24);
    EXPECT_EQ(p.error,
              "The clipboard holds 2 values, but from All months, hour 23 - 24 to the end of the day "
              "there is 1 hour. Nothing was pasted.");
    // The empty cell between the values keeps its own hour, so 3 hours are needed and only hours
    // 23 and 24 remain.
    p = readLoadPaste("1\n\n2\n", 0, 23);
    EXPECT_EQ(p.error,
              "The clipboard holds 2 values and 1 empty cell between them (3 hours in all), but from All "
              "months, hour 22 - 23 to the end of the day there are 2 hours. Nothing was pasted.");

    // The error names the hour of the faulty value. Starting at Apr, hour 1, the 3rd value falls
    // on hour 3, which is reported as "hour 2 - 3".
    p = readLoadPaste("100\n200\n3,5\n400\n", 4, 1);
    EXPECT_TRUE(p.values.empty());
    EXPECT_EQ(p.error,
              "Apr, hour 2 - 3 (pasted value 3 of 4): \"3,5\" is not a number: the decimals follow a "
              "point, not a comma (and values are separated by TABs, line ends or blanks). Nothing was "
              "pasted.");
    // a value too small for any real stops the paste; no hour becomes 0
    p = readLoadPaste("11\n1e-5000\n13", 3, 1);
    EXPECT_TRUE(p.values.empty());
    EXPECT_EQ(p.error, "Mar, hour 1 - 2 (pasted value 2 of 3): \"1e-5000\" is too close to 0 to be held: it "
                       "would be kept as 0. Type 0, or a load of at least 1E-300. Nothing was pasted.");
    // Starting at hour 3, the 2nd value falls on hour 4, which is reported as "hour 3 - 4".
    p = readLoadPaste("11\n-50\n", 2, 3);
    EXPECT_TRUE(p.values.empty());
    EXPECT_EQ(p.error, "Feb, hour 3 - 4 (pasted value 2 of 2): \"-50\" is negative: a load is 0 W or more. "
                       "Nothing was pasted.");
}

// How a pasted text is split into hours: an empty cell keeps its hour, so no value lands in
// another hour than the one its cell stands for; blanks of any kind separate values.
TEST(LoadEntry, PastedCellsKeepTheirHours) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::optional<double>> values;
    } cases[] = {
        {"a column with an empty cell", "11\r\n12\r\n\r\n14", hours({11, 12, std::nullopt, 14})},
        {"the same with LF alone", "11\n12\n\n14\n", hours({11, 12, std::nullopt, 14})},
        {"the same with CR alone", "11\r12\r\r14\r", hours({11, 12, std::nullopt, 14})},
        {"a row with an empty cell", "11\t12\t\t14", hours({11, 12, std::nullopt, 14})},
        {"an empty first cell", "\t12\t13", hours({std::nullopt, 12, 13})},
        {"a blank cell", "11\t \t13", hours({11, std::nullopt, 13})},
        {"empty cells at the end fill nothing", "11\t12\t\t\r\n\r\n", hours({11, 12})},
        {"a row of cells", "1.5e3\t250\t 0\n", hours({1500, 250, 0})},
        {"numbers between blanks", "1 2  3", hours({1, 2, 3})},
        {"other control characters are blanks", "1\f2\v3", hours({1, 2, 3})},
        {"no-break spaces", "11\u00A012\u00A013", hours({11, 12, 13})},
        {"ideographic spaces", "11\u300012\u300013", hours({11, 12, 13})},
        {"narrow no-break spaces around a value", "\u202F11\u202F\t12", hours({11, 12})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts at Mar, hour 1, so all 24 hours are available and no case is refused
        // for lack of room.
        const LoadPaste p = readLoadPaste(c.text, 3, 1);
        EXPECT_EQ(p.error, "");
        EXPECT_EQ(p.values, c.values);
    }
}

// One value, whatever blanks and line ends surround it, is pasted as the field's own text; a
// text with an empty cell before its value is not one value.
TEST(LoadEntry, OnePastedValue) {
    // The result is the trimmed token even when it is not a number, as "abc" shows. The field's
    // own check then reports it. A leading empty cell, two tokens or an empty text give no value.
    EXPECT_EQ(onePastedValue("250\r\n"), "250");
    EXPECT_EQ(onePastedValue("\u00A0250\u00A0"), "250");
    EXPECT_EQ(onePastedValue("abc\n"), "abc");
    EXPECT_EQ(onePastedValue("\t250"), std::nullopt);
    EXPECT_EQ(onePastedValue("1 2"), std::nullopt);
    EXPECT_EQ(onePastedValue(""), std::nullopt);
}

// A paste of any size is refused at once, quoting only the head of a long word; the count of
// values of a huge paste is given without a value being read.
TEST(LoadEntry, HugePastesAreRefusedWithShortQuotes) {
    // 10 << 20 is 10485760 characters. The message quotes only the first 24 characters, followed
    // by "..." and the character count.
    const std::string word(10 << 20, '7');
    LoadPaste p = readLoadPaste("11\n" + word, 1, 1);
    EXPECT_TRUE(p.values.empty());
    EXPECT_EQ(p.error,
              "Jan, hour 1 - 2 (pasted value 2 of 2): \"777777777777777777777777...\" (10485760 "
              "characters) is not a number: a number takes at most 64 characters. Nothing was pasted.");
    std::string many;
    // The trailing TAB after the last "1" does not add a cell, so exactly 1000000 values are
    // counted.
    for (int i = 0; i < 1000000; ++i) many += "1\t";
    p = readLoadPaste(many, 1, 1);
    EXPECT_EQ(p.error, "The clipboard holds 1000000 values, but from Jan, hour 0 - 1 to the end of the day "
                       "there are 24 hours. Nothing was pasted.");
}
