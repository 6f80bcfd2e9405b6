#pragma once
// The case document: the case being edited and the one way to change it. The main window owns
// it; the input windows, the dialogs and the commands change the case only through it, and the
// windows that show the case or its results follow its signals.
//
// Every change goes through one place that marks the case changed (it needs saving) and, where
// the change touches what the results were calculated from, makes the results invalid; the
// document then announces it: caseChanged for any change, resultsInvalidated when the results
// no longer belong to the case, resultsCalculated when a calculation left valid results.
// Windows below the application (the weather dialogs) reach it as a CaseEditor.
#include "model/arraykind.h"
#include "model/caseeditor.h"
#include "model/casefile.h"
#include "model/convertedvalues.h"
#include "model/series.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pvz {

// The parameter an input field was made to edit: row `item` of the slice (window, kind), among
// the array rows of arrayKind (window 1), shown in unit system `units`, in the window's build
// `build` (the document counts each time a window's rows are laid out anew: another case,
// another system or array kind, economics on or off). A field writes only while all of it still
// holds; a field made before any of it changed writes nothing.
struct FieldTarget {
    int window = 0;
    int item = 0;
    int kind = 0;
    int arrayKind = 0; // window 1 only; 0 for window 2
    UnitSystemType units = SI;
    std::uint64_t build = 0;
    bool operator==(const FieldTarget&) const = default;
};

class CaseDocument : public QObject, public CaseEditor {
    Q_OBJECT
public:
    // st: the storage of the case (the program-wide instance in the running program).
    explicit CaseDocument(AppState& st, QObject* parent = nullptr);

    const AppState& state() const override { return st_; }
    bool changed() const { return st_.run.fileChanged; }
    bool resultsValid() const { return st_.run.resultsValid; }
    bool economicsOn() const { return pvz::economicsOn(st_.cs); }
    // The values a conversion into other units put into the case and the case still holds (shown
    // with their rows' decimals; model/convertedvalues.h).
    const ConvertedValues& convertedValues() const { return converted_; }
    // Prepares slice (window, windowType[window]) as opening a case does, converting a slice
    // stored in the other unit system; for a case put in place directly (tests). Sets no flag.
    void prepareWindowSlice(int window);

    // ---- The whole case ---------------------------------------------------------------------
    // Reads a case file and makes it the case, its slices prepared for the input windows (and
    // calculated as stored: its array kind with the values it holds); the case counts as unchanged (it is
    // what the file holds), the results become invalid and caseReplaced follows. On failure nothing changes
    // and error names the file and the fault. plotSection, when given, receives the bytes of the file's plot
    // section as they are (unchecked).
    bool open(const std::string& path, WindowLayout& layout, std::string& error,
              std::vector<std::uint8_t>* plotSection = nullptr);
    // Makes cs and loc the case, unchanged, as open does.
    void replace(const CaseData& cs, const LocationData& loc);
    // Writes the case; once written it no longer counts as changed. On failure nothing changes.
    bool save(const std::string& path, const WindowLayout& layout, std::string& error,
              std::span<const std::uint8_t> plotSection = NoPlotsSection);

    // ---- Plots ------------------------------------------------------------------------------
    // A plot saved with the case was made, changed, renamed or removed: the case needs saving;
    // the results stay valid.
    void plotsChanged();

    // ---- Parameters -------------------------------------------------------------------------
    // Row `item` of input window `window` as the case now lays it out.
    FieldTarget fieldTarget(int window, int item) const;
    // The target still names that row: same slice, kind, array kind, units and window build.
    bool isCurrent(const FieldTarget& target) const;
    // Stores value as the target's number row. A target that is no longer current stores
    // nothing. When the stored value differs (at storage precision), the case is changed and its
    // results invalid; a value equal to the stored one changes nothing. Returns whether it was
    // stored and differed.
    bool setParameter(const FieldTarget& target, double value);
    // The same for row `item` of input window `window`'s slice as it now is.
    bool setParameter(int window, int item, double value);
    // Stores the choice (index + 1, 0 for none) of the target's choice row, under the same rules:
    // a different stored choice changes the case and invalidates its results; the same choice
    // changes nothing.
    bool setChoice(const FieldTarget& target, int choice);
    bool setChoice(int window, int item, int choice);
    // The results no longer belong to what the windows show.
    void invalidateResults();
    // The parameter's series (see model/series.h). A series that differs from before marks the
    // case changed and its results invalid. storeSeries is false, changing nothing, when a new
    // monthly slot is needed and none is free.
    bool storeSeries(const SeriesParam& p, int& seriesNo, std::span<const double> values);
    void makeConstant(const SeriesParam& p, int& seriesNo, double value);

