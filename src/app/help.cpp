/*
 * Serves the help pages compiled into the program's Qt resources. It finds each page that holds a
 * context by scanning the pages' numbered anchors, and opens it in a help viewer. A modal dialog
 * gets a viewer of its own; otherwise one shared viewer, owned by the main frame, is created on
 * first use. An application-wide key filter handles F1 on open menus and in modal dialogs, where
 * the frame's own F1 item cannot act. The same pages are joined into one HTML document and printed
 * to a PDF manual.
 */
#include "app/help.h"

#include "app/mainwindow.h"
#include "gui/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped here at file scope.
static void initHelpResources() {
    Q_INIT_RESOURCE(help);
}

namespace pvz {

namespace {

// QPointer turns null when the viewer is deleted, for example with its owner, and
// currentHelpViewer then builds a new one.
QPointer<HelpViewer> theViewer;

// Reading order: the manual and helpPages follow it, and the earlier page wins when contexts are
// mapped.
const QStringList& pageNames() {
    static const QStringList names = {"index.html",       "system.html", "economics.html", "performance.html",
                                      "econresults.html", "plots.html",  "commands.html",  "usinghelp.html"};
    return names;
}

// Context -> page, from the anchors the pages hold (<a name="1002">).
const QMap<int, QString>& contextPages() {
    // Built once, on the first call. A page that fails to open is skipped. If two pages held
    // anchor 1002, it would map to whichever comes first in pageNames.
    static const QMap<int, QString> map = [] {
        initHelpResources();
        QMap<int, QString> m;
        static const QRegularExpression anchor(R"re(<a\s+name="(\d+)")re");
        for (const QString& page : pageNames()) {
            QFile f(":/help/" + page);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QString html = QString::fromUtf8(f.readAll());
            for (auto it = anchor.globalMatch(html); it.hasNext();) {
                const int ctx = it.next().captured(1).toInt();
                if (!m.contains(ctx)) m.insert(ctx, page);
            }
        }
        return m;
    }();
    return map;
}

// The topic of a menu's highlighted item; 0 when it has none.
int highlightedItemContext(const QMenu* menu) {
    // An item without a "helpContext" property yields an invalid QVariant, whose toInt gives 0.
    const QAction* a = menu ? menu->activeAction() : nullptr;
    return a ? a->property("helpContext").toInt() : 0;
}

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Only a plain F1 is handled, with the keypad flag ignored, and only while a popup or a
        // modal widget is active. Everywhere else the key passes on to the frame.
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, e);
        const auto* k = static_cast<const QKeyEvent*>(e);
        if (k->key() != Qt::Key_F1 || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return QObject::eventFilter(watched, e);
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup && !QApplication::activeModalWidget()) return QObject::eventFilter(watched, e);
        // A key press reaches the native window before the widget that has the focus; only the
        // widget tells whose topic it is.
        if (!watched->isWidgetType()) return QObject::eventFilter(watched, e);
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept(); // the key comes as a key press, not as the frame's F1 item
            return true;
        }
        if (popup) {
            // The context is read while the menu is still open and its item still highlighted.
            const int context = highlightedItemContext(qobject_cast<QMenu*>(popup));
            // The menus close first, as choosing an item would close them.
            while (QWidget* open = QApplication::activePopupWidget()) open->close();
            if (context > 0)
                showHelpContext(context);
            else
                showHelpContents();
        } else {
            // In a modal dialog, watched is the focused widget. A widget with no context anywhere
            // up its parents gets the contents.
            showHelpForWidget(qobject_cast<QWidget*>(watched));
        }
        // Consuming the key keeps the dialog or menu from acting on F1 as well.
        return true;
    }
};

} // namespace

HelpViewer& currentHelpViewer() {
    initHelpResources();
    // A modal dialog blocks the other windows, so help opens in a viewer parented to the dialog.
    // The dialog keeps one such viewer among its direct children, and Qt deletes it along with the
    // dialog.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* own = modal->findChild<HelpViewer*>(QString(), Qt::FindDirectChildrenOnly)) return *own;
        return *new HelpViewer(modal);
    }
    if (!theViewer) {
        QWidget* owner = mainFrame();
        // Without a main frame, the viewer is owned by whatever window is active.
        theViewer = new HelpViewer(owner ? owner : QApplication::activeWindow());
    }
    return *theViewer;
}

