#pragma once
// What the tests of saves share: the user's cache folder pointed into a test's folder, versions
// of a file's content told apart at a glance, and a file left torn by a save stopped halfway.
#include "model/filesafety/faultpoint.h"
#include "model/filesafety/savefile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pvz::test {

// Points the user's cache folder, where in-place saves keep their backups, at a folder of the
// test while it lives. The folder is open to everyone, for saves of a test run as "nobody".
class CacheFolder {
public:
    explicit CacheFolder(const std::string& path) {
        if (const char* old = std::getenv("XDG_CACHE_HOME")) old_ = old;
        std::filesystem::create_directory(path);
        ::chmod(path.c_str(), 0777);
        ::setenv("XDG_CACHE_HOME", path.c_str(), 1);
    }
    ~CacheFolder() {
        if (old_)
            ::setenv("XDG_CACHE_HOME", old_->c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
    }
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;

private:
    std::optional<std::string> old_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Content of the given size that differs from every other version at every byte.
inline std::string version(char mark, std::size_t size) {
    std::string s(size, mark);
    for (std::size_t i = 0; i < size; i += 7) s[i] = static_cast<char>('0' + i % 10);
    return s;
}

inline std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// A process id that no process has any more.
inline pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Puts `before` in path and gives the file a second name (so a save writes it in place, keeping a
// backup of `before`), then saves `after` over it and stops that save after the given steps, as a
// kill at that moment would. True when the file got its second name and the save stopped there.
inline bool tearInPlace(const std::string& path, const std::string& secondName, const std::string& before,
                        const std::string& after, std::size_t stopAfterSteps) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << before;
    if (::link(path.c_str(), secondName.c_str()) != 0) return false;
    setSaveFaultPoint(stopAfterSteps);
    bool stopped = false;
    try {
        std::string error;
        writeFileAtomically(path, bytesOf(after), error);
    } catch (const SaveInterrupted&) {
        stopped = true;
    } catch (...) {
        setSaveFaultPoint(std::nullopt);
        throw;
    }
    setSaveFaultPoint(std::nullopt);
    return stopped;
}

} // namespace pvz::test
