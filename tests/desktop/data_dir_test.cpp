// The data folder: where it is by default, creating it, and the clear
// failures when it cannot be made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/desktop/data_dir.h"
#include "engine/desktop/sqlite_store.h"
#include "tests/desktop/store_support.h"

namespace {

namespace fs = std::filesystem;
using engine::SqliteStore;
using ::testing::HasSubstr;
using store_support::ChildResult;
using store_support::kSkipCode;
using store_support::OpenOrFail;
using store_support::ReadFile;
using store_support::RunUnprivileged;
using store_support::ScopedEnv;
using store_support::TempDir;
using store_support::WriteFile;

TEST(DataDirTest, XdgDataHomeWhenSetAndAbsolute) {
    const ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg data");
    const ScopedEnv home("HOME", "/home/tester");
    EXPECT_EQ(engine::DefaultDataDir("zestrun"), fs::path("/srv/xdg data/zestrun"));
}

TEST(DataDirTest, HomeLocalShareOtherwise) {
    // HOME stays fixed for the whole test, while XDG_DATA_HOME is set anew in each round and
    // restored at its end.
    const ScopedEnv home("HOME", "/home/tester");
    const fs::path expected("/home/tester/.local/share/zestrun");
    // Unset, empty and relative values must all fall back to HOME: "relative/dir" gives
    // /home/tester/.local/share/zestrun, not relative/dir/zestrun.
    for (const std::optional<std::string>& xdg :
         std::vector<std::optional<std::string>>{std::nullopt, std::string(""), std::string("relative/dir")}) {
        SCOPED_TRACE(xdg ? "XDG_DATA_HOME=\"" + *xdg + "\"" : "XDG_DATA_HOME unset");
        const ScopedEnv env("XDG_DATA_HOME", xdg);
        EXPECT_EQ(engine::DefaultDataDir("zestrun"), expected);
    }
}

TEST(DataDirTest, StoreFileIsZestrunDbInTheFolder) {
    EXPECT_EQ(engine::StoreFile("/data/zestrun", "zestrun"), fs::path("/data/zestrun/zestrun.db"));
}

TEST(DataDirTest, EnsureDataDirCreatesTheFolderAndItsParents) {
    TempDir dir;
    const fs::path data = dir.path() / "xdg" / "deep" / "zestrun";
    std::string error;
    EXPECT_TRUE(engine::EnsureDataDir(data, error)) << error;
    EXPECT_TRUE(fs::is_directory(data));
    // The error string is shared by both calls, so the check below also shows that neither success
    // wrote to it.
    EXPECT_TRUE(engine::EnsureDataDir(data, error)) << error;  // already there: fine
    EXPECT_EQ(error, "");
}

TEST(DataDirTest, TheGameOpensItsStoreInTheDefaultFolder) {
    TempDir dir;
    // Must stay in scope for both DefaultDataDir calls below, or the store would be looked for
    // outside the temporary folder.
    const ScopedEnv xdg("XDG_DATA_HOME", (dir.path() / "share").string());
    std::string error;
    ASSERT_TRUE(engine::EnsureDataDir(engine::DefaultDataDir("zestrun"), error)) << error;
    std::unique_ptr<SqliteStore> store = OpenOrFail(engine::StoreFile(engine::DefaultDataDir("zestrun"), "zestrun"));
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(fs::exists(dir.path() / "share" / "zestrun" / "zestrun.db"));
}

TEST(DataDirTest, AFileInTheWayFailsClearly) {
    TempDir dir;
    const fs::path file = dir.path() / "share";
    WriteFile(file, "not a folder");
    // The file stands at the requested folder itself, one level above it, then two levels above.
    // Each message must name the whole requested path but blame the file.
    for (const fs::path& data : {file, file / "zestrun", file / "zestrun" / "deeper"}) {
        SCOPED_TRACE(data.string());
        std::string error;
        EXPECT_FALSE(engine::EnsureDataDir(data, error));
        EXPECT_THAT(error, HasSubstr("cannot create the data folder " + data.string()));
        EXPECT_THAT(error, HasSubstr(file.string() + " is a file, not a folder"));
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    EXPECT_EQ(ReadFile(file), "not a folder");
}

TEST(DataDirTest, AFolderThatCannotBeCreatedFailsClearly) {
    TempDir dir;
    const fs::path parent = dir.path() / "locked";
    fs::create_directory(parent);
    // The child may run as another user, who needs search permission here to reach the locked
    // folder; without it the access check below would skip the test.
    fs::permissions(dir.path(), fs::perms(0755));
    // Read and search but no write: the path can be entered, yet creating "share" in it is denied.
    fs::permissions(parent, fs::perms(0555));
    const fs::path data = parent / "share" / "zestrun";
    const ChildResult child = RunUnprivileged([&](std::string& out) {
        // Skips unless the folder can be entered and not written to, since only then does the mode
        // cause the failure.
        if (access(parent.c_str(), X_OK) != 0 || access(parent.c_str(), W_OK) == 0) return kSkipCode;
        std::string error;
        const bool made = engine::EnsureDataDir(data, error);
        // The child has its own copy of memory, so the message reaches the test only through out,
        // which RunInChild pipes back.
        out = error;
        // Exit code 0 means the expected refusal, 1 that the folder was made after all.
        return made ? 1 : 0;
    });
    if (child.exitCode == kSkipCode) GTEST_SKIP() << "no read-only folder can be made here: " << child.output;
    ASSERT_EQ(child.exitCode, 0) << child.output;
    EXPECT_THAT(child.output, HasSubstr("cannot create the data folder " + data.string()));
    EXPECT_THAT(child.output, HasSubstr("Permission denied"));
}

TEST(DataDirTest, AnEmptyFolderNameFailsClearly) {
    std::string error;
    // An empty path names no folder to create, so the message must point to HOME, which the
    // default folder is built from when XDG_DATA_HOME is not absolute.
    EXPECT_FALSE(engine::EnsureDataDir(fs::path(), error));
    EXPECT_THAT(error, HasSubstr("HOME"));
}

}  // namespace
