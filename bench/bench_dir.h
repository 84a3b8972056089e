// A fresh temporary folder for one benchmark run, removed with everything in
// it when it goes: each run starts from nothing, and no run leaves files.
#pragma once

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace bench {

class BenchDir {
public:
    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path DbPath() const { return dir_.path() / "zestrun.db"; }

private:
    testing_support::TempDir dir_{"zestrun-bench"};
};

}  // namespace bench
