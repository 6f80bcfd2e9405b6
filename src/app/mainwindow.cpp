#include "app/mainwindow.h"

#include "app/about.h"
#include "app/appwindows.h"
#include "app/casedocument.h"
#include "app/help.h"
#include "app/inputwindow.h"
#include "app/pathbytes.h"
#include "app/qtuihooks.h"
#include "gui/childwindow.h"
#include "gui/dialogs.h"
#include "gui/pathfit.h"
#include "model/appstate.h"
#include "model/casefile.h"
#include "model/filesafety/ordinaryfile.h"
#include "model/filesafety/recovery.h"
#include "model/messages.h"
#include "plot/core/plotfile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <QWindow>

#include <algorithm>

namespace pvz {

namespace {

MainWindow* theFrame = nullptr;
QtUiHooks qtHooks;

// A path as a menu item shows it after `before` (the item's text as shown, without its access
// key mark): a control character (a TAB would start the shortcut column) as a blank, '&'
// doubled (it would otherwise mark an access key), and folders left out from the path's middle
// where the item would be wider than `room` in the menu's font.
QString menuPathText(const QString& path, const QString& before, const QFont& font, int room) {
    QString t = displayedPath(path);
    for (QChar& c : t)
        if (c.category() == QChar::Other_Control) c = ' ';
    return fitPath(t, room, QFontMetrics(font), before).mid(before.size()).replace('&', "&&");
}

// Texts and paths for the program's core: a path keeps the bytes it was read from.
std::string toStd(const QString& s) {
    return pathBytes(s);
}

} // namespace

MainWindow* mainFrame() {
    return theFrame;
}

// Deletes a child window. The focus leaves it first, while the window is still whole, so no
// field of it handles a focus change in the middle of its destruction.
void MainWindow::destroyChild(QWidget* w) {
    if (!w) return;
    if (QWidget* focus = QApplication::focusWidget(); focus && w->isAncestorOf(focus)) focus->clearFocus();
    delete w;
}

// ---- Creation -------------------------------------------------------------------------------

MainWindow::MainWindow(const QString& programDir, QWidget* parent)
    : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    theFrame = this;
    setObjectName("ZORVENApp");
    setUiHooks(&qtHooks);
    setWindowTitle("PV Zorven");
    setCentralWidget(mdi_);
    // A window that reaches past a shrunk frame stays reachable: the frame scrolls to it.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    resize(1000, 700);

    QString dir = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    dir = QDir::fromNativeSeparators(QFileInfo(dir).absoluteFilePath());
    if (!dir.endsWith('/')) dir += '/';
    programDir_ = dir;

    // The program-wide state is the document's storage: it starts without a load or series.
    AppState& st = state();
    st.programDir = toStd(programDir_);
    st.cs.load = LoadTable{};
    for (auto& s : st.cs.monthlySeries) s.reset();
    for (auto& w : windowTable()) w = nullptr;
    document_ = new CaseDocument(st, this);
    followDocument();

    DefaultFileName = programDir_ + DefaultCaseName;
    FileName = DefaultFileName;

    // The menus in the frame, as in every MDI frame; asking the desktop for a global menu bar
    // of its own would also cost the start-up a round trip to the session bus.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    buildMenus();
    loadRecentList();

    installHelpKeys();
    installAppExtensions(*this);
}

MainWindow::~MainWindow() {
    // Children go first, while the shared pointers to them can still be cleared. Nothing typed
    // is committed any more: the program is ending.
    bool& settingUp = appWindows().SettingUp;
    const bool wasSettingUp = settingUp;
    settingUp = true;
    for (auto& w : windowTable()) destroyChild(w.data());
    for (QMdiSubWindow* w : mdi_->subWindowList()) destroyChild(w);
    settingUp = wasSettingUp;
    delete mdi_;
    mdi_ = nullptr;
    if (theFrame == this) theFrame = nullptr;
    setUiHooks(nullptr);
}

// ---- Menus -----------------------------------------------------------------------------------

