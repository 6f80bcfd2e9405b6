#include "gui/fieldtext.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace pvz {

namespace {

// The room a line edit keeps on either side of its text, inside its contents.
constexpr int LineEditTextMargin = 2;

// The width a line edit has for its text: its contents as its style lays them out, less the
// text margins.
int textRoom(const QLineEdit& field) {
    QStyleOptionFrame frame;
    frame.initFrom(&field);
    frame.rect = field.contentsRect();
    frame.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &field) : 0;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    if (field.isReadOnly()) frame.state |= QStyle::State_ReadOnly;
    frame.features = QStyleOptionFrame::None;
    const QRect contents = field.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &frame, &field)
                               .marginsRemoved(field.textMargins());
    return contents.width() - 2 * LineEditTextMargin;
}

} // namespace

QString fittingNumberText(const QLineEdit& field, Extended value, NumberFormat form) {
    const int room = textRoom(field);
    const QFontMetrics metrics = field.fontMetrics();
    return QString::fromStdString(formatRealToFit(value, form, [&](const std::string& s) {
        return metrics.horizontalAdvance(QString::fromStdString(s)) <= room;
    }));
}

} // namespace pvz
