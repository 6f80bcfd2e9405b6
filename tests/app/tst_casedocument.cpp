// The case document on its own: every change goes through it, marks the case changed and makes
// the results invalid where it should, and announces itself; opening, saving and calculating
// set the flags the rest of the program follows.
#include "apptestsupport.h"
#include "casefixture.h"

#include "app/casedocument.h"
#include "model/casefile.h"
#include "model/real48.h"
#include "model/uihooks.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <stdexcept>

using namespace pvz;

namespace {

// A document on a calculable case (utility interface, flat-plate array), saved and valid.
struct Doc {
    explicit Doc(bool economics = true) : st(testfix::makeCase(1, 1, economics)), doc(*st) {
        st->run.fileChanged = false;
        st->run.resultsValid = true;
    }
    std::unique_ptr<AppState> st;
    CaseDocument doc;
    QSignalSpy changed{&doc, &CaseDocument::caseChanged};
    QSignalSpy invalidated{&doc, &CaseDocument::resultsInvalidated};
    QSignalSpy calculated{&doc, &CaseDocument::resultsCalculated};
    QSignalSpy windowChanged{&doc, &CaseDocument::inputWindowChanged};

    // The flags and the signals seen so far: changed, results valid, #caseChanged,
    // #resultsInvalidated.
    void expect(bool fileChanged, bool resultsValid, int changes, int invalidations) const {
        QCOMPARE(st->run.fileChanged, fileChanged);
        QCOMPARE(st->run.resultsValid, resultsValid);
        QCOMPARE(int(changed.size()), changes);
        QCOMPARE(int(invalidated.size()), invalidations);
    }
};

} // namespace

class TestCaseDocument : public QObject {
    Q_OBJECT
private slots:
    void init() { setUiHooks(&hooks_); }
    void cleanup() { setUiHooks(nullptr); }

    // A parameter is stored only when it differs at storage precision; then the case needs
    // saving and its results go.
    void parameterChangesMarkTheCase() {
        Doc d;
        const double stored = d.st->cs.params.get(1, 1, 3);
        QVERIFY(!d.doc.setParameter(1, 3, stored + 1e-14)); // the same six-byte value
        d.expect(false, true, 0, 0);
        QVERIFY(d.doc.setParameter(1, 3, 0.15));
        QCOMPARE(d.st->cs.params.get(1, 1, 3), roundToReal48(0.15));
        d.expect(true, false, 1, 1);
        QVERIFY(d.doc.setParameter(2, 1, 310)); // the economics slice
        QCOMPARE(d.st->cs.params.get(2, 1, 1), 310.0);
    }

    // A choice marks the case changed only when a different choice is stored; the results are
    // left to the caller, which invalidates them when the choice on screen changes.
    void choicesAndInvalidation() {
        Doc d;
        const int rebates = static_cast<int>(d.st->cs.params.get(2, 1, 14));
        QVERIFY(!d.doc.setChoice(2, 14, rebates));
        d.expect(false, true, 0, 0);
        QVERIFY(d.doc.setChoice(2, 14, rebates == 1 ? 2 : 1));
        d.expect(true, true, 1, 0);
        d.doc.invalidateResults();
        d.expect(true, false, 2, 1);
    }

    // Series, the load and the location: a change that differs marks the case; one that does
    // not, does not.
    void seriesLoadAndLocation() {
        Doc d;
        int seriesNo = 0;
        const SeriesParam price{2, 21, 0};
        const double months[12] = {.1, .1, .1, .1, .1, .2, .2, .2, .1, .1, .1, .1};
        QVERIFY(d.doc.storeSeries(price, seriesNo, months));
        QVERIFY(seriesNo > 0);
        d.expect(true, false, 1, 1);
        QVERIFY(d.doc.storeSeries(price, seriesNo, months)); // the same values again
        QCOMPARE(int(d.changed.size()), 1);

        Doc e;
        const double hour7 = e.st->cs.load[3][7];
        e.doc.setLoadHour(3, 7, hour7);
        e.expect(false, true, 0, 0);
        e.doc.setLoadHour(0, 7, 500); // the row of every month
        for (std::size_t m = 0; m <= 12; ++m) QCOMPARE(e.st->cs.load[m][7], 500.0);
        e.expect(true, false, 1, 1);
        LoadTable before = e.st->cs.load;
        before[5][9] = 1;
        e.doc.restoreLoad(before, false); // an edit cancelled
        QCOMPARE(e.st->cs.load[5][9], 1.0);
        QVERIFY(!e.st->run.fileChanged);

        Doc f;
        QSignalSpy located(&f.doc, &CaseDocument::locationChanged);
        f.doc.setLocation(f.st->loc); // the same location: shown again, nothing changed
        QCOMPARE(int(located.size()), 1);
        f.expect(false, true, 0, 0);
        LocationData moved = f.st->loc;
        moved.weather.latitude = 40;
        f.doc.setLocation(moved);
        f.expect(true, false, 1, 1);
    }

