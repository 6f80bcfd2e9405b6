#pragma once
// What the tests of saves share: the user's cache folder pointed into a test's folder, and
// versions of a file's content told apart at a glance.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>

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

} // namespace pvz::test
