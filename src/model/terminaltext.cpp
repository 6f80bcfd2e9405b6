#include "model/terminaltext.h"

namespace pvz {

std::string oneLineText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c == 127) {
            out += ' ';
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out += ' '; // U+0080..U+009F, which a terminal may take as the start of a sequence
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace pvz
