#include "app/pathbytes.h"

#include "model/cp1252.h"

namespace pvz {

namespace {

constexpr char16_t KeptByteBase = 0xDC00; // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

bool isKeptByte(char16_t c) {
    return c >= KeptByteBase + 0x80 && c <= KeptByteBase + 0xFF;
}

// The length of the well-formed UTF-8 sequence at s[i] and its code point, or 0 when there is
// none (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
int utf8Sequence(std::string_view s, std::size_t i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int n = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, cp = b0 & 0x1Fu, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, cp = b0 & 0x0Fu, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, cp = b0 & 0x07u, min = 0x10000;
    } else {
        return 0;
    }
    if (i + static_cast<std::size_t>(n) > s.size()) return 0;
    for (int k = 1; k < n; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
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
