// Where the game's data files (the assets) are found at run time.
//
// Looked for in this order, and the first that holds them is used:
//   1. $ZESTRUN_ASSETS, when set; a folder the operator names is the one
//      meant, so nothing else is tried after it;
//   2. ../share/zestrun/assets beside the program's own file, as installed:
//      /usr/bin/zestrun reads /usr/share/zestrun/assets, and a copy
//      installed under any other prefix finds its own;
//   3. the source tree's assets/, only when the program runs from inside the
//      build tree it was built in: an installed or copied program never
//      reaches back into the sources.
// A folder holds the assets when it has the initial record in it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zestrun {

// The facts the search depends on; Here() reads them from this process and this build.
struct AssetsPlaces {
    std::string environment;             // $ZESTRUN_ASSETS, empty when unset
    std::filesystem::path program;       // the program's own file (/proc/self/exe)
    std::filesystem::path buildTree;     // the build tree the program was built in
    std::filesystem::path sourceAssets;  // the source tree's assets/

    static AssetsPlaces Here();
};

struct AssetsSearch {
    std::filesystem::path found;               // empty when no place held the assets
    std::vector<std::filesystem::path> tried;  // every place looked at, in order

    // The one line for when nothing was found: every place tried, and how to mend it.
    std::string NotFound() const;
};

AssetsSearch SearchAssets(const AssetsPlaces& places);

// The folder SearchAssets finds for this process; empty when none holds the assets.
std::filesystem::path FindAssetsFolder();

}  // namespace zestrun
