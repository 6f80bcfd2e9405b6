#pragma once
// The monthly weather table of a location, as the weather data editor shows it and the weather
// printout prints it: twelve months down, four value columns across, each column one monthly
// series of the location record with its own number of decimals.
//
//   column  heading       unit (SI / English)   series               decimals
//     1     Solar Rad.    kJ/m^2 / Btu/ft^2      horizontalRadiation  0
//     2     Temp.         °C / °F                meanTemperature      1
//     3     Humidity      kg/kg / lb/lb          humidityRatio        4
//     4     Reflect.      (none)                 groundReflectance    2
//
// Also what the editor reads: a typed cell, a pasted block of TAB-separated text and the
// latitude, each checked before anything is stored; and the clipboard text of a block of cells.
// Every text here is UTF-8.
#include "model/appstate.h"

#include <string>
#include <string_view>
#include <vector>

namespace pvz {

inline constexpr int WeatherColumnCount = 4;

struct WeatherColumnInfo {
    const char* heading;      // as the editor's grid heads the column
    const char* printHeading; // as the printout heads it
    const char* siUnit;       // "[kJ/m^2]"; empty when the column has no unit
    const char* englishUnit;
    int digits; // decimals shown
};

// Column 1..4.
const WeatherColumnInfo& weatherColumn(int column);
// The unit text of a column in the given unit system, with its brackets ("" for none).
std::string weatherUnitText(int column, UnitSystemType units);

// The series behind a column.
MonthArray& weatherSeries(WeatherRecord& rec, int column);
const MonthArray& weatherSeries(const WeatherRecord& rec, int column);

// The text of the cell of month 1..12 in column 1..4: the value as held, that is with the
// column's decimals, or with the value's own where it has more (model/heldvalue.h).
std::string weatherCellText(const WeatherRecord& rec, int month, int column);
// Stores a checked value into a cell, at six-byte precision.
void setWeatherCell(WeatherRecord& rec, int month, int column, double value);

// Why a value, as read from the user's text, cannot go into a column of a table shown in units
// `units`, or "" when it can: radiation and humidity ratio not negative, a mean temperature a
// place on Earth can have (engine/locationcheck.h), reflectance from 0 to 1, every value
// storable (not so close to 0 that it would be stored as 0). The no-value mark is accepted in
// every column.
std::string weatherValueProblem(int column, long double value, UnitSystemType units);

// Reads the text typed into a cell of a table shown in units `units`: blanks at both ends are
// dropped, an empty text is the no-value mark, anything else must be a whole number text whose
// value the column accepts. On refusal returns false with a message naming the month and the
// column.
bool readWeatherCell(const std::string& text, int month, int column, UnitSystemType units, double& value,
                     std::string& error);

// One value of a paste and where it goes.
struct PastedWeatherValue {
    int month = 0;
    int column = 0;
    double value = 0;
    bool operator==(const PastedWeatherValue&) const = default;
};
struct WeatherPaste {
    std::vector<PastedWeatherValue> values; // in the order they are to be stored
    std::string error;                      // why the paste stopped early; "" when it did not
};

// Reads clipboard text into the table from the cell (month, column) on: TAB moves one column
// right, a line end (LF, or CR LF) starts the next month at the first column; values right of
// column 4 are dropped with the rest of their line, months after December are dropped. A token
// that is not a number stops the paste with "Unexpected character in row <month> column
// <column>", a number the column refuses with a message naming both; the values before it are
// kept. An empty text is refused at the start cell. A start column outside 1..4 is taken as the
// nearest column of the table; a start month after December pastes nothing.
WeatherPaste parseWeatherPaste(std::string_view text, int month, int column, UnitSystemType units);

// The clipboard text of the cells of months firstMonth..lastMonth and columns
// firstColumn..lastColumn: TAB between cells, CR LF between months, no line end after the last.
std::string weatherClipText(const WeatherRecord& rec, int firstMonth, int lastMonth, int firstColumn,
                            int lastColumn);

// The latitude as the editor shows it: as held (one decimal, or the value's own where it has
// more), right-aligned in at least 4 characters.
std::string latitudeText(double latitude);
// Reads a latitude: leading blanks allowed, nothing after the number, strictly between -90 and
// 90 degrees as the six-byte format stores it, and not so close to 0 that it would be kept as 0.
// On refusal returns false with the message for the user, which quotes what was typed.
bool readLatitude(const std::string& text, double& latitude, std::string& error);

} // namespace pvz
