#include "model/filesafety/tempfiles.h"

#include "model/filesafety/faultpoint.h"
#include "model/filesafety/fingerprint.h"
#include "model/filesafety/ordinaryfile.h"
#include "model/filesafety/savelocks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <utility>
#include <vector>

namespace pvz {
namespace {

constexpr std::string_view PartSuffix = ".part";

// What a temporary file's name says: the process that made it, the key of its target's name,
// whether it holds the whole content and, where the name says so, the size and checksum of that
// content. Nothing for another name.
struct TempName {
    pid_t process = 0;
    std::string key;
    bool whole = false;
    std::optional<std::string> content; // in the form of contentFingerprint
};

bool allDigits(std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads "<size>-<checksum>" (the checksum in 16 hex digits) as a fingerprint.
std::optional<std::string> parseNamedContent(std::string_view text) {
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view size = text.substr(0, dash), sum = text.substr(dash + 1);
    if (!allDigits(size) || size.size() > 19 || sum.size() != 16 ||
        !std::all_of(sum.begin(), sum.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return std::nullopt;
    return std::string(size) + " " + std::string(sum) + "\n";
}

std::optional<TempName> parseTemporaryName(std::string_view name) {
    if (name.substr(0, TempFilePrefix.size()) != TempFilePrefix) return std::nullopt;
    name.remove_prefix(TempFilePrefix.size());
    const auto dash1 = name.find('-');
    const auto dash2 = dash1 == std::string_view::npos ? dash1 : name.find('-', dash1 + 1);
    if (dash2 == std::string_view::npos || dash1 == 0 || dash2 == dash1 + 1) return std::nullopt;
    const std::string_view process = name.substr(0, dash1),
                           serial = name.substr(dash1 + 1, dash2 - dash1 - 1);
    if (!allDigits(process) || process.size() > 9 || !allDigits(serial) || serial.size() > 9)
        return std::nullopt;
    TempName parsed;
    parsed.process = static_cast<pid_t>(std::stol(std::string(process)));
    // the key, then ".part", or the content's size and checksum, or (older saves) nothing
    const std::string_view rest = name.substr(dash2 + 1);
    const auto dot = rest.find('.');
    parsed.key = rest.substr(0, dot);
    const std::string_view suffix = dot == std::string_view::npos ? std::string_view() : rest.substr(dot);
    parsed.whole = suffix != PartSuffix;
    if (parsed.whole && !suffix.empty()) parsed.content = parseNamedContent(suffix.substr(1));
    return parsed;
}

} // namespace

std::optional<std::string> namedContent(std::string_view name) {
    const auto parsed = parseTemporaryName(name.substr(name.find_last_of('/') + 1));
    return parsed ? parsed->content : std::nullopt;
}

namespace {

// Whether the temporary file at path, named after the given process, is no longer being written:
// no save holds its lock (see lockFile). Then held keeps it locked for the caller, so that no save
// begins to write it while the caller moves or removes it. A file this user may not open, or one
// on a system without such locks, is abandoned only when its process has ended.
bool abandoned(const std::string& path, pid_t process, Descriptor& held) {
    const auto processEnded = [&] { return process > 0 && ::kill(process, 0) != 0 && errno == ESRCH; };
    held.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (!held.valid()) return processEnded();
    if (lockFile(held.get(), F_RDLCK)) return true;
    const bool noLocks = errno == EINVAL;
    held.reset(-1);
    return noLocks && processEnded();
}

} // namespace

namespace {

std::string temporaryFileName(pid_t process, unsigned serial, const std::string& target) {
    return std::string(TempFilePrefix) + std::to_string(process) + "-" + std::to_string(serial) + "-" +
           textKey(target.substr(target.find_last_of('/') + 1));
}

} // namespace

std::string completeTemporaryName(pid_t process, unsigned serial, const std::string& target,
                                  std::span<const std::uint8_t> content) {
    std::string fingerprint = contentFingerprint(content); // "<size> <checksum>\n"
    fingerprint.pop_back();
    fingerprint[fingerprint.find(' ')] = '-';
    return temporaryFileName(process, serial, target) + "." + fingerprint;
}

std::string temporaryName(const std::string& dir, const std::string& target, bool partial,
                          std::span<const std::uint8_t> content) {
    static std::atomic<unsigned> serial = 0;
    const unsigned n = ++serial;
    return dir + "/" +
           (partial ? temporaryFileName(::getpid(), n, target) + std::string(PartSuffix)
                    : completeTemporaryName(::getpid(), n, target, content));
}

void forEachLeftTemporaryFile(const std::string& target, bool wholeOnly,
                              const std::function<void(const std::string&)>& act) {
    const std::string dir = folderOf(target);
    const std::string key = textKey(target.substr(target.find_last_of('/') + 1));
    std::vector<std::pair<std::string, pid_t>> candidates;
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    while (const dirent* entry = ::readdir(folder)) {
        const auto parsed = parseTemporaryName(entry->d_name);
        if (parsed && parsed->key == key && (parsed->whole || !wholeOnly))
            candidates.emplace_back(dir + "/" + entry->d_name, parsed->process);
    }
    ::closedir(folder);
    for (const auto& [path, process] : candidates) {
        Descriptor held;
        if (abandoned(path, process, held)) act(path);
    }
}

void removeLeftTemporaryFiles(const std::string& target) {
    forEachLeftTemporaryFile(target, false, [](const std::string& path) {
        takeSaveStep();
        ::unlink(path.c_str());
    });
}

} // namespace pvz