void MainWindow::buildMenus() {
    QMenu* current = nullptr;
    auto addMenu = [&](const char* name, const char* caption) {
        current = menuBar()->addMenu(QString::fromUtf8(caption));
        current->setObjectName(name);
        current->menuAction()->setObjectName(QString(name) + "Title");
        menus_[name] = current;
    };
    auto item = [&](const char* name, const char* caption, const QKeySequence& key = {}, int help = 0) {
        QAction* a = current->addAction(QString::fromUtf8(caption));
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        if (help) a->setProperty("helpContext", help);
        a->setEnabled(false); // until a command is attached
        actions_[name] = a;
        return a;
    };
    auto sep = [&] { current->addSeparator(); };

    addMenu("menuFile", "&File");
    item("actionOpen", "&Open", {}, 101);
    item("actionSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), 102);
    item("actionSaveAs", "Save &as");
    sep();
    item("actionPrint", "&Print", QKeySequence(Qt::CTRL | Qt::Key_P), 104);
    item("actionPrinterSetup", "Printer Set&up", {}, 105);
    sep();
    item("actionExit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q), 106);

    addMenu("menuEdit", "&Edit");
    item("actionCut", "Cu&t", {}, 201);
    // Ctrl+X is the program's own Copy key; Ctrl+C, which no other item holds, serves as well.
    item("actionCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_X), 202)
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_C)});
    item("actionPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), 203);
    sep();
    item("actionMonthly", "&Monthly", QKeySequence(Qt::CTRL | Qt::Key_M), 204);
    sep();
    item("actionCopyWindow", "Copy &Window", {}, 205);

    addMenu("menuPreferences", "&Preferences");
    item("actionSIUnits", "&SI Units", {}, 301)->setCheckable(true);
    item("actionEnglishUnits", "&English Units", {}, 302)->setCheckable(true);
    sep();
    item("actionEconomicsOn", "Economics &On", {}, 303)->setCheckable(true);
    item("actionEconomicsOff", "Economics O&ff", {}, 304)->setCheckable(true);

    addMenu("menuSystem", "&System");
    item("actionUtilityInterface", "&Utility Interface", {}, 409)->setCheckable(true);
    item("actionBatteryStorage", "&Battery Storage", {}, 401)->setCheckable(true);
    item("actionStandAlone", "&Stand-Alone", {}, 402)->setCheckable(true);
    sep();
    item("actionFlatPlateArray", "&Flat-Plate Array", {}, 405)->setCheckable(true);
    item("actionCPCArray", "&CPC Array", {}, 406)->setCheckable(true);
    item("actionOneAxisArray", "&1-Axis Tracking Array", {}, 407)->setCheckable(true);
    item("actionTwoAxisArray", "&2-Axis Tracking Array", {}, 408)->setCheckable(true);

    addMenu("menuLoad", "&Load");
    item("actionChangeViewLoad", "&Change/View Load", {}, 501);
    sep();
    item("actionOpenLoadFile", "&Open Load File", {}, 503);
    item("actionSaveLoadFile", "&Save Load File", {}, 504);

    addMenu("menuWeather", "&Weather");
    item("actionSelectLocation", "&Select Data Location", {}, 601);
    item("actionChangeViewWeather", "&Change/View Data", {}, 602);
    sep();
    item("actionAddNewWeather", "&Add New Data", {}, 603);
    item("actionCreateWeatherFile", "Create &New Data File", {}, 206);

    addMenu("menuRun", "&Run/Plot");
    item("actionCalculate", "&Calculate", QKeySequence(Qt::Key_F2), 701);
    sep();
    item("actionParametricPlot", "&Parametric Plot", {}, 702);
    item("actionMonthlyPlot", "&Monthly Plot", {}, 703);

    // W is the Weather menu's key.
    addMenu("menuWindows", "Wi&ndows");
    item("actionShowSystemParameters", "&System Parameters");
    item("actionShowEconomicsParameters", "&Economics Parameters");
    item("actionShowPerformanceResults", "System &Performance");
    item("actionShowEconomicsResults", "Economics Pe&rformance");
    item("actionShowPlots", "P&lots");
    sep();
    item("actionTile", "&Tile");
    item("actionCascade", "&Cascade");
    sep();

    addMenu("menuHelp", "&Help");
    item("actionHelpIndex", "Help &Index");
    item("actionUsingHelp", "&Using Help");
    item("actionManual", "PV Zorven &Manual");
    sep();
    item("actionAbout", "&About PV Zorven");
    item("actionWebSite", "zorven &Web Site");

    // Shortcuts work while the frame or any child has the focus.
    for (auto& [name, a] : actions_) a->setShortcutContext(Qt::ApplicationShortcut);

    // The frame's own commands.
    setCommand("actionOpen", [this] { openCommand(); });
    setCommand("actionSave", [this] { saveCommand(); });
    setCommand("actionSaveAs", [this] { saveAsCommand(); });
    setCommand("actionExit", [this] { exitCommand(); });
    setCommand("actionHelpIndex", [this] { helpIndexCommand(); });
    setCommand("actionUsingHelp", [this] { usingHelpCommand(); });
    setCommand("actionManual", [this] { manualCommand(); });
    setCommand("actionAbout", [this] { aboutCommand(); });
    setCommand("actionWebSite", [this] { webSiteCommand(); });

    setCommand("actionShowSystemParameters", [this] { showChild(1); });
    setCommand("actionShowEconomicsParameters", [this] { showChild(2); });
    setCommand("actionShowPerformanceResults", [this] {
        if (document_->resultsValid()) showChild(3);
    });
    setCommand("actionShowEconomicsResults", [this] {
        if (economicsResultsValid(document_->state())) showChild(4);
    });
    setCommand("actionShowPlots", [this] {
        if (plotCount && plotCount() > 0 && showPlotWindow) showPlotWindow();
    });
    setCommand("actionTile", [this] { arrangeChildren(&QMdiArea::tileSubWindows); });
    setCommand("actionCascade", [this] { arrangeChildren(&QMdiArea::cascadeSubWindows); });
    setMenuOpenHandler("menuWindows", [this] { windowsMenuOpened(); });

    // F1: the help of the focused field (its "helpContext" property), else the contents.
    auto* f1 = new QAction(this);
    f1->setObjectName("ContextHelp");
    f1->setShortcut(QKeySequence(Qt::Key_F1));
    f1->setShortcutContext(Qt::ApplicationShortcut);
    addAction(f1);
    connect(f1, &QAction::triggered, this, [this] { runCommand([] { showHelpForFocus(); }); });
}

QAction* MainWindow::action(const QString& objectName) const {
    auto it = actions_.find(objectName);
    if (it != actions_.end()) return it->second;
    for (QAction* a : recentActions_)
        if (a->objectName() == objectName) return a;
    return nullptr;
}

QMenu* MainWindow::menu(const QString& objectName) const {
    auto it = menus_.find(objectName);
    return it == menus_.end() ? nullptr : it->second;
}

void MainWindow::setCommand(const QString& actionName, std::function<void()> command) {
    QAction* a = action(actionName);
    if (!a) throw std::logic_error("no menu item " + actionName.toStdString());
    auto old = commandConnections_.find(actionName);
    if (old != commandConnections_.end()) disconnect(old->second);
    commandConnections_[actionName] =
        connect(a, &QAction::triggered, this, [this, cmd = std::move(command)] { runCommand(cmd); });
    a->setEnabled(true);
}

void MainWindow::setMenuOpenHandler(const QString& menuName, std::function<void()> handler) {
    QMenu* m = menu(menuName);
    if (!m) throw std::logic_error("no menu " + menuName.toStdString());
    auto old = menuConnections_.find(menuName);
    if (old != menuConnections_.end()) disconnect(old->second);
    menuConnections_[menuName] =
        connect(m, &QMenu::aboutToShow, this, [this, h = std::move(handler)] { runCommand(h); });
}

bool MainWindow::runCommand(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const std::exception& e) {
        ++failedCommands_;
        const std::string text = e.what();
        showMessage(text.empty() ? std::string("An unexpected error occurred.") : text, MsgError, true);
    } catch (...) {
        ++failedCommands_;
        showMessage("An unexpected error occurred.", MsgError, true);
    }
    return false;
}

