/*
 * Prints the location's weather table on the given job: a bold title and three heading lines
 * through TableHeadings, then one row per month with a right-aligned cell per weather column.
 * Columns are fifteen character widths wide, and column 0 holds the month name.
 */
#include "output/printweather.h"

#include "gui/printjob.h"
#include "output/printtableheadings.h"
#include "weather/core/weathertable.h"

#include <QPainter>

namespace pvz {

void printWeatherData(PrintJob& job, const AppState& st) {
    const WeatherRecord& rec = st.loc.weather;
    const int left = job.leftMargin();
    // Every column, the month column included, is this wide, so column c starts c widths to the
    // right of the margin.
    const int cw = 15 * job.charWidth();
    auto centred = [&](int column, const std::string& text) {
        const QString s = QString::fromStdString(text);
        job.textOut(left + column * cw + (cw - job.textWidth(s)) / 2, job.lineY(), s);
    };

    // The column headings, the units and a rule below them, repeated on every page the table
    // goes on to.
    const TableHeadings headings(
        job, 3,
        [&] {
            job.textOut(left + cw / 4, job.lineY(), QStringLiteral("Month "));
            for (int c = 1; c <= WeatherColumnCount; ++c) centred(c, weatherColumn(c).printHeading);
            job.lineFeed(1);
            for (int c = 1; c <= WeatherColumnCount; ++c) centred(c, weatherUnitText(c, st.cs.unitSystem));
            job.lineFeed(1);
            if (job.isOpen()) {
                const int y = job.lineY() + job.lineHeight() / 2;
                // The rule runs across the first five column widths, halfway down the line, and
                // the painter is only used while the job is open.
                job.painter().drawLine(left, y, left + 5 * cw, y);
            }
        },
        [&] {
            job.setBold(true);
            job.textOut(left + cw, job.lineY(),
                        QString::fromStdString("Weather data for " + rec.cityName.utf8() +
                                               " (Lat.=" + latitudeText(rec.latitude) + ")"));
            job.setBold(false);
        });
    headings.start();
    for (int m = 1; m <= 12; ++m) {
        // Feeding before each month lets the headings repeat whenever the feed starts a new page.
        headings.rowFeed();
        job.textOut(left + cw / 3, job.lineY(), QString::fromLatin1(MonthNames[static_cast<std::size_t>(m)]));
        for (int c = 1; c <= WeatherColumnCount; ++c) {
            const QString s = QString::fromStdString(weatherCellText(rec, m, c));
            job.textOut(left + (c + 1) * cw - cw / 3 - job.textWidth(s), job.lineY(), s);
        }
    }
}

} // namespace pvz
