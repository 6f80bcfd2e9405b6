#include "app/about.h"

#include "model/appstate.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace pvz {

namespace {

QLabel* centredLabel(QWidget* parent, const char* name, const QString& family, int pixels, bool bold,
                     bool italic, const QColor& colour) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    if (!family.isEmpty()) f.setFamily(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

} // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("AboutBox");
    setWindowTitle("About PV Zorven");
    setModal(true);
    setProperty("helpContext", 903);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAutoFillBackground(true);
    // The lowered bevel's light edges in grey: in white they would vanish on the white box and
    // leave the frame drawn on two sides only.
    QPalette panelPal = pal;
    panelPal.setColor(QPalette::Light, QColor(192, 192, 192));
    panelPal.setColor(QPalette::Midlight, QColor(192, 192, 192));
    panel->setPalette(panelPal);
    outer->addWidget(panel);

    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(16, 16, 16, 12);
    box->setSpacing(10);
    TitleLabel = centredLabel(panel, "TitleLabel", "Times New Roman", 40, true, true, Qt::red);
    TitleLabel->setText("PV Zorven");
    SubtitleLabel = centredLabel(panel, "SubtitleLabel", "Arial", 30, true, false, Qt::black);
    SubtitleLabel->setText("Photovoltaic System Analysis");
    VersionLabel = centredLabel(panel, "VersionLabel", QString(), 18, true, false, Qt::black);
    WebSiteLabel = centredLabel(panel, "WebSiteLabel", QString(), 13, false, false, Qt::blue);
    WebSiteLabel->setText(QString("PV Zorven on the web: ") + ZorvenWebSiteUrl);
    WebSiteLabel->setCursor(Qt::PointingHandCursor);
    WebSiteLabel->installEventFilter(this);
    OkButton = new QPushButton("OK", panel);
    OkButton->setObjectName("OkButton");
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);

    box->addWidget(TitleLabel);
    box->addWidget(SubtitleLabel);
    box->addWidget(VersionLabel);
    box->addWidget(WebSiteLabel);
    box->addSpacing(6);
    box->addWidget(OkButton, 0, Qt::AlignHCenter);

    activate();
    adjustSize();
}

void AboutBox::activate() {
    VersionLabel->setText(QString("Version ") + VersionNo);
}

void AboutBox::showEvent(QShowEvent* e) {
    activate();
    QDialog::showEvent(e);
}

int AboutBox::exec() {
    // Centred on the screen, whatever the owner's position.
    adjustSize();
    if (QScreen* s = screen()) {
        QRect r(QPoint(0, 0), sizeHint());
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    return QDialog::exec();
}

bool AboutBox::eventFilter(QObject* o, QEvent* e) {
    if (o == WebSiteLabel && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        emit webSiteClicked();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace pvz