// The Windows menu offers the economics parameters while economics are on, the results while
// they are valid, the economics results while they belong to them, and the plots while there
// are any.
void MainWindow::windowsMenuOpened() {
    action("actionShowEconomicsParameters")->setEnabled(document_->economicsOn());
    action("actionShowPerformanceResults")->setEnabled(document_->resultsValid());
    action("actionShowEconomicsResults")->setEnabled(economicsResultsValid(document_->state()));
    action("actionShowPlots")->setEnabled(plotCount && plotCount() > 0);
}

// Tile and Cascade, then every child is kept inside the area (a child can ask for more room than
// the arrangement leaves it).
void MainWindow::arrangeChildren(void (QMdiArea::*arrange)()) {
    (mdi_->*arrange)();
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (auto* child = qobject_cast<ChildWindow*>(w); child && child->isVisible())
            child->ChildWindow::fitToFrame(); // inside the area, no larger than the arrangement
}

void MainWindow::showChild(int windowNo) {
    if (ChildWindow* w = windowTable()[static_cast<std::size_t>(windowNo)]) w->bringToFront();
}

void MainWindow::addChildWindow(ChildWindow* w) {
    if (!w || w->mdiArea()) return;
    // The area places every window it is given; one that has its own place (an input window
    // at the place the case keeps for it) goes back there.
    const bool placed = w->testAttribute(Qt::WA_Moved);
    const QPoint wanted = w->pos();
    mdi_->addSubWindow(w);
    if (placed) {
        w->move(wanted);
        w->fitToFrame();
    }
}