    // ---- The load ---------------------------------------------------------------------------
    // Hour `hour` (1..24) of load row `row` (0 "every month", 1..12 the months) becomes watts;
    // a value written into row 0 is written into every month as well. A value that differs
    // marks the case changed and its results invalid.
    void setLoadHour(int row, int hour, double watts);
    // Every month takes row 0 whole; marks as setLoadHour does when a month differed.
    void copyLoadToEveryMonth();
    // The hourly load becomes load (a load file read); a load whose hours differ marks the case
    // changed and its results invalid.
    void setLoad(const LoadTable& load);
    // Puts the load back as it was before an edit was cancelled, and whether the case counted as
    // changed then.
    void restoreLoad(const LoadTable& load, bool changedBefore);

    // ---- The location (CaseEditor) ----------------------------------------------------------
    void setLocation(const LocationData& loc) override;
    void setWeatherFileName(const String15& name) override;

    // ---- Units and kinds --------------------------------------------------------------------
    // Converts the location and the slices in use into `to`, all or nothing (a value that
    // would not fit throws std::range_error naming its row and changes nothing); the case is
    // changed and its results invalid. False when the case is already in `to`.
    bool setUnitSystem(UnitSystemType to);
    // A new system kind (1 utility interface, 2 battery storage, 3 stand-alone) or array kind
    // (1 flat-plate, 2 CPC, 3 one-axis, 4 two-axis): slice 1 is prepared for it (a failure
    // throws and changes nothing), the case is changed and its results invalid, and
    // inputWindowChanged(1) follows. False when the kind is already the case's. A new array kind
    // never shows a value under another row's label (model/arraykind.h): each of its rows keeps
    // the value of the row of the same label just shown, else gets back what the user last had
    // in it while this case is open, else starts from the kind's own value. Opening a case or
    // putting one in place forgets what was had.
    bool setSystemKind(int kind);
    bool setArrayKind(int kind);
    // Economics on (slice 2 prepared; a failure throws and changes nothing) or off: the case is
    // changed and inputWindowChanged(2) follows; the results stay as they are. False when
    // economics already are so.
    bool setEconomics(bool on);

    // ---- The calculation --------------------------------------------------------------------
    // Calculates the case (engine/calculation.h). On success the results are valid and
    // resultsCalculated follows; otherwise they are invalid (resultsInvalidated) and error says
    // why.
    bool calculate(std::string& error);

signals:
    // Anything of the case changed: a parameter, a series, the load, the location, the units,
    // a kind, economics on or off, another case.
    void caseChanged();
    // The results no longer belong to the case: windows showing them hide.
    void resultsInvalidated();
    // A calculation left valid results: the results windows show them.
    void resultsCalculated();
    // Another case replaced the whole case: the input windows are built anew.
    void caseReplaced();
    // Input window `window` must be built anew for its new kind (window 1), or appear or go (window 2,
    // economics on or off).
    void inputWindowChanged(int window);
    // The slices and the location were converted: the input windows show their values again.
    void unitsChanged(UnitSystemType from, UnitSystemType to);
    // The current location changed.
    void locationChanged();

private:
    // The one place a change is recorded: the case needs saving (when asked) and its results are
    // invalid (when asked); then the signals.
    void changed(bool needsSaving, bool invalidatesResults);
    // Runs `change` on the case; when it throws, the case, its calculation set-up and the array
    // rows remembered are put back as they were and the exception goes on.
    template <class Change> void allOrNothing(Change change);

    // Window `window`'s rows are laid out anew: fields made before write nothing.
    void newWindowBuild(int window);

    AppState& st_;
    ConvertedValues converted_;
    // How many times each input window's rows were laid out anew ([1], [2]).
    std::array<std::uint64_t, 3> windowBuild_{};
    // The array rows of each kind left while this case is open, per system slice.
    ArrayRowMemory arrayRows_;
};

} // namespace pvz
