#pragma once
// Reviewed clipboard texts of the results windows, kept byte for byte (TAB, CR LF) in
// tests/output/golden/. Set PVZ_UPDATE_GOLDEN=1 to rewrite a file from the current output; the
// rewritten file must be reviewed before it is committed.
#include <QFile>
#include <QString>
#include <QtTest>
#include <string>

namespace pvztest {

inline QString goldenPath(const QString& name) {
    return QStringLiteral(PVZ_SOURCE_DIR "/tests/output/golden/") + name;
}

inline QString visible(const QByteArray& line) {
    return QString::fromUtf8(line).replace('\t', "<TAB>").replace('\r', "<CR>");
}

// Compares text with the golden file; on a difference reports the first differing line.
inline bool matchesGolden(const std::string& text, const QString& name, QString* why) {
    const QString path = goldenPath(name);
    if (qEnvironmentVariableIsSet("PVZ_UPDATE_GOLDEN")) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) {
            *why = "cannot write " + path;
            return false;
        }
        out.write(text.data(), static_cast<qint64>(text.size()));
        return true;
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        *why = "missing golden file " + path;
        return false;
    }
    const QByteArray want = in.readAll();
    const QByteArray got(text.data(), static_cast<qsizetype>(text.size()));
    if (want == got) return true;
    const QList<QByteArray> a = got.split('\n'), b = want.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QByteArray x = i < a.size() ? a[i] : QByteArray("<none>");
        const QByteArray y = i < b.size() ? b[i] : QByteArray("<none>");
        if (x != y) {
            *why = QString("%1 line %2:\n got  [%3]\n want [%4]")
                       .arg(name)
                       .arg(i + 1)
                       .arg(visible(x), visible(y));
            return false;
        }
    }
    *why = name + ": differs";
    return false;
}

} // namespace pvztest

#define PVZ_COMPARE_GOLDEN(text, name)                                                                       \
    do {                                                                                                     \
        QString why_;                                                                                        \
        QVERIFY2(pvztest::matchesGolden((text), (name), &why_), qPrintable(why_));                           \
    } while (false)
