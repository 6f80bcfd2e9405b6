#include "model/savebackup.h"

#include "model/binio.h"
#include "model/fileerror.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pvz {
namespace {

std::string cacheFolder() {
    // only an absolute $XDG_CACHE_HOME counts; a relative one is ignored, as the standard says
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::geteuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return home && *home ? std::string(home) + "/.cache" : std::string();
}

// The path of an existing file or folder with every link resolved.
std::optional<std::string> realPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// The path with every link resolved, also for a file that does not exist yet (then its folder
// is resolved); the path itself when not even the folder can be.
std::string resolvedPath(const std::string& path) {
    if (auto resolved = realPath(path)) return *resolved;
    const auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (const auto resolved = realPath(dir)) return (*resolved == "/" ? "" : *resolved) + "/" + name;
    return path;
}

// FNV-1a: a short, stable stand-in for the full path in the backup's name.
std::string pathKey(const std::string& path) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : path) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

} // namespace

std::string saveBackupFolder() {
    const std::string cache = cacheFolder();
    return cache.empty() ? cache : cache + "/pvzorven";
}

std::string saveBackupPath(const std::string& path) {
    const std::string folder = saveBackupFolder();
    if (folder.empty()) return folder;
    const std::string full = resolvedPath(path);
    std::string name = full.substr(full.find_last_of('/') + 1);
    if (name.size() > 200) name.resize(200); // room for the key within the longest name
    return folder + "/" + name + "." + pathKey(full) + ".backup";
}

std::string interruptedSaveBackup(const std::string& path) {
    const std::string backup = saveBackupPath(path);
    struct stat st {};
    if (backup.empty() || ::stat(backup.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return backup;
}

bool restoreInterruptedSave(const std::string& path, std::string& error) {
    const std::string backup = interruptedSaveBackup(path);
    std::vector<std::uint8_t> bytes;
    std::string detail;
    errno = 0;
    if (backup.empty() || !readWholeFile(backup, bytes, detail)) {
        error = fileIoError(errno ? errno : ENOENT, "reading", backup.empty() ? path : backup,
                            backup.empty() ? "no copy of it is kept" : detail);
        return false;
    }
    // a save keeps the backup that is already there and removes it once the file holds this
    return saveFileOrSayWhy(path, bytes, error);
}

} // namespace pvz
