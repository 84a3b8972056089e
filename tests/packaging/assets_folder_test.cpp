// Where the game finds its assets: the order of the places, the build-tree rule, and the message when none
// holds them. Every case lays out real folders: an installed prefix, a build tree and a source tree.
#include "game/assets/assets_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/run_process.h"

namespace {

namespace fs = std::filesystem;
using zestrun::AssetsPlaces;
using zestrun::SearchAssets;

enum Layout : unsigned {
    kInstalled = 1,  // prefix/share/zestrun/assets holds the assets
    kOwnFolder = 2,  // the folder named by ZESTRUN_ASSETS holds them
    kSource = 4,     // the source tree's assets/ holds them
};

enum class Program { Installed, InBuildTree, BesideBuildTree, InBuildTreeByDots };
enum class Env { Unset, OwnFolder };

struct Case {
    const char* name;
    unsigned layout;
    Program program;
    Env env;
    const char* found;               // relative to the fixture's root; "" for none
    std::vector<const char*> tried;  // relative to the root
};

class AssetsFolder : public ::testing::TestWithParam<Case> {
protected:
    fs::path At(const char* relative) const { return root_.path() / relative; }

    void Lay(unsigned layout) {
        for (const auto& [bit, folder] : {std::pair{kInstalled, "usr/share/zestrun/assets"},
                                          std::pair{kOwnFolder, "mine"}, std::pair{kSource, "src/assets"}}) {
            fs::create_directories(At(folder));
            if (layout & bit) std::ofstream(At(folder) / "initial_record.json") << "{}";
        }
        fs::create_directories(At("build/sub"));
        fs::create_directories(At("build-other"));
        fs::create_directories(At("usr/bin"));
    }

    AssetsPlaces Places(Program program, Env env) const {
        AssetsPlaces places;
        places.environment = env == Env::OwnFolder ? At("mine").string() : "";
        places.buildTree = At("build");
        places.sourceAssets = At("src/assets");
        switch (program) {
            case Program::Installed:
                places.program = At("usr/bin/zestrun");
                break;
            case Program::InBuildTree:
                places.program = At("build/zestrun");
                break;
            case Program::BesideBuildTree:
                places.program = At("build-other/zestrun");
                break;
            case Program::InBuildTreeByDots:
                places.program = At("build-other/../build/sub/zestrun");
                break;
        }
        return places;
    }

    testing_support::TempDir root_;
};

TEST_P(AssetsFolder, LooksInOrderAndStopsAtTheFirstThatHoldsThem) {
    const Case& c = GetParam();
    Lay(c.layout);
    const zestrun::AssetsSearch search = SearchAssets(Places(c.program, c.env));

    EXPECT_EQ(search.found, *c.found ? At(c.found) : fs::path());
    std::vector<fs::path> tried;
    for (const char* t : c.tried) tried.push_back(At(t));
    EXPECT_EQ(search.tried, tried);
}

const char* const kInstalledAssets = "usr/share/zestrun/assets";

INSTANTIATE_TEST_SUITE_P(
    Places, AssetsFolder,
    ::testing::Values(
        Case{"InstalledGame",
             kInstalled | kSource,
             Program::Installed,
             Env::Unset,
             kInstalledAssets,
             {kInstalledAssets}},
        Case{"OwnFolderFirst", kInstalled | kOwnFolder | kSource, Program::Installed, Env::OwnFolder, "mine", {"mine"}},
        // A folder the operator named and got wrong is reported, not quietly replaced by another.
        Case{"NamedFolderEmpty", kInstalled | kSource, Program::Installed, Env::OwnFolder, "", {"mine"}},
        Case{"InstalledWithoutAssetsNeverReadsTheSources",
             kSource,
             Program::Installed,
             Env::Unset,
             "",
             {kInstalledAssets}},
        Case{"BuildTreeReadsTheSources",
             kSource,
             Program::InBuildTree,
             Env::Unset,
             "src/assets",
             {"share/zestrun/assets", "src/assets"}},
        Case{"BuildTreeReachedThroughDots",
             kSource,
             Program::InBuildTreeByDots,
             Env::Unset,
             "src/assets",
             {"build/share/zestrun/assets", "src/assets"}},
        // "build-other" starts with the build tree's name but lies outside it.
        Case{"BesideTheBuildTree", kSource, Program::BesideBuildTree, Env::Unset, "", {"share/zestrun/assets"}},
        Case{"NothingAnywhere", 0, Program::InBuildTree, Env::Unset, "", {"share/zestrun/assets", "src/assets"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssetsFolderMessage, NamesEveryPlaceTriedAndTheRemedy) {
    zestrun::AssetsSearch search;
    search.tried = {"/opt/zr/share/zestrun/assets", "/home/me/zestrun/assets"};
    const std::string line = search.NotFound();
    EXPECT_NE(line.find("/opt/zr/share/zestrun/assets, /home/me/zestrun/assets"), std::string::npos) << line;
    EXPECT_NE(line.find("ZESTRUN_ASSETS"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

}  // namespace
