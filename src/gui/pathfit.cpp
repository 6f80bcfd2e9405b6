#include "gui/pathfit.h"

#include <QFontMetrics>
#include <QStringList>

namespace pvz {

namespace {

const QString Dots = QStringLiteral("\u2026");

// The largest n in 0..hi for which fits(n) holds, or -1 when none does; fits holds for every n
// below one for which it holds (a text that keeps fewer parts is never wider).
int largestFitting(int hi, const std::function<bool(int)>& fits) {
    if (hi < 0 || !fits(0)) return -1;
    int lo = 0;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// s with its middle left out, keeping `keep` of its characters: the larger half from its start,
// the rest from its end. A character made of two UTF-16 units is kept or left out whole.
QString middleLeftOut(const QString& s, int keep) {
    int tail = keep / 2, head = keep - tail;
    if (head > 0 && head < s.size() && s[head].isLowSurrogate()) --head;
    if (tail > 0 && tail < s.size() && s[s.size() - tail].isLowSurrogate()) --tail;
    return s.left(head) + Dots + s.right(tail);
}

} // namespace

QString fitPath(const QString& path, int maxWidth, const TextWidth& width, const QString& before,
                const QString& after) {
    const auto fits = [&](const QString& p) { return width(before + p + after) <= maxWidth; };
    if (fits(path)) return before + path + after;

    const QStringList parts = path.split(QLatin1Char('/'));
    const QString name = parts.last();
    const int folders = static_cast<int>(parts.size()) - 1;
    // An absolute path keeps its root: "/…/name", never "…/name".
    const int root = folders > 0 && parts[0].isEmpty() ? 1 : 0;
    // The first `head` parts, "…" for the folders left out, the last `tail` folders and the name.
    const auto shortened = [&](int head, int tail) {
        QStringList kept = parts.mid(0, head);
        kept << Dots;
        kept += parts.mid(folders - tail, tail);
        kept << name;
        return kept.join(QLatin1Char('/'));
    };

    if (folders > root) {
        // With the first folder (at least one folder left out after it), or without it.
        const int withFirst =
            largestFitting(folders - root - 2, [&](int tail) { return fits(shortened(root + 1, tail)); });
        const int withoutFirst =
            largestFitting(folders - root - 1, [&](int tail) { return fits(shortened(root, tail)); });
        int head = -1, tail = 0;
        if (withFirst >= 0 && withFirst + 1 >= withoutFirst)
            head = root + 1, tail = withFirst;
        else if (withoutFirst >= 0)
            head = root, tail = withoutFirst;
        if (head >= 0) {
            // Room the folders nearest the file cannot use (each too long) goes to those after
            // the first.
            while (head > root && head + tail < folders - 1 && fits(shortened(head + 1, tail))) ++head;
            return before + shortened(head, tail) + after;
        }
    }

    // Not even "…/" and the name fit: the name's middle goes too.
    const QString folderPart =
        folders > 0 ? (root ? QStringLiteral("/") : QString()) + Dots + QLatin1Char('/') : QString();
    const int keep = largestFitting(static_cast<int>(name.size()) - 1,
                                    [&](int k) { return fits(folderPart + middleLeftOut(name, k)); });
    return before + folderPart + middleLeftOut(name, keep < 0 ? 0 : keep) + after;
}

QString fitPath(const QString& path, int maxWidth, const QFontMetrics& metrics, const QString& before,
                const QString& after) {
    return fitPath(
        path, maxWidth, [&metrics](const QString& s) { return metrics.horizontalAdvance(s); }, before, after);
}

} // namespace pvz
