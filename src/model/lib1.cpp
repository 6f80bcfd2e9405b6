#include "model/lib1.h"

#include "model/uihooks.h"

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pvz {

const char* msgBoxCaption(int kind) {
    switch (kind) {
    case MsgError:
    case MsgErrorYesNo:
        return "Error";
    case MsgInformation:
        return "Information";
    case MsgWarning:
        return "Warning";
    case MsgParamError:
        return "Parameter Input Error";
    case MsgSaveYesNoCancel:
    case MsgSaveOkCancel:
        return "Save File Confirmation";
    case MsgImportYesNo:
        return "Import Data Confirmation";
    default:
        return "";
    }
}

std::vector<int> msgBoxButtons(int kind) {
    switch (kind) {
    case MsgError:
    case MsgInformation:
    case MsgParamError:
        return {BtnOK};
    case MsgWarning:
    case MsgSaveOkCancel:
        return {BtnOK, BtnCancel};
    case MsgErrorYesNo:
    case MsgImportYesNo:
        return {BtnYes, BtnNo};
    case MsgSaveYesNoCancel:
        return {BtnYes, BtnNo, BtnCancel};
    default:
        return {};
    }
}

int ShowMsgBox(const std::string& text, int kind, bool beep) {
    if (beep) Beep();
    return uiHooks().messageBox(text, kind);
}

void Beep() {
    uiHooks().beep();
}

std::string GetErrorString(int number) {
    return "Error #" + std::to_string(number);
}

Extended Power(Extended base, Extended exponent) {
    if (base <= 0) return 0;
    return std::exp(exponent * std::log(base));
}

Extended Log10(Extended x) {
    return std::log(x) / 2.3025851L;
}

double ArcCos(double x) {
    if (x >= 1)
        x = 0.9999999999999;
    else if (x <= -1)
        x = -0.9999999999999;
    return 1.5708 - std::atan(x / std::sqrt(1 - x * x));
}

Extended IntPower(std::int32_t n, Extended x) {
    Extended r = 1;
    // Counted in 64 bits: -n of the most negative int32 does not fit 32.
    if (n > 0)
        for (std::int64_t i = 0; i < n; ++i) r *= x;
    else
        for (std::int64_t i = 0; i < -static_cast<std::int64_t>(n); ++i) r /= x;
    return r;
}

std::string UpCaseStr(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string IntToShortStr(std::int32_t n) {
    return std::to_string(n);
}

void TrimBlanks(std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    const auto last = s.find_last_not_of(' ');
    s = s.substr(first, last - first + 1);
}

bool FileExistsIO(const std::string& name) {
    if (name.empty()) return false;
    // A folder opens for reading on this system, but it is no file: it does not count.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    const bool isFile = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return isFile;
}

} // namespace pvz
