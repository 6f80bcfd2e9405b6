// Start-up of the program's frame against an empty main window with an MDI area, measured the
// same way: this benchmark starts itself as a child process that builds one of the two and
// reports as soon as its window is on the screen and painted; the time runs from starting the
// process to that report, libraries, fonts and all. The program starts on the shipped default
// case, maximised, without the opening About box (which comes after the frame). Target: the
// program's frame within 1.2 times the empty window's time.
//
// Run it on the display to be measured, e.g. QT_QPA_PLATFORM=xcb DISPLAY=:0 pvz_qt_bench
// --benchmark_filter=Startup (offscreen, the default of these benchmarks, shows nothing and
// measures only the work). The in-process pair below measures the windows' own work alone.
#include "bench_startup.h"

#include "app/mainwindow.h"
#include "gui/dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QScreen>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace pvz::bench {

namespace {

constexpr const char* ChildOption = "--startup-child=";
constexpr const char* ShownMark = "shown";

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

std::unique_ptr<QWidget> openProgramFrame() {
    auto frame = std::make_unique<MainWindow>(QString::fromUtf8(PVZ_PROGRAM_DIR));
    MainWindow::StartOptions options;
    options.showAbout = false;
    frame->startUp({}, options);
    return frame;
}

std::unique_ptr<QWidget> openFrame(const QString& which) {
    return which == QLatin1String("program") ? openProgramFrame() : openEmptyFrame();
}

// One cold start in a child process; returns the milliseconds until it reported its window, or
// a negative number when it did not.
double childStart(const QString& which) {
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QString::fromLatin1(ChildOption) + which});
    QElapsedTimer t;
    t.start();
    child.start();
    if (!child.waitForStarted(10000)) return -1;
    QByteArray out;
    while (!out.contains(ShownMark) && child.state() != QProcess::NotRunning && t.elapsed() < 20000)
        if (child.waitForReadyRead(20000)) out += child.readAllStandardOutput();
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    child.waitForFinished(20000);
    return out.contains(ShownMark) ? ms : -1;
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
        const double e = childStart(QStringLiteral("empty"));
        const double p = childStart(QStringLiteral("program"));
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
    QString which;
    for (const QString& a : QCoreApplication::arguments())
        if (a.startsWith(QLatin1String(ChildOption))) which = a.mid(int(qstrlen(ChildOption)));
    ShownReporter reporter;
    qApp->installEventFilter(&reporter);
    auto frame = openFrame(which);
    waitUntilExposed(*frame);
    return 0;
}

} // namespace pvz::bench
