// Start-up of the program's frame against an empty main window with an MDI area, measured the
// same way: this benchmark starts itself as a child process that builds one of the two and
// reports as soon as its window is on the screen and painted; the time runs from starting the
// process to that report, libraries, fonts and all. The program starts on the shipped default
// case, maximised, without the opening About box (which comes after the frame). Target: the
// program's frame within 1.2 times the empty window's time.
//
// A second pair starts the program on a case that holds 26 plots and on the same case without
// them: the first window on the screen, and the start-up done (the case read and its windows
// shown). Target: the plots add at most 50 ms.
//
// Run it on the display to be measured, e.g. QT_QPA_PLATFORM=xcb DISPLAY=:0 pvz_qt_bench
// --benchmark_filter=Startup (offscreen, the default of these benchmarks, shows nothing and
// measures only the work). The in-process pair below measures the windows' own work alone.
#include "bench_startup.h"

#include "app/mainwindow.h"
#include "gui/dialogs.h"
#include "plot/core/plotfile.h"
#include "plot/core/plotmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pvz::bench {

namespace {

constexpr const char* ChildOption = "--startup-child=";
constexpr const char* CaseOption = "--startup-case=";
constexpr const char* ShownMark = "shown";
constexpr const char* ReadyMark = "ready";

// Reports the first window put on the screen, once it has been painted: the moment the user sees
// the program. The program goes on building its windows after that, as it does when started.
class ShownReporter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (e->type() != QEvent::Expose || !window || window->transientParent()) return false;
        qApp->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, e); // painted now
        if (window->isExposed()) {
            std::fputs(ShownMark, stdout);
            std::fflush(stdout);
        } else {
            qApp->installEventFilter(this);
        }
        return true;
    }
};

