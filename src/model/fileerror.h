#pragma once
// The one wording of file errors that the program checks itself:
//   Unexpected file I/O error #<number> <action> "<path>": <what went wrong>.
// Numbers: the system's error number when the system refused (2 not found, 13 access denied,
// 28 disk full, ...), otherwise one of the numbers below.
#include <string>

namespace pvz {

enum FileErrorNo : int {
    FileErrReadPastEnd = 100, // the file ends before the data does
    FileErrWrite = 101,       // a write failed without a system error number
    FileErrBadNumber = 106,   // a text that must be a number is not one
    FileErrBadFileName = 123, // a file name that is not a bare name in the program folder
    FileErrOutOfRange = 201,  // a stored value outside its range
};

inline std::string fileIoError(int number, const std::string& action, const std::string& path,
                               const std::string& detail) {
    std::string s =
        "Unexpected file I/O error #" + std::to_string(number) + " " + action + " \"" + path + "\"";
    if (!detail.empty()) s += ": " + detail;
    if (!s.empty() && s.back() != '.') s += '.';
    return s;
}

} // namespace pvz
