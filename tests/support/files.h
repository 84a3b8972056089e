// Whole files read and written by the tests, as bytes: a store, a picture, a
// damaged copy of a file the game reads, a file of the shipped assets.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file's content with `bytes`, making the file if need be.
inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A file of the game's assets folder, as shipped.
inline std::string ShippedAsset(const char* name) {
    return ReadFile(std::filesystem::path(ZESTRUN_SOURCE_ASSETS) / name);
}

}  // namespace testing_support
