#pragma once
// Text that the user typed or pasted, as a message quotes it.
#include <string>
#include <string_view>

namespace pvz {

// The UTF-8 text with every character that shows nothing on screen written as "<U+XXXX>":
// control characters, zero-width spaces and joiners, the marks that turn the direction of the text
// (which would also reorder the message around them), the soft hyphen, the byte-order mark,
// variation selectors and the like. Text copied from web pages often carries them, and a quote
// that shows "1112" for "11<U+200B>12" does not tell why it is refused. Blanks, the no-break
// space among them, and bytes that are not UTF-8 stay as they are.
std::string visibleText(std::string_view utf8);

} // namespace pvz
