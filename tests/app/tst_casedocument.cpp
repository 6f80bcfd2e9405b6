// The case document on its own: every change goes through it, marks the case changed and makes
// the results invalid where it should, and announces itself; opening, saving and calculating
// set the flags the rest of the program follows.
#include "apptestsupport.h"
#include "arraykindpaths.h"
#include "casefixture.h"

#include "app/casedocument.h"
#include "model/casefile.h"
#include "model/real48.h"
#include "model/rows.h"
#include "model/uihooks.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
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

    // A choice changes the case and its results only when a different choice is stored; the
    // same choice changes nothing.
    void choicesAndInvalidation() {
        Doc d;
        const int rebates = static_cast<int>(d.st->cs.params.get(2, 1, 14));
        QVERIFY(!d.doc.setChoice(2, 14, rebates));
        d.expect(false, true, 0, 0);
        QVERIFY(d.doc.setChoice(2, 14, rebates == 1 ? 2 : 1));
        d.expect(true, false, 1, 1);
        d.doc.invalidateResults();
        d.expect(true, false, 2, 2);
    }

    // A field's target names its row as the case laid it out when the field was made: after
    // another system or array kind, a unit switch, another case or economics off it writes
    // nothing, neither a number nor a choice; a target made afterwards writes.
    void staleTargetsWriteNothing() {
        const struct {
            const char* name;
            int window, item;
            std::function<void(CaseDocument&)> change;
        } changes[] = {
            {"system kind", 1, 12, [](CaseDocument& d) { d.setSystemKind(2); }},
            {"array kind", 1, 12, [](CaseDocument& d) { d.setArrayKind(3); }},
            {"units", 1, 2, [](CaseDocument& d) { d.setUnitSystem(Eng); }},
            {"another case", 1, 12, [](CaseDocument& d) { d.replace(d.state().cs, d.state().loc); }},
            {"economics off", 2, 14, [](CaseDocument& d) { d.setEconomics(false); }},
        };
        for (const auto& c : changes) {
            Doc d;
            d.st->cs.arrayKind = 2;
            const FieldTarget target = d.doc.fieldTarget(c.window, c.item);
            QVERIFY(d.doc.isCurrent(target));
            c.change(d.doc);
            QVERIFY2(!d.doc.isCurrent(target), c.name);
            d.st->run.fileChanged = false;
            d.st->run.resultsValid = true;
            const ParamBlock before = d.st->cs.params;
            QVERIFY2(!d.doc.setParameter(target, 7.5), c.name);
            QVERIFY2(!d.doc.setChoice(target, 2), c.name);
            QVERIFY2(d.st->cs.params == before, c.name);
            QVERIFY(!d.st->run.fileChanged && d.st->run.resultsValid);
            if (c.window == 2) continue; // no economics window any more
            QVERIFY2(d.doc.setParameter(d.doc.fieldTarget(c.window, c.item), 7.5), c.name);
        }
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
        QCOMPARE(d.st->cs.params.get(1, 1, 10), slope); // the flat-plate's slope again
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

    // Every path of three array kinds as the user takes it, under each system kind and in both
    // unit systems: the user enters his own value in every row shown, and after each change each
    // row keeps the value of the row of the same label (K), gets back what he had in it (R) or
    // starts from its kind's value (D); no value of a place from before, nor one of another label,
    // ever shows. Each change marks the case and rebuilds window 1.
    void arrayKindPaths() {
        for (const UnitSystemType units : {SI, Eng})
            for (int system = 1; system <= 3; ++system)
                for (const auto& path : testfix::kArrayKindPaths) {
                    const QByteArray where =
                        QByteArray(units == SI ? "SI" : "English") + ", system " +
                        QByteArray::number(system) + ", " + QByteArray::number(path.first) + " -> " +
                        QByteArray::number(path.second) + " -> " + QByteArray::number(path.third);
                    CaseData cs = testfix::windowCase(system, path.first, false, units);
                    for (int s = 1; s <= 3; ++s)
                        for (int r = 1; r <= 6; ++r)
                            cs.params.set(1, s, mainRowCount(1, s) + r, testfix::staleArrayValue(s, r));
                    AppState st;
                    CaseDocument doc(st);
                    doc.replace(cs, LocationData{});
                    QSignalSpy windowChanged(&doc, &CaseDocument::inputWindowChanged);
                    const auto enter = [&](int kind) {
                        for (int r = 1; r <= arrayRowCount(kind); ++r) {
                            const double v = testfix::enteredArrayValue(system, kind, r);
                            const int item = mainRowCount(1, system) + r;
                            kind == 2 && r == 4 ? doc.setChoice(1, item, int(v))
                                                : doc.setParameter(1, item, v);
                        }
                    };
                    const auto expect = [&](int left, int kind, const char* letters) {
                        QVERIFY2(st.cs.arrayKind == kind, where.constData());
                        for (int r = 1; r <= arrayRowCount(kind); ++r) {
                            const double shown = st.cs.params.get(1, system, mainRowCount(1, system) + r);
                            const double expected =
                                testfix::expectedArrayValue(letters[r - 1], system, left, kind, r, units);
                            QVERIFY2(shown == expected, (where + ", row " + QByteArray::number(r) + ": " +
                                                         QByteArray::number(shown) + " instead of " +
                                                         QByteArray::number(expected))
                                                            .constData());
                        }
                    };
                    enter(path.first);
                    st.run.fileChanged = false;
                    QVERIFY(doc.setArrayKind(path.second));
                    QVERIFY(st.run.fileChanged);
                    expect(path.first, path.second, path.secondRows);
                    enter(path.second);
                    QVERIFY(doc.setArrayKind(path.third));
                    expect(path.second, path.third, path.thirdRows);
                    QCOMPARE(int(windowChanged.size()), 2);
                }
    }

    // The paths of the fault: a CPC's axis orientation never becomes a one-axis concentration
    // (which doubled the solar energy), a round trip gives back what the user typed, and the
    // calculation uses what is shown.
    void arrayKindPathsGiveBackWhatWasTyped() {
        const int area = 9, slope = 10, axis = 12; // utility interface: the array rows are items 9..
        Doc straight(false);
        QVERIFY(straight.doc.setArrayKind(3));
        std::string error;
        QVERIFY2(straight.doc.calculate(error), error.c_str());
        const double oneAxisSolar = straight.st->perf.hourly[13][0][1];

        Doc d(false);
        QVERIFY(d.doc.setArrayKind(2));
        d.doc.setChoice(1, axis, 2); // NS
        QVERIFY(d.doc.setArrayKind(1));
        QVERIFY(d.doc.setArrayKind(3));
        QCOMPARE(d.st->cs.params.get(1, 1, axis), 1.0); // the concentration ratio, not NS
        QVERIFY2(d.doc.calculate(error), error.c_str());
        QCOMPARE(d.st->perf.hourly[13][0][1], oneAxisSolar);
        QVERIFY(d.doc.setArrayKind(2));
        QCOMPARE(d.st->cs.params.get(1, 1, axis), 2.0); // NS again

        Doc e(false);
        QVERIFY(e.doc.setArrayKind(3));
        QVERIFY(e.doc.setParameter(1, axis, 2)); // concentration 2
        QVERIFY(e.doc.setArrayKind(4));
        QVERIFY(e.doc.setArrayKind(2));
        QCOMPARE(e.st->cs.params.get(1, 1, axis), 1.0); // EW, never chosen otherwise

        // Flat-plate slope 25 comes back through the two-axis array, and through a unit switch
        // and another system kind on the way; the area shown is kept all along.
        Doc f(false);
        QVERIFY(f.doc.setParameter(1, slope, 25));
        QVERIFY(f.doc.setArrayKind(4));
        QCOMPARE(f.st->cs.params.get(1, 1, slope), 1.0);
        QVERIFY(f.doc.setArrayKind(1));
        QCOMPARE(f.st->cs.params.get(1, 1, slope), 25.0);
        QVERIFY(f.doc.setArrayKind(4));
        QVERIFY(f.doc.setUnitSystem(Eng));
        QVERIFY(f.doc.setSystemKind(2));
        QVERIFY(f.doc.setArrayKind(3));
        QVERIFY(f.doc.setSystemKind(1));
        const double areaInFeet = f.st->cs.params.get(1, 1, area);
        QVERIFY(std::fabs(areaInFeet - 30 / 0.0929) < 0.1);
        QVERIFY(f.doc.setArrayKind(1));
        QCOMPARE(f.st->cs.params.get(1, 1, slope), 25.0);
        QCOMPARE(f.st->cs.params.get(1, 1, area), areaInFeet);
    }

    // What was had is forgotten with the case: after opening a case (or putting one in place) a
    // kind starts from its own values. A case read from a file is taken as stored: its array
    // kind with the values it holds.
    void arrayKindMemoryGoesWithTheCase() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("twoaxis.PVZ").toStdString();
        std::string error;
        auto stored = testfix::makeCase(1, 4, false);
        stored->cs.params.set(1, 1, 10, 3); // a concentrating two-axis array
        QVERIFY2(saveCaseFile(path, *stored, WindowLayout{}, error), error.c_str());

        Doc d(false);
        QVERIFY(d.doc.setParameter(1, 10, 25));
        QVERIFY(d.doc.setArrayKind(4));
        WindowLayout layout;
        QVERIFY2(d.doc.open(path, layout, error), error.c_str());
        QCOMPARE(d.st->cs.arrayKind, std::int16_t(4));
        QCOMPARE(d.st->cs.params.get(1, 1, 10), 3.0);
        QVERIFY(d.doc.setArrayKind(1));
        QCOMPARE(d.st->cs.params.get(1, 1, 10), 40.0); // not the 25 of the case before

        QVERIFY(d.doc.setParameter(1, 10, 25));
        QVERIFY(d.doc.setArrayKind(4));
        d.doc.replace(d.st->cs, d.st->loc);
        QVERIFY(d.doc.setArrayKind(1));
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
