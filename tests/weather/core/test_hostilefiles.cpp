// Pipes, devices and huge files where the readers expect a case, a load or a weather file: each
// reader answers at once with a message, without blocking or reading the whole thing.
#include "../../model/tempdir.h"
#include "model/casefile.h"
#include "model/loadfile.h"
#include "weather/core/locationlist.h"
#include "weather/core/weatherfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace pvz;

namespace {

// Each reader on one path: true when it accepted the file, error otherwise.
struct Reader {
    const char* name;
    std::function<bool(const test::TempDir&, const std::string& file, std::string& error)> read;
};

const Reader kReaders[] = {
    {"case file",
     [](const test::TempDir& dir, const std::string& file, std::string& error) {
         auto st = std::make_unique<AppState>();
         return readCaseFile(dir.file(file), *st, error);
     }},
    {"load file",
     [](const test::TempDir& dir, const std::string& file, std::string& error) {
         LoadTable load{};
         return readLoadFile(load, dir.file(file), error);
     }},
    {"weather record",
     [](const test::TempDir& dir, const std::string& file, std::string& error) {
         auto st = std::make_unique<AppState>();
         st->programDir = dir.path();
         return readWeatherRecord(*st, file, 1, error);
     }},
    {"location list",
     [](const test::TempDir& dir, const std::string& file, std::string& error) {
         std::vector<std::string> names;
         return readLocationNames(dir.file(file), names, error);
     }},
};

bool makeSparse(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = ::ftruncate(fd, size) == 0;
    ::close(fd);
    return ok;
}

} // namespace

TEST(HostileFiles, APipeOrAFolderIsRefusedWithoutWaiting) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    // nothing ever writes to the pipe: a reader that opened it for reading would wait for ever
    ASSERT_EQ(::mkfifo(dir.file("PIPE.WEA").c_str(), 0644), 0);
    ASSERT_EQ(::mkdir(dir.file("FOLDER.WEA").c_str(), 0755), 0);
    for (const Reader& r : kReaders) {
        SCOPED_TRACE(r.name);
        std::string error;
        EXPECT_FALSE(r.read(dir, "PIPE.WEA", error));
        EXPECT_NE(error.find("PIPE.WEA\": it is not an ordinary file."), std::string::npos) << error;
        error.clear();
        EXPECT_FALSE(r.read(dir, "FOLDER.WEA", error));
        EXPECT_NE(error.find("it is a folder, not a file."), std::string::npos) << error;
    }
}

TEST(HostileFiles, ADeviceIsRefused) {
    std::string error;
    auto st = std::make_unique<AppState>();
    EXPECT_FALSE(readCaseFile("/dev/zero", *st, error));
    EXPECT_NE(error.find("not an ordinary file"), std::string::npos) << error;
    LoadTable load{};
    EXPECT_FALSE(readLoadFile(load, "/dev/zero", error));
    EXPECT_NE(error.find("not an ordinary file"), std::string::npos) << error;
    std::vector<std::string> names;
    EXPECT_FALSE(readLocationNames("/dev/zero", names, error));
    EXPECT_NE(error.find("not an ordinary file"), std::string::npos) << error;
}

TEST(HostileFiles, HugeFilesAreRefusedByTheirSize) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    // sparse: they take no room on the disk, and reading them whole would take gigabytes
    ASSERT_TRUE(makeSparse(dir.file("huge.PVZ"), static_cast<off_t>(MaxCaseFileSize) + 1));
    ASSERT_TRUE(makeSparse(dir.file("huge.ELD"), static_cast<off_t>(MaxLoadFileSize) + 1));
    std::string error;
    auto st = std::make_unique<AppState>();
    EXPECT_FALSE(readCaseFile(dir.file("huge.PVZ"), *st, error));
    EXPECT_NE(error.find("error #27 reading"), std::string::npos) << error;
    EXPECT_NE(error.find("it is larger than 67108864 bytes"), std::string::npos) << error;
    LoadTable load{};
    EXPECT_FALSE(readLoadFile(load, dir.file("huge.ELD"), error));
    EXPECT_NE(error.find("it is larger than"), std::string::npos) << error;

    // A weather file of 2.4 million locations: the list takes the names of the first 32767 and
    // says why it stops; one location is read from its place.
    const off_t records = 2400000;
    ASSERT_TRUE(makeSparse(dir.file("HUGE.WEA"), records * static_cast<off_t>(WeatherRecordSize)));
    std::vector<std::string> names;
    EXPECT_FALSE(readLocationNames(dir.file("HUGE.WEA"), names, error));
    EXPECT_EQ(names.size(), 32767u);
    EXPECT_NE(error.find("more than 32767 locations"), std::string::npos) << error;
    EXPECT_EQ(countWeatherRecords(dir.file("HUGE.WEA"), error), -1);
    std::vector<WeatherRecord> recs;
    EXPECT_FALSE(readWeatherFileRecords(dir.file("HUGE.WEA"), recs, error));
    EXPECT_NE(error.find("it is larger than"), std::string::npos) << error;
    st->programDir = dir.path();
    EXPECT_TRUE(readWeatherRecord(*st, "HUGE.WEA", 2000000, error)) << error;
}
