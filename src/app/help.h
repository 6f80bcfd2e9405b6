#pragma once
// The program's help: HTML pages built into the program (one page per window, one anchor per
// help context), shown in the help viewer. A parameter field's context is its row's help
// number + 1000; the menu items and the About box carry their own contexts.
#include "gui/helpcontext.h"

#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace pvz {

// The viewer on the contents page.
void showHelpContents();
// The viewer on the topic of a help context; the contents when no page holds it.
void showHelpContext(int context);
// F1: the context of the focused widget (its "helpContext" property, or that of the nearest
// parent that has one), else the contents.
void showHelpForFocus();
// The same for a given widget.
void showHelpForWidget(QWidget* widget);
// The viewer on its own page: how to use the help.
void showUsingHelp();
// F1 where the frame's own F1 item cannot act: on a highlighted menu item (its topic) and in a
// modal dialog (the topic of its focused control or of the dialog). Installed once.
void installHelpKeys();

// The page and anchor of a context, e.g. "qrc:/help/system.html#1002"; empty when no page
// holds it.
QUrl helpUrlForContext(int context);
QUrl helpContentsUrl();
// Every page of the help in reading order (the contents first).
QStringList helpPages();
// The help as one HTML document, each page starting a new printed page.
QString manualHtml();
// Prints the help into a PDF file (the manual beside the program). False with a reason when
// the file could not be written.
bool renderManual(const QString& pdfPath, QString* error = nullptr);

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);
    // Shows the page; a viewer that was hidden opens where it was last, else centred on its
    // owner, wholly on screen.
    void open(const QUrl& url);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

// The help viewer of the frame (created on first use); null before. Help asked for in a modal
// dialog opens in a viewer of that dialog's own, which stays usable while the dialog runs.
HelpViewer* helpViewer();
// The viewer that help asked for now opens in.
HelpViewer& currentHelpViewer();

} // namespace pvz
