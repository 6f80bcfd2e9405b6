// Opening the location dialog on the shipped weather files: the file list, then the 1020
// locations of USA.WEA read, sorted and put into the list box with the current one selected;
// and switching the order to state. Target: 50 ms.
#include "app/casedocument.h"
#include "gui/dialogs.h"
#include "model/appstate.h"
#include "weather/locationdialog.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QRadioButton>

#include <benchmark/benchmark.h>

namespace {

using namespace pvz;

AppState& shippedState() {
    AppState& st = state();
    st = AppState{};
    st.programDir = std::string(PVZ_PROGRAM_DIR) + "/";
    st.cs.unitSystem = SI;
    st.cs.windowType = {0, 1, 0};
    st.loc.weatherFileName.assignUtf8("USA.WEA");
    st.loc.cityNumber = 1;
    st.loc.cityName.assignUtf8("Phoenix Sky Harbor Intl AP AZ");
    return st;
}

void BM_OpenLocationDialog(benchmark::State& state) {
    Dialogs::setTestMode(true);
    CaseDocument doc(shippedState());
    LocationDialog d(doc);
    for (auto _ : state) {
        d.activate();
        QCoreApplication::processEvents(); // what the dialog's event loop does next
        benchmark::DoNotOptimize(d.LocationList->currentRow());
    }
    if (d.LocationList->count() != 1020 || d.LocationList->selectedItems().isEmpty())
        state.SkipWithError("the shipped USA.WEA was not listed with the current location selected");
    state.counters["locations"] = d.LocationList->count();
}
BENCHMARK(BM_OpenLocationDialog)->Unit(benchmark::kMillisecond);

void BM_SwitchToStateOrder(benchmark::State& state) {
    Dialogs::setTestMode(true);
    CaseDocument doc(shippedState());
    LocationDialog d(doc);
    d.activate();
    bool byState = false;
    for (auto _ : state) {
        byState = !byState;
        (byState ? d.ByStateButton : d.ByCityButton)->setChecked(true);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(d.LocationList->count());
    }
    if (d.LocationList->count() != 1020) state.SkipWithError("the shipped USA.WEA was not listed");
}
BENCHMARK(BM_SwitchToStateOrder)->Unit(benchmark::kMillisecond);

} // namespace
