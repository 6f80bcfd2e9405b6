#pragma once
// The program's frame window: the MDI area, the main menu, the case as a whole (start-up, Open,
// Save, Save as, Exit, the recent-file list) and Help.
//
// How other windows plug in
// -------------------------
// Each window unit installs itself from installAppExtensions (appextensions.cpp), which the
// frame calls once at the end of its constructor. An installer may
//  - set the window builders below (buildInputWindow, createResultsWindows, ...);
//  - attach commands to menu items: setCommand("actionCalculate", [..] { .. }) enables the item and
//    runs the command through runCommand (every error becomes the error box); the items of a
//    feature that is not installed stay disabled;
//  - attach drop-down handlers: setMenuOpenHandler("menuRun", [..] { .. }) runs when the menu
//    opens (QMenu::aboutToShow). Shortcuts do not open the menu, so a command must check its
//    own preconditions again when it runs.
// Menus and items are found by the names of the menu table: menu("menuEdit"), action("actionCopy").
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class QMdiArea;
class QMenu;
class QAction;

namespace pvz {

class ChildWindow;
class AboutBox;
class CaseDocument;

inline constexpr const char* DefaultCaseName = "Defaults.PVZ";
inline constexpr const char* RecentListName = "PVZORVEN.FNL";
inline constexpr const char* ManualFileName = "PVZORVEN_MANUAL.PDF";
inline constexpr int MaxRecentFiles = 9;
inline constexpr const char* SaveChangesQuestion = "Do you wish to save your current parameter file?";
inline constexpr const char* SaveDefaultQuestion = "Save the current parameters in the default file?";

// A case file that could not be read; what() is the text shown to the user.
class CaseReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // programDir: the program folder (default case, recent-file list, weather files, manual);
    // empty = the folder of the executable. Sets the shared programDir, installs the Qt message
    // boxes for the model, loads the recent-file list and installs the window units.
    explicit MainWindow(const QString& programDir = QString(), QWidget* parent = nullptr);
    ~MainWindow() override;

    struct StartOptions {
        bool showAbout = true; // the About box as the opening screen
        bool maximized = true;
    };
    // The start-up after the frame's creation: shows the frame first, then creates the results
    // windows, reads the case named by the joined arguments (falling back to the default case,
    // then to the built-in case, each failure reported in a box) with its input windows, and
    // shows the About box and the input window built last.
    void startUp(const QStringList& args, const StartOptions& options);
    void startUp(const QStringList& args) { startUp(args, StartOptions{}); }

    // ---- Menus ------------------------------------------------------------------------------
    QAction* action(const QString& objectName) const;
    QMenu* menu(const QString& objectName) const;
    // Attaches a command to a menu item (replacing any earlier one) and enables the item.
    void setCommand(const QString& actionName, std::function<void()> command);
    // Whether a command is attached to the item (an item without one belongs to a feature that
    // is not installed, and stays disabled).
    bool hasCommand(const QString& actionName) const { return commandConnections_.count(actionName) > 0; }
    // Attaches the drop-down handler of a menu (replacing any earlier one); it runs through
    // runCommand when the menu opens.
    void setMenuOpenHandler(const QString& menuName, std::function<void()> handler);
    // Runs a command; an exception it throws is shown in the error box and goes no further.
    // Returns false when the command threw.
    bool runCommand(const std::function<void()>& command);
    // Commands that threw since the frame was created.
    int failedCommands() const { return failedCommands_; }

    // ---- Window builders, set by the window units -------------------------------------------
    // Builds input window windowNo (1 system, 2 economics) for the document's case and returns
    // it; the frame puts it into the MDI area and the window table and shows it.
    std::function<ChildWindow*(int windowNo)> buildInputWindow;
    // Creates the results windows (they register as windowTable()[3] and [4] themselves). Called
    // once at start-up; may be called again when one is missing.
    std::function<void()> createResultsWindows;
    // Plot window: removes every plot (before a case is opened); number of plots shown; shows
    // and brings the plot window to front; the plot section of a saved case (unset: no plots);
    // the plots of an opened case (path) from its plot section, returning the message that names
    // the file and each plot left out (all of them when the section cannot be read), else empty.
    std::function<void()> disposeAllPlots;
    std::function<std::string(std::span<const std::uint8_t> section, const std::string& path)> restorePlots;
    std::function<int()> plotCount;
    std::function<void()> showPlotWindow;
    std::function<std::vector<std::uint8_t>()> plotSection;
    // Commits the focused parameter field; false when its value was refused (its error shown).
    // Save, Save as and Exit commit first, so what is saved is what the screen shows.
    std::function<bool()> commitFocusedEntry;

