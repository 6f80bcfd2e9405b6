#include "output/inputtable.h"

namespace pvz {

namespace {

// A label without the blanks some captions end with ("Cost per unit area "): a spreadsheet
// looks its cells up by the words alone.
QString copiedLabel(const QString& label) {
    qsizetype end = label.size();
    while (end > 0 && label[end - 1] == QLatin1Char(' ')) --end;
    return label.first(end);
}

} // namespace

QString inputTableText(const InputTable& t) {
    const QString lineEnd = QStringLiteral("\r\n");
    QString s = t.title + lineEnd;
    for (const InputTableRow& r : t.rows) {
        s += copiedLabel(r.label) + QLatin1Char('\t') + r.value + QLatin1Char('\t') + r.unit + lineEnd;
        if (!r.series.empty()) {
            for (const QString& v : r.series) s += v + QStringLiteral("  ");
            s += lineEnd;
        }
    }
    return s;
}

} // namespace pvz