// ---- Following the document -----------------------------------------------------------------

void MainWindow::followDocument() {
    CaseDocument& doc = *document_;
    makeResultsWindowsFollow(doc, this);
    connect(&doc, &CaseDocument::caseReplaced, this, [this] {
        if (disposeAllPlots) disposeAllPlots();
        rebuildInputWindows();
    });
    connect(&doc, &CaseDocument::inputWindowChanged, this,
            [this](int window) { rebuildInputWindow(window); });
}

// ---- Start-up --------------------------------------------------------------------------------

void MainWindow::startUp(const QStringList& args, const StartOptions& options) {
    // The frame comes first, so that the user sees the program at once; its windows follow.
    if (options.maximized) {
        // Also where no window manager maximizes windows.
        if (QScreen* sc = screen()) setGeometry(sc->availableGeometry());
        showMaximized();
    } else {
        show();
    }
    waitUntilShown();

    if (createResultsWindows) runCommand(createResultsWindows);
    for (int i : {3, 4})
        if (ChildWindow* w = windowTable()[static_cast<std::size_t>(i)]) {
            addChildWindow(w);
            w->hideWindow();
        }
    startUpCase(args.join(' '));
    setSaveCaption(QString());

    if (options.showAbout) Dialogs::exec(*aboutBox());

    if (ChildWindow* w = appWindows().LastInputWindow) w->bringToFront();
}

// The start-up case: the given file, else the default case, else the built-in case. Each file
// that cannot be read is reported, and the program starts on the next one.
void MainWindow::startUpCase(const QString& name) {
    QStringList tries;
    if (!name.isEmpty()) tries << name;
    tries << DefaultFileName;
    for (int i = 0; i < tries.size(); ++i) {
        try {
            openCase(tries[i]);
            return;
        } catch (const std::exception& e) {
            QString text = QString::fromStdString(e.what());
            text += (i + 1 < tries.size()) ? "\n\nThe default case " + DefaultFileName + " is opened instead."
                                           : QString("\n\nThe program starts with its built-in case.");
            showMessage(toStd(text), MsgError, true);
        }
    }
    useBuiltInCase();
}

// A plain utility-interface system with a flat-plate array, in SI units, economics off. It
// serves when not even the default case can be read.
void MainWindow::useBuiltInCase() {
    CaseData cs;
    cs.unitSystem = SI;
    cs.windowType = {0, 1, 0};
    cs.arrayKind = 1;
    const double system[] = {0, 0, 45.0, 0.12, 25.0, 4.0, 0.95, 0.9, 10.0};
    for (int i = 0; i <= 8; ++i) cs.params.set(1, 1, i, system[i]);
    cs.params.set(1, 1, 9, 20.0);  // array area
    cs.params.set(1, 1, 10, 30.0); // slope
    cs.params.set(1, 1, 11, 0.0);  // azimuth
    FileName = DefaultFileName;
    document_->replace(cs, LocationData{});
}

