// The weather table's texts and what the weather data editor reads: typed cells, pasted
// clipboard text and the latitude.
#include "model/real48.h"
#include "weather/core/weathertable.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pvz;

namespace {

// Builds a record whose four monthly series differ from month to month, each value rounded the way
// six bytes hold it. For example, month 1 gives radiation 10000 + 1000.4 = 11000.4, temperature
// -5.3 + 2 = -3.3, humidity 0.00123 and reflectance 0.201 + 0.01 = 0.211. These are the texts the
// cell and clipboard checks expect.
WeatherRecord tableRecord() {
    WeatherRecord r;
    for (int m = 1; m <= 12; ++m) {
        r.horizontalRadiation[m] = roundToReal48(10000 + 1000.4 * m);
        r.meanTemperature[m] = roundToReal48(-5.3 + 2 * m);
        r.humidityRatio[m] = roundToReal48(0.00123 * m);
        r.groundReflectance[m] = roundToReal48(0.201 + 0.01 * m);
    }
    return r;
}

using Values = std::vector<PastedWeatherValue>;

} // namespace

// Columns 1 to 4 are radiation, temperature, humidity and reflectance. Row 2 column 3 is 0.00123 ×
// 2 = 0.00246, and row 12 column 4 is 0.201 + 0.12 = 0.321. A value is shown with as many decimals
// as it holds, so a whole number such as 11000 shows no decimal point.
TEST(WeatherTable, CellTextsShowTheValuesAsHeld) {
    WeatherRecord r = tableRecord();
    EXPECT_EQ(weatherCellText(r, 1, 1), "11000.4");
    EXPECT_EQ(weatherCellText(r, 1, 2), "-3.3");
    EXPECT_EQ(weatherCellText(r, 2, 3), "0.00246");
    EXPECT_EQ(weatherCellText(r, 12, 4), "0.321");
    setWeatherCell(r, 1, 1, 11000);
    EXPECT_EQ(weatherCellText(r, 1, 1), "11000");
    setWeatherCell(r, 12, 4, 0.32);
    EXPECT_EQ(weatherCellText(r, 12, 4), "0.32");
    // A value as held: the decimals it has beyond the column's are shown; a value converted
    // into other units (no short decimal stands for it) keeps the column's decimals.
    setWeatherCell(r, 3, 2, 12.345);
    EXPECT_EQ(weatherCellText(r, 3, 2), "12.345");
    setWeatherCell(r, 3, 1, 12345.6789);
    EXPECT_EQ(weatherCellText(r, 3, 1), "12345.6789");
    setWeatherCell(r, 3, 4, 0.1234567);
    EXPECT_EQ(weatherCellText(r, 3, 4), "0.1234567");
    // (50.2 - 32) / 1.8 is 10.111…, which no short decimal stands for, so it is shown with the
    // temperature column's one decimal.
    setWeatherCell(r, 3, 2, (50.2 - 32) / 1.8);
    EXPECT_EQ(weatherCellText(r, 3, 2), "10.1");
    // The no-value mark shows the column's own decimals: 0 for radiation, 1 for temperature, 4 for
    // humidity and 2 for reflectance.
    for (int c = 1; c <= 4; ++c) setWeatherCell(r, 5, c, NoWeatherValue);
    EXPECT_EQ(weatherCellText(r, 5, 1), "-999");
    EXPECT_EQ(weatherCellText(r, 5, 2), "-999.0");
    EXPECT_EQ(weatherCellText(r, 5, 3), "-999.0000");
    EXPECT_EQ(weatherCellText(r, 5, 4), "-999.00");
    // The reflectance column has no unit, so its unit text is empty.
    EXPECT_EQ(weatherUnitText(1, SI), "[kJ/m^2]");
    EXPECT_EQ(weatherUnitText(1, Eng), "[Btu/ft^2]");
    EXPECT_EQ(weatherUnitText(2, Eng), "[°F]");
    EXPECT_EQ(weatherUnitText(4, SI), "");
    // Comparing addresses proves that weatherSeries hands back the record's own array for column
    // 3, not a copy of it.
    EXPECT_EQ(&weatherSeries(r, 3), &r.humidityRatio);
}