    // The units switch converts the location and the slices in use, all or nothing.
    void unitSwitchIsAllOrNothing() {
        Doc d(false);
        const double area = d.st->cs.params.get(1, 1, 9);
        const double econ = d.st->cs.params.get(2, 1, 1);
        QVERIFY(d.doc.setUnitSystem(Eng));
        QCOMPARE(d.st->cs.unitSystem, Eng);
        QVERIFY(std::fabs(d.st->cs.params.get(1, 1, 9) - area / 0.0929) < 1e-3);
        QCOMPARE(d.st->cs.params.get(2, 1, 1), econ); // economics off: its slice is not in use
        d.expect(true, false, 1, 1);
        QVERIFY(!d.doc.setUnitSystem(Eng));

        Doc e;
        e.st->cs.params.set(1, 1, 9, 1.6e38); // an area that does not fit in square feet
        const ParamBlock before = e.st->cs.params;
        QVERIFY_THROWS_EXCEPTION(std::range_error, e.doc.setUnitSystem(Eng));
        QCOMPARE(e.st->cs.unitSystem, SI);
        QVERIFY(e.st->cs.params == before);
        e.expect(false, true, 0, 0);
    }

    // Kinds and economics: the slice is prepared for its window, which is built anew.
    void kindsAndEconomics() {
        Doc d(false);
        QVERIFY(!d.doc.setSystemKind(1));
        QVERIFY(d.doc.setSystemKind(2));
        QCOMPARE(d.st->calc.mainRowCounts[1][2], std::int16_t(10));
        QCOMPARE(d.windowChanged.takeFirst().at(0).toInt(), 1);
        d.expect(true, false, 1, 1);
        QVERIFY(d.doc.setArrayKind(4));
        QCOMPARE(d.st->cs.arrayKind, std::int16_t(4));

        Doc e(false);
        QVERIFY(e.doc.setEconomics(true));
        QVERIFY(e.doc.economicsOn());
        QCOMPARE(e.windowChanged.takeFirst().at(0).toInt(), 2);
        e.expect(true, true, 1, 0); // economics on leaves the results as they are
        QVERIFY(!e.doc.setEconomics(true));
        QVERIFY(e.doc.setEconomics(false));
        QVERIFY(!economicsOn(e.st->cs));
    }

    // Another array kind keeps what the stored values mean: the flat-plate slope does not become
    // the two-axis concentration ratio, which starts from its own value (flat panels, 1), and
    // the next calculation uses it. The change goes through the document like any other.
    void arrayKindKeepsWhatValuesMean() {
        Doc d(false);
        const double area = d.st->cs.params.get(1, 1, 9), slope = d.st->cs.params.get(1, 1, 10);
        QVERIFY(slope != 1);
        QVERIFY(d.doc.setArrayKind(4));
        QCOMPARE(d.st->cs.params.get(1, 1, 9), area);
        QCOMPARE(d.st->cs.params.get(1, 1, 10), 1.0);
        QCOMPARE(d.windowChanged.takeFirst().at(0).toInt(), 1);
        d.expect(true, false, 1, 1);
        std::string error;
        QVERIFY2(d.doc.calculate(error), error.c_str());
        const double twoAxisSolar = d.st->perf.hourly[13][0][1];
        QVERIFY(d.doc.setArrayKind(1));
        QCOMPARE(d.st->cs.params.get(1, 1, 10), 40.0); // the flat-plate's own slope
        QVERIFY2(d.doc.calculate(error), error.c_str());
        // a two-axis tracker of flat panels collects more than a fixed array, not 40 times more
        QVERIFY(twoAxisSolar > d.st->perf.hourly[13][0][1]);
        QVERIFY(twoAxisSolar < 2 * d.st->perf.hourly[13][0][1]);

        // A case read from a file is taken as stored: its array kind with the values it holds.
        QTemporaryDir dir;
        const std::string path = dir.filePath("twoaxis.PVZ").toStdString();
        auto stored = testfix::makeCase(1, 4, false);
        stored->cs.params.set(1, 1, 10, 40);
        QVERIFY2(saveCaseFile(path, *stored, WindowLayout{}, error), error.c_str());
        WindowLayout layout;
        QVERIFY2(d.doc.open(path, layout, error), error.c_str());
        QCOMPARE(d.st->cs.arrayKind, std::int16_t(4));
        QCOMPARE(d.st->cs.params.get(1, 1, 10), 40.0);
    }