// ---- Reading a case and rebuilding the input windows ------------------------------------

void MainWindow::openCase(const QString& name) {
    const QString path = name.isEmpty() ? DefaultFileName : name;
    offerInterruptedSaveBackup(path);
    WindowLayout layout;
    std::string error;
    std::vector<std::uint8_t> plotSection;
    if (!document_->open(toStd(path), layout, error, &plotSection)) throw CaseReadError(error);
    FileName = path;
    updateCaseCaption();
    // Plots that cannot be read or shown do not keep the case from opening: it opens without them.
    if (restorePlots)
        if (const std::string fault = restorePlots(plotSection, toStd(path)); !fault.empty())
            showMessage(fault, MsgError, true);
}

// What an interrupted save of the case file left is offered before the file is read (see
// offerInterruptedSave). Declined, it stays where it is named until the next save of the file
// removes it.
void MainWindow::offerInterruptedSaveBackup(const QString& path) {
    std::string error;
    if (!offerInterruptedSave(toStd(path), plot::isWholeCaseFile, error)) throw CaseReadError(error);
}

QString MainWindow::caseFolder() const {
    if (FileName == DefaultFileName) return programDir_;
    const QFileInfo fi(FileName);
    return fi.dir().exists() ? fi.absolutePath() + '/' : programDir_;
}

QString MainWindow::caseSaveName(const QString& suffix) const {
    if (FileName == DefaultFileName) return QString();
    return QFileInfo(FileName).completeBaseName() + suffix;
}

void MainWindow::updateCaseCaption() {
    if (ChildWindow* w = windowTable()[1])
        w->setCaptionFile(FileName == DefaultFileName ? QString() : FileName);
}

void MainWindow::rebuildInputWindows() {
    struct SettingUpGuard {
        bool& flag;
        explicit SettingUpGuard(bool& f) : flag(f) { flag = true; }
        ~SettingUpGuard() { flag = false; }
    } guard(appWindows().SettingUp);
    appWindows().CurrentField = nullptr;
    for (int window = 1; window <= 2; ++window) {
        destroyInputWindow(window);
        rebuildInputWindow(window);
    }
}

void MainWindow::rebuildInputWindow(int window) {
    // The new window is built before the old one goes.
    const bool wanted = document_->state().cs.windowType[static_cast<std::size_t>(window)] > 0;
    ChildWindow* fresh = wanted && buildInputWindow ? buildInputWindow(window) : nullptr;
    // A window built anew (another kind) takes the old one's place, fitted to its own rows.
    if (const ChildWindow* old = windowTable()[static_cast<std::size_t>(window)];
        fresh && old && old->mdiArea() && !old->isMaximized() && !old->isMinimized())
        fresh->move(old->pos());
    destroyInputWindow(window);
    if (!fresh) return;
    addChildWindow(fresh);
    windowTable()[static_cast<std::size_t>(window)] = fresh;
    appWindows().LastInputWindow = fresh;
    appWindows().LastActiveWindow = fresh;
    if (window == 1) updateCaseCaption();
    fresh->bringToFront();
}

void MainWindow::destroyInputWindow(int window) {
    auto& slot = windowTable()[static_cast<std::size_t>(window)];
    ChildWindow* old = slot;
    if (!old) return;
    // Its fields commit nothing while it goes.
    if (auto* f = qobject_cast<InputWindow*>(old)) f->BeingDestroyed = true;
    old->hideWindow();
    slot = nullptr;
    destroyChild(old);
}

// ---- File commands ---------------------------------------------------------------------------

bool MainWindow::commitEntry() {
    return !commitFocusedEntry || commitFocusedEntry();
}