// Lets events through until the window is on the screen.
void waitUntilExposed(QWidget& w) {
    QElapsedTimer t;
    t.start();
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

std::unique_ptr<QWidget> openEmptyFrame() {
    auto frame = std::make_unique<QMainWindow>();
    frame->setCentralWidget(new QMdiArea(frame.get()));
    if (QScreen* sc = QGuiApplication::primaryScreen()) frame->setGeometry(sc->availableGeometry());
    frame->showMaximized();
    return frame;
}

// The program's frame on a case file (empty: the shipped default case).
std::unique_ptr<QWidget> openProgramFrame(const QString& caseFile) {
    auto frame = std::make_unique<MainWindow>(QString::fromUtf8(PVZ_PROGRAM_DIR));
    MainWindow::StartOptions options;
    options.showAbout = false;
    frame->startUp(caseFile.isEmpty() ? QStringList() : QStringList{caseFile}, options);
    return frame;
}

std::unique_ptr<QWidget> openFrame(const QString& which, const QString& caseFile = {}) {
    return which == QLatin1String("program") ? openProgramFrame(caseFile) : openEmptyFrame();
}

// Milliseconds from starting a child to its reports; negative for a report that did not come.
struct ChildTimes {
    double shown = -1; // the first window on the screen
    double ready = -1; // the start-up done
};

// One cold start in a child process, on a case file when one is given.
ChildTimes childStart(const QString& which, const QString& caseFile = {}) {
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    QStringList args{QString::fromLatin1(ChildOption) + which};
    if (!caseFile.isEmpty()) args << QString::fromLatin1(CaseOption) + caseFile;
    child.setArguments(args);
    QElapsedTimer t;
    t.start();
    child.start();
    ChildTimes times;
    if (!child.waitForStarted(10000)) return times;
    QByteArray out;
    while (times.ready < 0 && child.state() != QProcess::NotRunning && t.elapsed() < 20000) {
        if (!child.waitForReadyRead(20000)) continue;
        out += child.readAllStandardOutput();
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        if (times.shown < 0 && out.contains(ShownMark)) times.shown = ms;
        if (out.contains(ReadyMark)) times.ready = ms;
    }
    child.waitForFinished(20000);
    return times;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each iteration starts the empty window and the program in turn, so that both meet the same
// load of the machine; the iteration's time is the program's. The counters give the medians and
// their ratio (the figure to keep at 1.2 or below).
void BM_StartupProgramAgainstEmptyFrame(benchmark::State& state) {
    std::vector<double> empty, program;
    for (auto _ : state) {
        const double e = childStart(QStringLiteral("empty")).shown;
        const double p = childStart(QStringLiteral("program")).shown;
        if (e < 0 || p < 0) {
            state.SkipWithError("a child did not show its window");
            return;
        }
        empty.push_back(e);
        program.push_back(p);
        state.SetIterationTime(p / 1000.0);
    }
    const double e = median(empty), p = median(program);
    state.counters["empty_ms"] = e;
    state.counters["program_ms"] = p;
    state.counters["ratio"] = e > 0 ? p / e : 0;
}
BENCHMARK(BM_StartupProgramAgainstEmptyFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(41);

// The shipped default case as it is (its plot section holds no plot) and with 26 plots of two
// curves each, as the Monthly Plot command makes them.
QByteArray caseWithPlots(const QByteArray& plain, int plots) {
    std::size_t offset = 0;
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(plain.constData());
    if (!plot::findPlotSection({bytes, static_cast<std::size_t>(plain.size())}, offset, error)) return {};
    std::vector<plot::Plot> made;
    for (int k = 0; k < plots; ++k) {
        std::vector<plot::Curve> curves;
        for (int c = 0; c < 2; ++c) {
            plot::Curve curve;
            for (int m = 1; m <= 12; ++m) {
                curve.x.push_back(m);
                curve.y.push_back(500 + 400 * std::sin(m * 0.5 + k + c));
            }
            curve.axis[plot::AxisX].title.assignUtf8("Month");
            curve.axis[plot::AxisY].title.assignUtf8(c == 0 ? "Solar  [kW-hrs]" : "Load  [kW-hrs]");
            curve.axis[plot::AxisX].minimum = 1;
            curve.axis[plot::AxisX].maximum = 12;
            curve.axis[plot::AxisY].maximum = 1000;
            curves.push_back(std::move(curve));
        }
        auto plot = plot::makePlot(std::move(curves), plot::MonthlyPlot, "Plot " + std::to_string(k + 1),
                                   [](std::string_view t) { return static_cast<int>(8 * t.size()); });
        if (plot) made.push_back(std::move(*plot));
    }
    const std::vector<std::uint8_t> section = plot::serializePlotSection(made);
    return plain.left(static_cast<qsizetype>(offset)) +
           QByteArray(reinterpret_cast<const char*>(section.data()), static_cast<qsizetype>(section.size()));
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Each iteration starts the program on the case without plots and on the case with 26 plots in
// turn; the iteration's time is the second's start-up. The counters give the medians of the
// first window and of the finished start-up, and what the plots add to each.
void BM_StartupCaseWithPlotsAgainstWithout(benchmark::State& state) {
    QTemporaryDir dir;
    QFile defaults(QString::fromUtf8(PVZ_PROGRAM_DIR) + "/Defaults.PVZ");
    const QByteArray plain = defaults.open(QIODevice::ReadOnly) ? defaults.readAll() : QByteArray();
    const QByteArray withPlots = caseWithPlots(plain, 26);
    const QString plainPath = dir.filePath("NOPLOTS.PVZ"), plotsPath = dir.filePath("PLOTS.PVZ");
    if (withPlots.isEmpty() || !writeFile(plainPath, plain) || !writeFile(plotsPath, withPlots)) {
        state.SkipWithError("the cases could not be written");
        return;
    }
    std::vector<double> shownPlain, shownPlots, readyPlain, readyPlots;
    for (auto _ : state) {
        const ChildTimes a = childStart(QStringLiteral("program"), plainPath);
        const ChildTimes b = childStart(QStringLiteral("program"), plotsPath);
        if (a.ready < 0 || b.ready < 0) {
            state.SkipWithError("a child did not finish its start-up");
            return;
        }
        shownPlain.push_back(a.shown);
        shownPlots.push_back(b.shown);
        readyPlain.push_back(a.ready);
        readyPlots.push_back(b.ready);
        state.SetIterationTime(b.ready / 1000.0);
    }
    state.counters["case_kB"] = static_cast<double>(withPlots.size()) / 1024.0;
    state.counters["shown_no_plots_ms"] = median(shownPlain);
    state.counters["shown_26_plots_ms"] = median(shownPlots);
    state.counters["ready_no_plots_ms"] = median(readyPlain);
    state.counters["ready_26_plots_ms"] = median(readyPlots);
    state.counters["ready_added_ms"] = median(readyPlots) - median(readyPlain);
}
BENCHMARK(BM_StartupCaseWithPlotsAgainstWithout)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);

// The windows' own work in a running application: built, shown and on the screen.
void frameInProcess(benchmark::State& state, const char* which) {
    Dialogs::setTestMode(true); // no box may wait for an answer
    for (auto _ : state) {
        auto frame = openFrame(QString::fromLatin1(which));
        waitUntilExposed(*frame);
        benchmark::DoNotOptimize(frame.get());
        state.PauseTiming();
        frame.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_FrameInProcessEmpty(benchmark::State& state) {
    frameInProcess(state, "empty");
}
BENCHMARK(BM_FrameInProcessEmpty)->Unit(benchmark::kMillisecond);

void BM_FrameInProcessProgram(benchmark::State& state) {
    frameInProcess(state, "program");
}
BENCHMARK(BM_FrameInProcessProgram)->Unit(benchmark::kMillisecond);

} // namespace

bool isStartupChild(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith(ChildOption)) return true;
    return false;
}

int runStartupChild() {
    QString which, caseFile;
    for (const QString& a : QCoreApplication::arguments()) {
        if (a.startsWith(QLatin1String(ChildOption))) which = a.mid(int(qstrlen(ChildOption)));
        if (a.startsWith(QLatin1String(CaseOption))) caseFile = a.mid(int(qstrlen(CaseOption)));
    }
    ShownReporter reporter;
    qApp->installEventFilter(&reporter);
    auto frame = openFrame(which, caseFile);
    waitUntilExposed(*frame);
    // The start-up has read the case and shown its windows: the events it left are handled.
    QCoreApplication::processEvents();
    std::fputs(ReadyMark, stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace pvz::bench