    // ---- The case ---------------------------------------------------------------------------
    // Opens a case (empty name = the default case) through the document; the input windows follow
    // it. A case that cannot be read throws CaseReadError and changes nothing: the case, the
    // windows, FileName. When a save of the file was interrupted, the user is first offered to
    // put back its content from before that save (see model/filesafety/recovery.h).
    void openCase(const QString& fileName);
    const QString& fileName() const { return FileName; }
    const QString& defaultFileName() const { return DefaultFileName; }
    const QStringList& recentFiles() const { return RecentFiles; }
    QString programDir() const { return programDir_; }
    // Where file dialogs start: the current case's folder, the program folder for the default
    // case (with a trailing '/').
    QString caseFolder() const;
    // The name a Save dialog offers: the case file's name with the given suffix (".PVZ",
    // ".ELD"); none for the default case, which is saved under a name of the user's.
    QString caseSaveName(const QString& suffix) const;

    // The system window's caption names the case file ("<file> - <title>") while the case has
    // a file of its own, the default case shows the title alone. Open, a recent entry, Save as
    // and every rebuild of the window apply it.
    void updateCaseCaption();

    QMdiArea* mdiArea() const { return mdi_; }
    // The case being edited.
    CaseDocument& document() const { return *document_; }
    // Puts a child window into the MDI area (nothing when it is there already), at the place it
    // has been moved to, if any, inside the frame.
    void addChildWindow(ChildWindow* w);
    // Builds input window `window` anew for the document's case (or only removes it when the case has
    // no such window) and brings it to the front; the window it replaces goes.
    void rebuildInputWindow(int window);

    // ---- Commands (also reached through the menu items) -------------------------------------
    void openCommand();
    void saveCommand();
    // Save as; true when the case was saved.
    bool saveAsCommand();
    void exitCommand();
    void openRecentFile(int index);
    void helpIndexCommand();
    void usingHelpCommand();
    void manualCommand();
    void aboutCommand();
    void webSiteCommand();

    // The recent-file list: the path of its file (program folder, or the user's configuration
    // folder when the program folder cannot be written), the menu rebuild, and its saving
    // (false when it could not be written anywhere; never throws).
    QString recentListPath() const;
    void rebuildRecentFilesMenu();
    bool saveRecentList() const;

    // The About box, made on its first showing (the opening screen, after the frame is up).
    AboutBox* aboutBox();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    // Lets the shown frame reach the screen and take its size.
    void waitUntilShown();
    void offerInterruptedSaveBackup(const QString& path);
    void loadRecentList();
    void updateRecentList();
    // The Save item: "Save" for a null name, else "Save " and the (shortened) path.
    void setSaveCaption(const QString& fileName);
    int menuPathRoom() const;
    void saveCase(const QString& path);
    bool askSaveChanged();
    bool confirmExit();
    bool commitEntry();
    void startUpCase(const QString& name);
    void useBuiltInCase();
    void followDocument();
    void rebuildInputWindows();
    void destroyInputWindow(int window);
    void windowsMenuOpened();
    void showChild(int windowNo);
    void arrangeChildren(void (QMdiArea::*arrange)());
    static void destroyChild(QWidget* w);

    QMdiArea* mdi_;
    CaseDocument* document_;
    QString programDir_; // with a trailing '/'
    QString FileName;
    QString DefaultFileName;
    QStringList RecentFiles; // oldest first
    std::map<QString, QAction*> actions_;
    std::map<QString, QMenu*> menus_;
    std::map<QString, QMetaObject::Connection> commandConnections_;
    std::map<QString, QMetaObject::Connection> menuConnections_;
    QAction* recentSeparator_ = nullptr;
    QList<QAction*> recentActions_;
    AboutBox* aboutBox_ = nullptr;
    bool exitConfirmed_ = false;
    int failedCommands_ = 0;
};

// The frame of the running program (null before it is created and after it is gone).
MainWindow* mainFrame();

// What the Help menu's manual item says when the manual's file is missing, and when no program
// shows PDF files.
QString manualMissingText(const QString& manualPath);
QString manualViewerMissingText(const QString& manualPath);
// What the web site item says when no browser takes the address.
QString browserMissingText(const QString& url);

// Installs the window units into the frame (appextensions.cpp).
void installAppExtensions(MainWindow& app);

} // namespace pvz