// The widest a path may make an item of the File menu: a hundred characters, and room left on
// the screen for the menu's margins and its shortcut column.
int MainWindow::menuPathRoom() const {
    const QScreen* s = screen();
    const int screenWidth = s ? s->availableGeometry().width() : 1280;
    return std::max(
        100, std::min(screenWidth - 200, 100 * QFontMetrics(menu("menuFile")->font()).averageCharWidth()));
}

// "Save", or "Save " and the case file's name; S stays its access key.
void MainWindow::setSaveCaption(const QString& fileName) {
    const QString save = QStringLiteral("Save");
    action("actionSave")
        ->setText('&' + (fileName.isNull() ? save
                                           : save + ' ' +
                                                 menuPathText(fileName, save + ' ', menu("menuFile")->font(),
                                                              menuPathRoom())));
}

void MainWindow::saveCase(const QString& path) {
    const AppState& st = document_->state();
    const AppWindows& aw = appWindows();
    WindowLayout layout;
    layout.activeWindow = 1;
    if (aw.LastActiveWindow && aw.LastActiveWindow == windowTable()[2]) layout.activeWindow = 2;
    for (int i = 1; i <= 2; ++i) {
        const auto idx = static_cast<std::size_t>(i);
        ChildWindow* w = windowTable()[idx];
        if (st.cs.windowType[idx] > 0 && w) {
            layout.shown[idx] = w->ShownByUser;
            const QRect g = w->geometry();
            layout.rect[idx] =
                WindowRect{static_cast<std::int16_t>(g.left()), static_cast<std::int16_t>(g.top()),
                           static_cast<std::int16_t>(g.left() + g.width()),
                           static_cast<std::int16_t>(g.top() + g.height())};
        }
    }
    const std::vector<std::uint8_t> plots =
        plotSection ? plotSection() : std::vector<std::uint8_t>(NoPlotsSection.begin(), NoPlotsSection.end());
    std::string error;
    if (!document_->save(toStd(path), layout, error, plots)) throw std::runtime_error(error);
}

// Asks to save a changed case before another one replaces it. False: the user cancelled, or
// the save did not happen.
bool MainWindow::askSaveChanged() {
    if (!commitEntry()) return false; // a value typed but not yet stored counts as a change
    if (!document_->changed()) return true;
    const int answer = showMessage(SaveChangesQuestion, MsgSaveYesNoCancel, true);
    if (answer == BtnNo) return true;
    if (answer == BtnYes) return saveAsCommand();
    return false;
}

void MainWindow::openCommand() {
    if (!askSaveChanged()) return;
    const QString chosen = Dialogs::openFileName(
        this, "Open Zorven File", "PV Zorven Files (*.PVZ *.pvz);;All Files (*)", "PVZ", caseFolder());
    if (!chosen.isEmpty()) {
        openCase(chosen); // a case that cannot be read ends the command here, nothing changed
        setSaveCaption(FileName);
    }
    updateRecentList();
}

void MainWindow::openRecentFile(int index) {
    if (index < 0 || index >= RecentFiles.size()) {
        document_->invalidateResults();
        return;
    }
    const QString path = RecentFiles[index];
    if (isReadableFile(toStd(path))) {
        if (!askSaveChanged()) return;
        document_->invalidateResults();
        openCase(path);
        setSaveCaption(FileName);
    } else {
        document_->invalidateResults();
        showMessage(toStd(path + " no longer exists."), MsgError, true);
        const int i = RecentFiles.indexOf(path);
        if (i >= 0) RecentFiles.removeAt(i);
        rebuildRecentFilesMenu();
    }
}

void MainWindow::saveCommand() {
    if (!commitEntry()) return;
    if (FileName != DefaultFileName || showMessage(SaveDefaultQuestion, MsgSaveOkCancel, true) == BtnOK)
        saveCase(FileName);
}

bool MainWindow::saveAsCommand() {
    if (!commitEntry()) return false;
    const QString chosen = Dialogs::saveFileName(this, "Save Zorven File", "PV Zorven Files (*.PVZ)", "PVZ",
                                                 caseSaveName(".PVZ"), caseFolder());
    if (chosen.isEmpty()) return false;
    if (chosen == DefaultFileName && showMessage(SaveDefaultQuestion, MsgSaveOkCancel, true) != BtnOK)
        return false;
    saveCase(chosen); // a failed write ends the command here: name, captions and list unchanged
    FileName = chosen;
    setSaveCaption(FileName);
    updateCaseCaption();
    updateRecentList();
    return true;
}