    // Opening replaces the case with what its file holds, unchanged, and invalidates the results;
    // a file that cannot be read, or whose slices cannot take the case's units, changes nothing.
    // Saving clears the flag; a failed save keeps it.
    void openAndSave() {
        QTemporaryDir dir;
        const std::string good = dir.filePath("good.PVZ").toStdString();
        const std::string bad = dir.filePath("bad.PVZ").toStdString();
        Doc d;
        d.st->cs.params.set(1, 1, 3, 0.2);
        std::string error;
        QVERIFY(d.doc.save(good, WindowLayout{}, error));
        QVERIFY(!d.st->run.fileChanged);
        d.st->run.fileChanged = true;
        QVERIFY(!d.doc.save(dir.filePath("missing/x.PVZ").toStdString(), WindowLayout{}, error));
        QVERIFY(d.st->run.fileChanged);

        // A case in English units whose system slice holds SI values, with an area too large to
        // convert into square feet.
        auto other = std::make_unique<AppState>(*d.st);
        other->cs.unitSystem = Eng;
        other->cs.params.set(1, 1, 9, 1.6e38);
        QVERIFY(saveCaseFile(bad, *other, WindowLayout{}, error));

        Doc e;
        e.st->run.fileChanged = true;
        QSignalSpy replaced(&e.doc, &CaseDocument::caseReplaced);
        const ParamBlock before = e.st->cs.params;
        WindowLayout layout;
        QVERIFY(!e.doc.open(bad, layout, error));
        QVERIFY(QString::fromStdString(error).contains("bad.PVZ"));
        QVERIFY(e.st->cs.params == before);
        QCOMPARE(int(replaced.size()), 0);
        QVERIFY(e.st->run.fileChanged);
        QVERIFY(e.doc.open(good, layout, error));
        QCOMPARE(e.st->cs.params.get(1, 1, 3), roundToReal48(0.2));
        QCOMPARE(int(replaced.size()), 1);
        e.expect(false, false, 1, 1);

        // So does a case put in place whole (the built-in case).
        e.st->run.fileChanged = true;
        e.doc.replace(e.st->cs, e.st->loc);
        e.expect(false, false, 2, 2);
    }

    // Calculating: valid results and resultsCalculated, or invalid results and
    // resultsInvalidated with the reason.
    void calculation() {
        Doc d;
        d.st->run.resultsValid = false;
        std::string error;
        QVERIFY2(d.doc.calculate(error), error.c_str());
        QVERIFY(d.st->run.resultsValid);
        QCOMPARE(int(d.calculated.size()), 1);
        QVERIFY(d.st->econ.numYears > 0);

        d.st->cs.params.set(1, 1, 7, 0); // no power conditioning: nothing can be calculated
        QVERIFY(!d.doc.calculate(error));
        QVERIFY(QString::fromStdString(error).contains("Power conditioning efficiency"));
        QVERIFY(!d.st->run.resultsValid);
        QCOMPARE(int(d.invalidated.size()), 1);
    }

    // The units the case is shown in change no result: calculated in SI, switched to English and
    // back, the year and the life-cycle savings stay, and calculating leaves the case as it is.
    void unitsChangeNoResult() {
        Doc d;
        std::string error;
        QVERIFY2(d.doc.calculate(error), error.c_str());
        const HourResult year = d.st->perf.hourly[13][0];
        const double savings = d.st->econ.lifeCycleSavings;
        const auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fabs(a); };
        for (UnitSystemType units : {Eng, SI, Eng}) {
            QVERIFY(d.doc.setUnitSystem(units));
            const ParamBlock shown = d.st->cs.params;
            const MonthArray radiation = d.st->loc.weather.horizontalRadiation;
            QVERIFY2(d.doc.calculate(error), error.c_str());
            QCOMPARE(d.st->cs.unitSystem, units);
            QVERIFY(d.st->cs.params == shown);
            QVERIFY(d.st->loc.weather.horizontalRadiation == radiation);
            for (int c = 1; c <= 6; ++c) QVERIFY(same(year[c], d.st->perf.hourly[13][0][c]));
            QVERIFY(same(savings, d.st->econ.lifeCycleSavings));
        }
    }

private:
    RecordingUiHooks hooks_;
};

QTEST_MAIN(TestCaseDocument)
#include "tst_casedocument.moc"
