#include "app/pathbytes.h"

#include "model/cp1252.h"

namespace pvz {

namespace {

constexpr char16_t KeptByteBase = 0xDC00; // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

bool isKeptByte(char16_t c) {
    return c >= KeptByteBase + 0x80 && c <= KeptByteBase + 0xFF;
}

// The length of the well-formed UTF-8 sequence at s[i] and its code point, or 0 when there is
// none (also for a surrogate or a code point beyond U+10FFFF, which no name holds as UTF-8).
int utf8Sequence(std::string_view s, std::size_t i, char32_t& cp) {
    const int n = utf8SequenceAt(s, i, cp);
    return n > 0 && (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ? 0 : n;
}

} // namespace

QString pathFromBytes(std::string_view bytes) {
    QString path;
    path.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const int n = utf8Sequence(bytes, i, cp);
        if (n == 0) {
            path += QChar(static_cast<char16_t>(KeptByteBase + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        path += QString::fromUcs4(&cp, 1);
        i += static_cast<std::size_t>(n);
    }
    return path;
}

std::string pathBytes(const QString& path) {
    std::string out;
    out.reserve(static_cast<std::size_t>(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < path.size() &&
            QChar::isLowSurrogate(path[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(c, path[++i].unicode()));
        } else if (isKeptByte(c)) {
            out += static_cast<char>(c - KeptByteBase);
        } else if (QChar::isSurrogate(c)) {
            appendUtf8(out, 0xFFFD); // half of a pair: no character
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

QString displayedPath(const QString& path) {
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t c = shown[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < shown.size() &&
            QChar::isLowSurrogate(shown[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(c))
            shown[i] = QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

} // namespace pvz
