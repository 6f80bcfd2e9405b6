#include "app/casedocument.h"

#include "engine/calculation.h"
#include "model/casesetup.h"
#include "model/fileerror.h"
#include "model/loadfile.h"
#include "model/real48.h"
#include "model/unitswitch.h"
#include "weather/core/locationlist.h"

#include <cmath>
#include <memory>
#include <stdexcept>

namespace pvz {

CaseDocument::CaseDocument(AppState& st, QObject* parent) : QObject(parent), st_(st) {}

void CaseDocument::newWindowBuild(int window) {
    ++windowBuild_[static_cast<std::size_t>(window)];
}

void CaseDocument::changed(bool needsSaving, bool invalidatesResults) {
    if (needsSaving) st_.run.fileChanged = true;
    if (invalidatesResults) st_.run.resultsValid = false;
    emit caseChanged();
    if (invalidatesResults) emit resultsInvalidated();
}

template <class Change> void CaseDocument::allOrNothing(Change change) {
    const CaseData cs = st_.cs;
    const LocationData loc = st_.loc;
    const CalcSetup calc = st_.calc;
    const ArrayRowMemory arrayRows = arrayRows_;
    try {
        change();
    } catch (...) {
        st_.cs = cs;
        st_.loc = loc;
        st_.calc = calc;
        arrayRows_ = arrayRows;
        throw;
    }
}

// ---- The whole case ---------------------------------------------------------------------------

bool CaseDocument::open(const std::string& path, WindowLayout& layout, std::string& error,
                        std::vector<std::uint8_t>* plotSection) {
    // Read and set up on a copy: a file that cannot be read, or whose slices cannot be converted
    // into its unit system, leaves the case as it was.
    auto next = std::make_unique<AppState>(st_);
    std::vector<std::uint8_t> section;
    if (!readCaseFile(path, *next, error, &layout, &section)) return false;
    const CaseData asRead = next->cs;
    try {
        prepareSlicesInUse(*next);
    } catch (const std::range_error& e) {
        error = fileIoError(FileErrOutOfRange, "reading", path, e.what());
        return false;
    }
    st_.cs = next->cs;
    st_.loc = next->loc;
    st_.calc = next->calc;
    converted_.clear();
    converted_.note(asRead, st_.cs);
    arrayRows_.clear();
    newWindowBuild(1);
    newWindowBuild(2);
    st_.run.fileChanged = false; // the case is what its file holds
    if (plotSection) *plotSection = std::move(section);
    changed(false, true);
    emit caseReplaced();
    return true;
}

void CaseDocument::replace(const CaseData& cs, const LocationData& loc) {
    allOrNothing([&] {
        st_.cs = cs;
        st_.loc = loc;
        prepareSlicesInUse(st_);
    });
    converted_.clear();
    converted_.note(cs, st_.cs);
    arrayRows_.clear();
    newWindowBuild(1);
    newWindowBuild(2);
    st_.run.fileChanged = false;
    changed(false, true);
    emit caseReplaced();
}

bool CaseDocument::save(const std::string& path, const WindowLayout& layout, std::string& error,
                        std::span<const std::uint8_t> plotSection) {
    if (!saveCaseFile(path, st_, layout, error, plotSection)) return false;
    st_.run.fileChanged = false;
    return true;
}

// ---- Plots -----------------------------------------------------------------------------------

void CaseDocument::plotsChanged() {
    changed(true, false);
}

// ---- Parameters -------------------------------------------------------------------------------

FieldTarget CaseDocument::fieldTarget(int window, int item) const {
    FieldTarget t;
    t.window = window;
    t.item = item;
    if (window < 1 || window > 2) return t;
    t.kind = st_.cs.windowType[static_cast<std::size_t>(window)];
    t.arrayKind = window == 1 ? st_.cs.arrayKind : 0;
    t.units = st_.cs.unitSystem;
    t.build = windowBuild_[static_cast<std::size_t>(window)];
    return t;
}

bool CaseDocument::isCurrent(const FieldTarget& target) const {
    return target.window >= 1 && target.window <= 2 && target.kind > 0 &&
           target == fieldTarget(target.window, target.item);
}

bool CaseDocument::setParameter(const FieldTarget& target, double value) {
    if (!isCurrent(target)) return false;
    // Compared at storage precision: a value left as it was shown changes nothing.
    if (roundToReal48(value) == st_.cs.params.get(target.window, target.kind, target.item)) return false;
    st_.cs.params.set(target.window, target.kind, target.item, value);
    changed(true, true);
    return true;
}

bool CaseDocument::setParameter(int window, int item, double value) {
    return setParameter(fieldTarget(window, item), value);
}

bool CaseDocument::setChoice(const FieldTarget& target, int choice) {
    if (!isCurrent(target)) return false;
    const double r = std::nearbyint(st_.cs.params.get(target.window, target.kind, target.item));
    const long long old = (std::isfinite(r) && std::fabs(r) < 1e9) ? static_cast<long long>(r) : 0;
    if (choice == old) return false;
    st_.cs.params.set(target.window, target.kind, target.item, choice);
    changed(true, true);
    return true;
}

bool CaseDocument::setChoice(int window, int item, int choice) {
    return setChoice(fieldTarget(window, item), choice);
}

void CaseDocument::invalidateResults() {
    changed(false, true);
}

bool CaseDocument::storeSeries(const SeriesParam& p, int& seriesNo, std::span<const double> values) {
    const CaseData before = st_.cs;
    if (!pvz::storeSeries(st_.cs, p, seriesNo, values)) return false;
    if (seriesStateDiffers(before, st_.cs)) changed(true, true);
    return true;
}

void CaseDocument::makeConstant(const SeriesParam& p, int& seriesNo, double value) {
    const CaseData before = st_.cs;
    pvz::makeConstant(st_.cs, p, seriesNo, value);
    if (seriesStateDiffers(before, st_.cs)) changed(true, true);
}

// ---- The load ---------------------------------------------------------------------------------

void CaseDocument::setLoadHour(int row, int hour, double watts) {
    if (row < 0 || row > 12 || hour < 1 || hour > 24) return;
    LoadTable& load = st_.cs.load;
    const auto h = static_cast<std::size_t>(hour);
    bool differs = load[static_cast<std::size_t>(row)][h] != watts;
    load[static_cast<std::size_t>(row)][h] = watts;
    if (row == 0)
        for (std::size_t m = 1; m <= 12; ++m) {
            differs = differs || load[m][h] != watts;
            load[m][h] = watts;
        }
    if (differs) changed(true, true);
}

void CaseDocument::copyLoadToEveryMonth() {
    LoadTable& load = st_.cs.load;
    bool differs = false;
    for (std::size_t m = 1; m <= 12; ++m) {
        differs = differs || load[m] != load[0];
        load[m] = load[0];
    }
    if (differs) changed(true, true);
}

void CaseDocument::setLoad(const LoadTable& load) {
    const bool differs = loadHoursDiffer(st_.cs.load, load);
    st_.cs.load = load;
    if (differs) changed(true, true);
}

void CaseDocument::restoreLoad(const LoadTable& load, bool changedBefore) {
    st_.cs.load = load;
    st_.run.fileChanged = changedBefore;
    emit caseChanged();
}

// ---- The location ---------------------------------------------------------------------------

void CaseDocument::setLocation(const LocationData& loc) {
    const bool differs = !sameLocation(st_.loc, loc);
    st_.loc = loc;
    if (differs) changed(true, true);
    emit locationChanged();
}

void CaseDocument::setWeatherFileName(const String15& name) {
    st_.loc.weatherFileName = name;
}

// ---- Units and kinds ------------------------------------------------------------------------

void CaseDocument::prepareWindowSlice(int window) {
    const CaseData before = st_.cs;
    prepareSlice(st_, window);
    converted_.note(before, st_.cs);
}

bool CaseDocument::setUnitSystem(UnitSystemType to) {
    const UnitSystemType from = st_.cs.unitSystem;
    if (from == to) return false;
    const CaseData before = st_.cs;
    allOrNothing([&] { switchUnitSystem(st_, to); });
    converted_.note(before, st_.cs);
    changed(true, true);
    emit unitsChanged(from, to);
    return true;
}

bool CaseDocument::setSystemKind(int kind) {
    if (kind < 1 || kind > 3 || st_.cs.windowType[1] == kind) return false;
    const CaseData before = st_.cs;
    allOrNothing([&] {
        st_.cs.windowType[1] = static_cast<std::int16_t>(kind);
        prepareSlice(st_, 1);
    });
    converted_.note(before, st_.cs);
    newWindowBuild(1);
    changed(true, true);
    emit inputWindowChanged(1);
    return true;
}

bool CaseDocument::setArrayKind(int kind) {
    if (kind < 1 || kind > 4 || st_.cs.arrayKind == kind) return false;
    const CaseData before = st_.cs;
    allOrNothing([&] {
        changeArrayKind(st_.cs, kind, arrayRows_);
        prepareSlice(st_, 1);
    });
    converted_.note(before, st_.cs);
    newWindowBuild(1);
    changed(true, true);
    emit inputWindowChanged(1);
    return true;
}

bool CaseDocument::setEconomics(bool on) {
    if (on == economicsOn()) return false;
    const CaseData before = st_.cs;
    allOrNothing([&] {
        st_.cs.windowType[2] = on ? 1 : 0;
        if (on) prepareSlice(st_, 2);
    });
    converted_.note(before, st_.cs);
    newWindowBuild(2);
    changed(true, false);
    emit inputWindowChanged(2);
    return true;
}

// ---- The calculation --------------------------------------------------------------------------

bool CaseDocument::calculate(std::string& error) {
    const bool ok = calculateCase(st_, error);
    st_.run.resultsValid = ok;
    st_.run.economicsCalculated = ok && economicsOn();
    if (ok)
        emit resultsCalculated();
    else
        emit resultsInvalidated();
    return ok;
}

} // namespace pvz