void installHelpKeys() {
    static QPointer<HelpKeyFilter> filter;
    // Installs the filter once per application object; if there is no qApp yet, nothing happens.
    if (filter || !qApp) return;
    filter = new HelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
}

void showUsingHelp() {
    currentHelpViewer().open(QUrl("qrc:/help/usinghelp.html"));
}

QStringList helpPages() {
    QStringList l;
    for (const QString& p : pageNames()) l << ":/help/" + p;
    return l;
}

QString manualHtml() {
    initHelpResources();
    // DotMatchesEverything lets the body span lines, and the greedy capture runs to the last
    // </body>. A page without a body tag is used whole.
    static const QRegularExpression body(R"re(<body[^>]*>(.*)</body>)re",
                                         QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
    // Links between pages mean nothing on paper.
    static const QRegularExpression contentsLink(R"re(<p><a href="index.html">Contents</a></p>)re");
    QString html = "<html><head><title>PV Zorven Manual</title></head><body>";
    bool first = true;
    for (const QString& page : helpPages()) {
        QFile f(page);
        if (!f.open(QIODevice::ReadOnly)) continue;
        QString text = QString::fromUtf8(f.readAll());
        const auto m = body.match(text);
        if (m.hasMatch()) text = m.captured(1);
        text.remove(contentsLink);
        // Every page after the first starts a new printed page, so the manual does not open with a
        // blank sheet.
        html += first ? QString("<div>") : QString("<div style=\"page-break-before: always\">");
        html += text + "</div>";
        first = false;
    }
    return html + "</body></html>";
}

bool renderManual(const QString& pdfPath, QString* error) {
    QTextDocument doc;
    doc.setHtml(manualHtml());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    printer.setDocName("PV Zorven Manual");
    printer.setCreator("PV Zorven");
    doc.print(&printer);
    // QTextDocument::print reports nothing, so success is judged by a non-empty file at the path.
    if (!QFileInfo(pdfPath).isFile() || QFileInfo(pdfPath).size() == 0) {
        if (error) *error = "could not write " + pdfPath;
        return false;
    }
    return true;
}

QUrl helpContentsUrl() {
    return QUrl("qrc:/help/index.html");
}

// For example, context 1002 found on system.html gives qrc:/help/system.html#1002. An unmapped
// context gives an empty URL, which showHelpContext replaces with the contents.
QUrl helpUrlForContext(int context) {
    const auto& m = contextPages();
    auto it = m.find(context);
    if (it == m.end()) return QUrl();
    QUrl u("qrc:/help/" + it.value());
    u.setFragment(QString::number(context));
    return u;
}

void showHelpContents() {
    currentHelpViewer().open(helpContentsUrl());
}

void showHelpContext(int context) {
    const QUrl u = helpUrlForContext(context);
    currentHelpViewer().open(u.isEmpty() ? helpContentsUrl() : u);
}

void showHelpForFocus() {
    showHelpForWidget(QApplication::focusWidget());
}

void showHelpForWidget(QWidget* widget) {
    if (const int context = helpContextOf(widget))
        showHelpContext(context);
    else
        showHelpContents();
}

// Unlike currentHelpViewer, this never creates a viewer and never returns a modal dialog's viewer.
HelpViewer* helpViewer() {
    return theViewer;
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("HelpViewer");
    setWindowTitle("PV Zorven Help");
    // Closing only hides the viewer, so its history and place survive until help is asked for
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* contents = new QPushButton("Contents", this);
    auto* back = new QPushButton("Back", this);
    auto* forward = new QPushButton("Forward", this);
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    layout->addLayout(buttons);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpBrowser");
    // Links outside the program open in the system browser, while qrc: links navigate within the
    // viewer.
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);
    connect(contents, &QPushButton::clicked, this, [this] { open(helpContentsUrl()); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    // The buttons follow the browser's history, and they start disabled because nothing has been
    // visited yet.
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    back->setEnabled(false);
    forward->setEnabled(false);
    resize(640, 560);
    keepOnScreen(*this);
}

void HelpViewer::open(const QUrl& url) {
    browser_->setSource(url);
    // Scrolls explicitly to the context's anchor, such as 1002, once the page is loaded.
    if (!url.fragment().isEmpty()) browser_->scrollToAnchor(url.fragment());
    // Reusing a hidden or buried viewer brings it back to the front with the focus.
    show();
    raise();
    activateWindow();
}

} // namespace pvz