// The units default to SI, so only the English-unit cases name their units as the last field.
TEST(WeatherTable, TypedCellsAreCheckedAndNamed) {
    struct Case {
        const char* text;
        int column;
        bool ok;
        double value;      // when accepted
        const char* error; // when refused
        UnitSystemType units = SI;
    };
    // Every case is read as row 3, so each message names "Row 3 (Mar)". Blanks around a number are
    // dropped, and a blank field means no value. A comma is not taken as a decimal point. The
    // smallest size kept lies between 1e-39, which is refused, and 3e-39, which is taken. An exact
    // zero such as 0e-5000 is taken. The English temperature limits match the SI ones: (140 - 32)
    // / 1.8 = 60 and (-130 - 32) / 1.8 = -90.
    const Case cases[] = {
        {" 12.5 ", 2, true, 12.5, ""},
        {"", 1, true, NoWeatherValue, ""},
        {"   ", 4, true, NoWeatherValue, ""},
        {"-999", 1, true, NoWeatherValue, ""}, // the no-value mark is taken anywhere
        {"-40", 2, true, -40, ""},
        {"0", 1, true, 0, ""},
        {"1", 4, true, 1, ""},
        {"1E3", 1, true, 1000, ""},
        {"abc", 2, false, 0, "Row 3 (Mar), column 2 (Temp.): \"abc\" is not a number."},
        {"1,5", 1, false, 0, "Row 3 (Mar), column 1 (Solar Rad.): \"1,5\" is not a number."},
        {"-1", 1, false, 0, "Row 3 (Mar), column 1 (Solar Rad.): the value must not be negative."},
        {"-0.001", 3, false, 0, "Row 3 (Mar), column 3 (Humidity): the value must not be negative."},
        {"1.01", 4, false, 0, "Row 3 (Mar), column 4 (Reflect.): the value must lie between 0 and 1."},
        {"-0.5", 4, false, 0, "Row 3 (Mar), column 4 (Reflect.): the value must lie between 0 and 1."},
        {"1e39", 2, false, 0, "Row 3 (Mar), column 2 (Temp.): the value is too large to be stored."},
        {"INF", 2, false, 0, "Row 3 (Mar), column 2 (Temp.): \"INF\" is not a number."},
        // a value that six bytes would keep as 0
        {"1e-400", 1, false, 0,
         "Row 3 (Mar), column 1 (Solar Rad.): the value is too close to 0 to be stored: it would be kept as "
         "0."},
        {"1e-39", 4, false, 0,
         "Row 3 (Mar), column 4 (Reflect.): the value is too close to 0 to be stored: it would be kept as "
         "0."},
        {"3e-39", 4, true, 3e-39, ""},
        // too small for any real: refused alike, never kept as 0
        {"1e-5000", 1, false, 0,
         "Row 3 (Mar), column 1 (Solar Rad.): the value is too close to 0 to be stored: it would be kept as "
         "0."},
        {"-1e-99999", 2, false, 0,
         "Row 3 (Mar), column 2 (Temp.): the value is too close to 0 to be stored: it would be kept as "
         "0."},
        {"0e-5000", 2, true, 0, ""},
        // a character that shows nothing shows in the quote
        {"1\u200B2", 2, false, 0, "Row 3 (Mar), column 2 (Temp.): \"1<U+200B>2\" is not a number."},
        // monthly mean temperatures a place on Earth can have, in the units shown
        {"-90", 2, true, -90, ""},
        {"60", 2, true, 60, ""},
        {"60.01", 2, false, 0,
         "Row 3 (Mar), column 2 (Temp.): the value must lie between -90 °C and 60 °C, the monthly means a "
         "place on Earth can have."},
        {"-90.01", 2, false, 0,
         "Row 3 (Mar), column 2 (Temp.): the value must lie between -90 °C and 60 °C, the monthly means a "
         "place on Earth can have."},
        {"1000", 2, false, 0,
         "Row 3 (Mar), column 2 (Temp.): the value must lie between -90 °C and 60 °C, the monthly means a "
         "place on Earth can have."},
        {"140", 2, true, 140, "", Eng},
        {"-130", 2, true, -130, "", Eng},
        {"141", 2, false, 0,
         "Row 3 (Mar), column 2 (Temp.): the value must lie between -130 °F and 140 °F, the monthly means a "
         "place on Earth can have.",
         Eng},
    };
    // v starts at 123, so a refused entry shows that the output is left untouched. The error text
    // is checked only on refusal.
    for (const Case& c : cases) {
        double v = 123;
        std::string error;
        EXPECT_EQ(readWeatherCell(c.text, 3, c.column, c.units, v, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        } else {
            EXPECT_EQ(v, 123) << c.text;
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST(WeatherTable, PasteFollowsTabsAndLineEnds) {
    struct Case {
        const char* name;
        std::string text;
        int month, column;
        Values values;
        std::string error;
    };
    // Pasting 15 lines from October fills column 1 of months 10, 11 and 12 with 1, 2 and 3. Lines
    // past December are dropped without an error.
    Values october;
    for (int m = 10; m <= 12; ++m) october.push_back({m, 1, double(m - 9)});
    // Builds "1\r\n2\r\n…15\r\n", one value per line.
    std::string fifteen;
    for (int i = 1; i <= 15; ++i) fifteen += std::to_string(i) + "\r\n";
    // The Part's two rows 1..5 and 6..10, with values each column accepts.
    const Values janFeb = {{1, 1, 100}, {1, 2, 20},  {1, 3, 0.01}, {1, 4, 0.2},
                           {2, 1, 200}, {2, 2, -21}, {2, 3, 0.02}, {2, 4, 0.3}};
    // A paste fills to the right at each tab and moves down one month at each line end, starting
    // from the given cell. Values past column 4 or December are dropped. It stops at the first
    // text that is not a number, naming the cell where a number was expected, or at a value the
    // cell check refuses, using that check's message. Values before the stop are kept. A start
    // below month 1 or column 1 moves to the first cell, and a start right of column 4 moves to
    // column 4. A leading blank is taken, but a trailing blank stops the paste.
    const Case cases[] = {
        {"two rows, fifth values dropped", "100\t20\t0.01\t0.2\t5\r\n200\t-21\t0.02\t0.3\t10\r\n", 1, 1,
         janFeb, ""},
        {"bare LF line ends", "100\t20\t0.01\t0.2\t5\n200\t-21\t0.02\t0.3\t10\n", 1, 1, janFeb, ""},
        {"15 values from October", fifteen, 10, 1, october, ""},
        {"last line without a line end",
         "1\t2\r\n3\t4",
         5,
         2,
         {{5, 2, 1}, {5, 3, 2}, {6, 2, 3}, {6, 3, 4}},
         ""},
        {"from column 3, the rest of a line dropped",
         "1\t0.5\t3\t33\n4",
         1,
         3,
         {{1, 3, 1}, {1, 4, 0.5}, {2, 3, 4}},
         ""},
        {"single value, leading blanks", "  0.5", 2, 4, {{2, 4, 0.5}}, ""},
        {"not a number stops there", "1\tx", 3, 1, {{3, 1, 1}}, "Unexpected character in row 3 column 2"},
        {"trailing blank", "7 \t8", 1, 1, {}, "Unexpected character in row 1 column 1"},
        {"an empty line", "1\r\n\r\n2", 1, 1, {{1, 1, 1}}, "Unexpected character in row 2 column 1"},
        {"empty text names the start cell", "", 4, 2, {}, "Unexpected character in row 4 column 2"},
        {"refused value named, later values not stored",
         "100\t20\r\n-5\t20\r\n300",
         1,
         1,
         {{1, 1, 100}, {1, 2, 20}},
         "Row 2 (Feb), column 1 (Solar Rad.): the value must not be negative."},
        {"reflectance above 1",
         "0.2\t1.5",
         7,
         3,
         {{7, 3, 0.2}},
         "Row 7 (Jul), column 4 (Reflect.): the value must lie between 0 and 1."},
        {"a value too small for any real stops there, not kept as 0",
         "11\r\n1e-5000\r\n13",
         1,
         2,
         {{1, 2, 11}},
         "Row 2 (Feb), column 2 (Temp.): the value is too close to 0 to be stored: it would be kept as 0."},
        {"start below the table's first cell", "9", 0, 0, {{1, 1, 9}}, ""},
        {"start right of the last column", "0.5\t7\r\n0.6", 11, 6, {{11, 4, 0.5}, {12, 4, 0.6}}, ""},
        {"start after December", "9", 13, 1, {}, ""},
        {"a temperature no place has",
         "20\t1e30",
         2,
         1,
         {{2, 1, 20}},
         "Row 2 (Feb), column 2 (Temp.): the value must lie between -90 °C and 60 °C, the monthly means a "
         "place on Earth can have."},
    };
    // Every paste is read in SI units, so the temperature limits are the Celsius ones.
    for (const Case& c : cases) {
        const WeatherPaste p = parseWeatherPaste(c.text, c.month, c.column, SI);
        EXPECT_EQ(p.values, c.values) << c.name;
        EXPECT_EQ(p.error, c.error) << c.name;
    }
}

TEST(WeatherTable, ClipTextOfABlock) {
    const WeatherRecord r = tableRecord();
    // Copies the whole table of 12 months by 4 columns.
    const std::string all = weatherClipText(r, 1, 12, 1, 4);
    std::size_t lines = 1, tabs = 0;
    for (char ch : all) {
        lines += ch == '\n';
        tabs += ch == '\t';
    }
    // The count starts at 1, so 12 lines means 11 line breaks. Each row has 3 tabs between its 4
    // values, giving 3 × 12 = 36 tabs.
    EXPECT_EQ(lines, 12u);
    EXPECT_EQ(tabs, 36u);
    // As held: the decimals a value has beyond its column's are copied too.
    EXPECT_EQ(all.substr(0, all.find("\r\n")), "11000.4\t-3.3\t0.00123\t0.211");
    // No line end follows the last row.
    EXPECT_NE(all.back(), '\n');
    // Months 2 and 3, columns 2 and 3: the temperatures are -5.3 + 4 = -1.3 and -5.3 + 6 = 0.7,
    // the humidities 0.00246 and 0.00369. Rows are joined with CR LF.
    EXPECT_EQ(weatherClipText(r, 2, 3, 2, 3), "-1.3\t0.00246\r\n0.7\t0.00369");
    EXPECT_EQ(weatherClipText(r, 4, 4, 4, 4), "0.241");
    // What is copied pastes back to the same values.
    WeatherRecord back;
    const WeatherPaste p = parseWeatherPaste(all, 1, 1, SI);
    ASSERT_EQ(p.error, "");
    ASSERT_EQ(p.values.size(), 48u);
    for (const PastedWeatherValue& v : p.values) setWeatherCell(back, v.month, v.column, v.value);
    EXPECT_EQ(weatherClipText(back, 1, 12, 1, 4), all);
}

TEST(WeatherTable, Latitude) {
    // Non-negative values below 10 are padded to four characters, as " 5.0" and " 0.0" show. At
    // least one decimal is always given.
    EXPECT_EQ(latitudeText(5), " 5.0");
    EXPECT_EQ(latitudeText(0), " 0.0");
    // As held: the decimals beyond the first are shown, not rounded away.
    EXPECT_EQ(latitudeText(roundToReal48(-33.94)), "-33.94");
    EXPECT_EQ(latitudeText(roundToReal48(40.25)), "40.25");
    EXPECT_EQ(latitudeText(roundToReal48(89.9999999)), "89.9999999");
    // This sentence begins every refusal except the one for a value too close to 0.
    const std::string rule = "The latitude must be a number greater than -90° and less than 90°";
    struct Case {
        std::string text;
        bool ok;
        double value;
        std::string error;
    };
    // Both poles are excluded. A leading blank is taken, but a trailing one is refused. Typed text
    // is quoted up to 40 characters and then "...": "89." followed by 37 nines is 40 characters. A
    // value typed just short of 90 that six bytes would round to 90 is refused. An exact zero such
    // as 0e-5000 is taken, but any non-zero value too small to hold is refused rather than kept as
    // 0.
    const Case cases[] = {
        {" 40", true, 40, ""},
        {"-89.99", true, -89.99, ""},
        {"0", true, 0, ""},
        {"0e-5000", true, 0, ""},
        {"89.9999999", true, 89.9999999, ""},
        {"90", false, 0, rule + " (it is 90°)."},
        {"-90", false, 0, rule + " (it is -90°)."},
        {" 1e9", false, 0, rule + " (it is 1e9°)."},
        // beyond any real the program holds: refused, never taken to be stored
        {"11111e1111", false, 0, rule + " (it is 11111e1111°)."},
        {"-1e400", false, 0, rule + " (it is -1e400°)."},
        {"40 ", false, 0, rule + ": \"40 \" is not a number."},
        {"N40", false, 0, rule + ": \"N40\" is not a number."},
        {"", false, 0, rule + ": the field is empty."},
        {"  ", false, 0, rule + ": the field is empty."},
        // a zero-width space shows in the quote; a long entry is quoted by its head
        {"4\u200B0", false, 0, rule + ": \"4<U+200B>0\" is not a number."},
        {"89." + std::string(60, '9') + "x", false, 0,
         rule + ": \"89." + std::string(37, '9') + "...\" is not a number."},
        {"95." + std::string(60, '0'), false, 0, rule + " (it is 95." + std::string(37, '0') + "...°)."},
        // short of the pole as typed, but six bytes would keep it as the pole
        {"89.99999999999999", false, 0, rule + ": 89.99999999999999° would be stored as 90°."},
        // too close to 0 to be held: refused, never kept as 0
        {"1e-400", false, 0,
         "The latitude \"1e-400\" is too close to 0 to be stored: it would be kept as 0."},
        {"2e-324", false, 0,
         "The latitude \"2e-324\" is too close to 0 to be stored: it would be kept as 0."},
        {"1e-50", false, 0, "The latitude \"1e-50\" is too close to 0 to be stored: it would be kept as 0."},
        {"1e-5000", false, 0,
         "The latitude \"1e-5000\" is too close to 0 to be stored: it would be kept as 0."},
        {"-1e-99999", false, 0,
         "The latitude \"-1e-99999\" is too close to 0 to be stored: it would be kept as 0."},
    };
    // v starts at 7, so a refused entry shows that the output is left unchanged.
    for (const Case& c : cases) {
        double v = 7;
        std::string error;
        EXPECT_EQ(readLatitude(c.text, v, error), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 7) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}
