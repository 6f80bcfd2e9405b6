#pragma once
// Texts from files and file names on a line of the command-line tools' output.
#include <string>
#include <string_view>

namespace pvz {

// The text on one line: every control character (below 32, DEL, and the C1 controls written in
// UTF-8) becomes a blank, so that no line end, TAB or terminal escape sequence that a file name
// or a file holds reaches the output.
std::string oneLineText(std::string_view text);

} // namespace pvz