bool MainWindow::confirmExit() {
    if (!commitEntry()) return false; // a value typed but not yet stored counts as a change
    if (document_->changed()) {
        const int answer = showMessage(SaveChangesQuestion, MsgSaveYesNoCancel, true);
        if (answer == BtnYes) {
            if (!saveAsCommand()) return false;
        } else if (answer != BtnNo) {
            return false;
        }
    }
    saveRecentList();
    return true;
}

void MainWindow::exitCommand() {
    if (!confirmExit()) return;
    exitConfirmed_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (!exitConfirmed_) {
        bool ok = false;
        runCommand([&] { ok = confirmExit(); });
        if (!ok) {
            e->ignore();
            return;
        }
        exitConfirmed_ = true;
    }
    e->accept();
}

// ---- The recent-file list -------------------------------------------------------------------

namespace {

QString configListPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + '/' + RecentListName;
}

// The first line of a list written by this program. Below it each path stands on its own line,
// with a line end, a carriage return and a backslash in it written as \n, \r and \\, so that
// any path reads back as it was. A list without it holds each path as it stands.
constexpr char EscapedListMark[] =
    "# PV Zorven recent files: \\n, \\r and \\\\ in a path stand for a line end, "
    "a carriage return and a backslash";

QString escapedPath(const QString& path) {
    QString s = path;
    return s.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r");
}

QString unescapedPath(const QString& line) {
    QString path;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c != '\\' || i + 1 == line.size()) {
            path += c;
            continue;
        }
        const QChar next = line[++i];
        path += next == 'n' ? QChar('\n') : next == 'r' ? QChar('\r') : next;
    }
    return path;
}

// The paths of a list file, oldest first. Each line is a path's bytes on its own, whatever the
// other lines hold (UTF-8, Windows-1252 or neither), and stays those bytes. Only absolute paths
// count: a relative one would open a file of whatever folder is current.
QStringList recentListPaths(QByteArray bytes) {
    bytes.replace("\r\n", "\n");
    if (bytes.endsWith('\n')) bytes.chop(1);
    QList<QByteArray> lines = bytes.split('\n'); // an empty line is no absolute path: no entry
    const bool escaped = lines.first() == EscapedListMark;
    if (escaped) lines.removeFirst();
    QStringList paths;
    for (const QByteArray& line : lines) {
        const QString text =
            pathFromBytes(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
        const QString path = escaped ? unescapedPath(text) : text;
        if (QDir::isAbsolutePath(path)) paths << path;
    }
    return paths;
}

bool folderWritable(const QString& folder) {
    const QFileInfo fi(folder);
    if (!fi.isDir() || !fi.isWritable()) return false;
    const QFileInfo file(folder + RecentListName);
    return !file.exists() || file.isWritable();
}

} // namespace

QString MainWindow::recentListPath() const {
    return folderWritable(programDir_) ? programDir_ + RecentListName : configListPath();
}

void MainWindow::loadRecentList() {
    // The list of the program folder, or the one kept in the configuration folder when the
    // program folder could not be written: whichever was written last.
    QString path;
    for (const QString& p : {programDir_ + RecentListName, configListPath()}) {
        const QFileInfo fi(p);
        if (!fi.isFile() || !fi.isReadable()) continue;
        if (path.isEmpty() || fi.lastModified() > QFileInfo(path).lastModified()) path = p;
    }
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    RecentFiles = recentListPaths(f.readAll());
    rebuildRecentFilesMenu();
}

bool MainWindow::saveRecentList() const {
    QByteArray bytes = QByteArray(EscapedListMark) + "\r\n";
    for (const QString& p : RecentFiles)
        bytes += QByteArray::fromStdString(pathBytes(escapedPath(p))) + "\r\n";
    auto writeTo = [&](const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return false;
        if (f.write(bytes) != bytes.size()) return false;
        return f.commit();
    };
    const QString path = recentListPath();
    if (writeTo(path)) return true;
    return path != configListPath() && writeTo(configListPath());
}

