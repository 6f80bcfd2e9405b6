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

// What a temporary file's name says: the process that made it, the key of its target's name
// and whether it holds the whole content. Nothing for another name.
struct TempName {
    pid_t process = 0;
    std::string key;
    bool whole = false;
};
std::optional<TempName> parseTemporaryName(std::string_view name) {
    if (name.substr(0, TempFilePrefix.size()) != TempFilePrefix) return std::nullopt;
    name.remove_prefix(TempFilePrefix.size());
    TempName parsed;
    parsed.whole =
        name.size() < PartSuffix.size() || name.substr(name.size() - PartSuffix.size()) != PartSuffix;
    if (!parsed.whole) name.remove_suffix(PartSuffix.size());
    const auto dash1 = name.find('-');
    const auto dash2 = dash1 == std::string_view::npos ? dash1 : name.find('-', dash1 + 1);
    if (dash2 == std::string_view::npos || dash1 == 0 || dash2 == dash1 + 1) return std::nullopt;
    const std::string_view process = name.substr(0, dash1),
                           serial = name.substr(dash1 + 1, dash2 - dash1 - 1);
    const auto digits = [](std::string_view t) {
        return t.size() <= 9 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(process) || !digits(serial)) return std::nullopt;
    parsed.process = static_cast<pid_t>(std::stol(std::string(process)));
    parsed.key = name.substr(dash2 + 1);
    return parsed;
}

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

std::string temporaryName(const std::string& dir, const std::string& target, bool partial) {
    static std::atomic<unsigned> serial = 0;
    return dir + "/" + std::string(TempFilePrefix) + std::to_string(::getpid()) + "-" + std::to_string(++serial) +
           "-" + textKey(target.substr(target.find_last_of('/') + 1)) +
           (partial ? std::string(PartSuffix) : "");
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
