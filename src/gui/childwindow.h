#pragma once
// Base of every child window of the main frame. Children are created once and never closed by
// the user: closing one only hides it, and the Windows menu or a calculation shows it again.
#include <QMdiSubWindow>
#include <QPointer>

#include <array>

namespace pvz {

class ChildWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    // tag: the window's number (1 system input, 2 economics input, 3 performance results,
    // 4 economics results, 6 plot window).
    explicit ChildWindow(int tag, QWidget* parent = nullptr);

    int tag() const { return tag_; }
    // The window is on screen as far as the program and its case file are concerned (shown by
    // showWindow, hidden by hideWindow or the close box).
    bool ShownByUser = false;

    // Shows the window (restoring it when minimised) and repaints it from the current state.
    void showWindow();
    // Hides the window; when it was the active child, the one activated before it takes over.
    void hideWindow();
    // Shows the window and makes it the active child of its MDI area.
    void bringToFront();
    // Brings the window's contents up to date with the shared state; showWindow calls it.
    virtual void refreshFromState() {}
    // Keeps the window inside the frame's area: moved in, and no larger than the area. Windows
    // that know their contents fit them as well.
    virtual void fitToFrame();
    // The first time: moves the window where it covers the other shown windows least (none
    // where the frame has room), a results window above all; later calls keep the place it has,
    // which may be the user's.
    void placeOnce();

    // The window's own title (what it shows), and the caption built from it: the case file's
    // name, " - " and the title while the window names the file; the title alone otherwise.
    // Where the caption does not fit the title bar, the file's path loses folders from its
    // middle (gui/pathfit.h), so the file's name and the title stay readable.
    void setTitle(const QString& title);
    QString title() const { return title_.isNull() ? windowTitle() : title_; }
    void setCaptionFile(const QString& fileName);
    QString captionFile() const { return captionFile_; }
    // The caption with the whole path, whatever the title bar shows.
    QString fullCaption() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void applyCaption();
    // The width the title bar gives its text.
    int captionRoom() const;

    int tag_;
    bool placed_ = false;
    QString title_;       // null until set: the caption is then the title
    QString captionFile_; // the file named in the caption; empty: none
};

// The child windows by number: 1 system input, 2 economics input, 3 performance results,
// 4 economics results (entries 5..9 spare); an entry empties itself when its window goes.
using WindowTable = std::array<QPointer<ChildWindow>, 10>;
WindowTable& windowTable();

} // namespace pvz
