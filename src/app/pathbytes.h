#pragma once
// File names as the system holds them: bytes, UTF-8 by convention but any bytes in fact. A
// QString holds a name's valid UTF-8 as its characters and every other byte b as the lone
// surrogate U+DC00 + b, so that any name the system can hold comes back byte for byte, where
// Qt's own decoding would replace such bytes (and lose the name).
#include <QString>

#include <string>
#include <string_view>

namespace pvz {

// The name of bytes `bytes`, its invalid UTF-8 bytes kept as above.
QString pathFromBytes(std::string_view bytes);
// The bytes of a name: its characters in UTF-8, the bytes it keeps as they were.
std::string pathBytes(const QString& path);
// The name as a person reads it: each byte that is no UTF-8 shown as U+FFFD.
QString displayedPath(const QString& path);

} // namespace pvz
