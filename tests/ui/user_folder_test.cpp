// The installed program's own folder: seeded with the dictionaries, never
// overwriting what the user has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "main/user_folder.h"
#include "temp_dir.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(UserFolderTest, SeedsWhatIsMissingAndKeepsTheUsersFiles) {
    TempDir installed, home;
    std::ofstream(installed.path() / "e3.dat", std::ios::binary) << "shipped e3";
    std::ofstream(installed.path() / "e2.dat", std::ios::binary) << "shipped e2";
    const fs::path folder = home.path() / "orvalis";

    std::string error;
    ASSERT_TRUE(seedUserFolder(folder, installed.path(), error)) << error;
    EXPECT_EQ(contents(folder / "dat" / "e3.dat"), "shipped e3");

    // The user's phrases and settings stay; a file deleted comes back.
    std::ofstream(folder / "dat" / "e2.dat", std::ios::binary | std::ios::trunc) << "mine";
    std::ofstream(folder / "dat" / "Orvalis.ini", std::ios::binary) << "[Dialog]\nType=5\n";
    fs::remove(folder / "dat" / "e3.dat");
    std::ofstream(installed.path() / "e2.dat", std::ios::binary | std::ios::trunc) << "newer";
    ASSERT_TRUE(seedUserFolder(folder, installed.path(), error)) << error;
    EXPECT_EQ(contents(folder / "dat" / "e2.dat"), "mine");
    EXPECT_EQ(contents(folder / "dat" / "Orvalis.ini"), "[Dialog]\nType=5\n");
    EXPECT_EQ(contents(folder / "dat" / "e3.dat"), "shipped e3");
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / "dat"))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

TEST(UserFolderTest, AFolderThatCannotBeMadeIsAnError) {
    TempDir dir;
    std::ofstream(dir.path() / "file") << "x";
    std::string error;
    EXPECT_FALSE(seedUserFolder(dir.path() / "file" / "orvalis", dir.path(), error));
    EXPECT_FALSE(error.empty());
}

TEST(UserFolderTest, TheFolderFollowsXdgDataHomeElseHome) {
    const std::string oldData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_DATA_HOME", "/data/someone", 1);
    EXPECT_EQ(defaultUserFolder(), fs::path("/data/someone/orvalis"));
    ::setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
    EXPECT_EQ(defaultUserFolder(), fs::path("/home/someone/.local/share/orvalis"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(defaultUserFolder(), fs::path("/home/someone/.local/share/orvalis"));
    if (oldData.empty())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", oldData.c_str(), 1);
    ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace orv