void MainWindow::updateRecentList() {
    // a case named relative to the current folder is listed by its full path
    const QString path = QDir::isAbsolutePath(FileName) ? FileName : QFileInfo(FileName).absoluteFilePath();
    const int i = RecentFiles.indexOf(path);
    if (i >= 0) RecentFiles.removeAt(i);
    if (FileName.size() > 3) RecentFiles.append(path);
    while (RecentFiles.size() > MaxRecentFiles) RecentFiles.removeFirst();
    rebuildRecentFilesMenu();
}

void MainWindow::rebuildRecentFilesMenu() {
    QMenu* file = menu("menuFile");
    for (QAction* a : recentActions_) {
        file->removeAction(a);
        delete a;
    }
    recentActions_.clear();
    if (!recentSeparator_) {
        recentSeparator_ = file->addSeparator();
        recentSeparator_->setObjectName("RecentFilesSeparator");
    }
    const int n = static_cast<int>(RecentFiles.size());
    for (int k = 0; k < n; ++k) {
        const int index = n - 1 - k;
        // Entries 1 .. 9 take their number as their access key.
        const QString number = (k < 9 ? "&" : "") + QString::number(k + 1);
        QAction* a = file->addAction(
            number + ". " +
            menuPathText(RecentFiles[index], QString::number(k + 1) + ". ", file->font(), menuPathRoom()));
        a->setObjectName("RecentFile" + QString::number(k + 1));
        a->setData(index);
        connect(a, &QAction::triggered, this,
                [this, index] { runCommand([this, index] { openRecentFile(index); }); });
        recentActions_.append(a);
    }
}

// ---- Help -------------------------------------------------------------------------------------

void MainWindow::helpIndexCommand() {
    showHelpContents();
}

void MainWindow::usingHelpCommand() {
    showUsingHelp();
}

void MainWindow::manualCommand() {
    try {
        const QString path = programDir_ + ManualFileName;
        // Without the file, or without a program that shows PDF files here, the manual's pages
        // are the help's own; a box says why (a beep alone is often silent).
        const QString shownPath = QDir::toNativeSeparators(path);
        if (!QFileInfo::exists(path)) {
            showMessage(toStd(manualMissingText(shownPath)), MsgInformation, true);
            showHelpContents();
            return;
        }
        if (Dialogs::openUrl(QUrl::fromLocalFile(path))) return;
        showMessage(toStd(manualViewerMissingText(shownPath)), MsgInformation, true);
        showHelpContents();
    } catch (...) {
        action("actionManual")->setEnabled(false);
    }
}

QString manualMissingText(const QString& manualPath) {
    return "The manual is missing: there is no file\n" + manualPath +
           "\nIts pages are shown in the program's help instead.";
}

QString manualViewerMissingText(const QString& manualPath) {
    return "No program to show PDF files was found. The manual is the file\n" + manualPath +
           "\nIts pages are shown in the program's help instead.";
}

void MainWindow::aboutCommand() {
    Dialogs::exec(*aboutBox());
}

AboutBox* MainWindow::aboutBox() {
    if (!aboutBox_) {
        aboutBox_ = new AboutBox(this);
        connect(aboutBox_, &AboutBox::webSiteClicked, this, [this] { webSiteCommand(); });
    }
    return aboutBox_;
}

void MainWindow::waitUntilShown() {
    // Its paint comes with the window system's answer; a frame that is not shown (minimised,
    // or a platform that never says so) is waited for briefly.
    QElapsedTimer waited;
    waited.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
    if (layout()) layout()->activate(); // the area's size, for the windows that follow
}

void MainWindow::webSiteCommand() {
    if (Dialogs::openUrl(QUrl(ZorvenWebSiteUrl))) return;
    showMessage(toStd(browserMissingText(ZorvenWebSiteUrl)), MsgInformation, true);
}

QString browserMissingText(const QString& url) {
    return "No web browser was found to show the PV Zorven web site. Its address is\n" + url;
}

} // namespace pvz
