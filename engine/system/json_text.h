// Reading JSON files: the one way every reader of the game takes in a file
// (settings, ad settings, colour themes, roads, cars, the initial and the
// stored record, the remote document).
//
// ReadTextFile refuses what is not a plain file of a sensible size with one
// line naming the file. ParseJsonText turns a text into a tree or says why
// not in one line that names the place (line and column): a syntax error, a
// number too large for a double (1e999), or nesting deeper than the game's
// files ever go, which would otherwise exhaust the stack of every later walk
// over the tree. It never throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Deeper than any file of the game by far (they nest five levels at most).
inline constexpr int kJsonMaxDepth = 64;

// Why `file` may not be opened for writing, or empty when it may: it must be
// absent or a regular file. A FIFO would hang the open until a reader comes
// (forever, silently), a device would swallow or spill the bytes.
std::string NotWritableFile(const std::filesystem::path& file);

// An asset file of the game (roads, cars, themes, the initial record) is a few
// kilobytes; anything past this is not one.
inline constexpr std::uintmax_t kAssetFileMaxBytes = 1 << 20;

struct TextFile {
    bool ok = false;
    std::string text;   // the whole file when ok
    std::string error;  // otherwise "<file>: <why>", e.g. "cars.json: is a folder, not a file"
};

// The whole file; refuses a missing file, a folder, anything that is not a
// regular file, and a file larger than maxBytes (without reading it).
TextFile ReadTextFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// An asset file read whole (at most kAssetFileMaxBytes) and handed to its parser,
// `parse(text, origin, out, error)` with the file's name as the origin; a file
// that cannot be read is ReadTextFile's one line.
template <class T>
bool LoadAssetFile(const std::filesystem::path& file, T& out, std::string& error,
                   bool (*parse)(const std::string&, const std::string&, T&, std::string&)) {
    const TextFile read = ReadTextFile(file, kAssetFileMaxBytes);
    if (!read.ok) {
        error = read.error;
        return false;
    }
    return parse(read.text, file.string(), out, error);
}

// Parses `text` into `out`; false with a reason (no origin in front), e.g.
//   not valid JSON: parse error at line 1, column 8: syntax error ...
//   not valid JSON: number overflow parsing '1e999'
//   not valid JSON: nested deeper than 64 levels at line 1, column 65
// `out` is left alone on failure.
// With `duplicates` given, a key met twice is not an error: each is listed there ("\"key\" in \"outer\"")
// and the last value is kept, for a reader that warns instead (the remote document).
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth = kJsonMaxDepth,
                   std::vector<std::string>* duplicates = nullptr);

// The text member `key` of `object` into `out`; `out` is left alone when the
// member is absent. False when it is present but not a text (where
// nlohmann's value(key, default) would throw).
bool OptionalText(const nlohmann::json& object, const char* key, std::string& out);

// A whole number from 0 to 255 (a colour component); a huge one does not wrap into range.
bool ByteValue(const nlohmann::json& value, std::uint8_t& out);

// A number that is finite as a 32-bit float (so 1e39 is refused, not read as infinity).
bool FloatValue(const nlohmann::json& value, float& out);

// A whole number that fits a 32-bit int (4294967400 is refused, not wrapped).
bool IntValue(const nlohmann::json& value, int& out);

// A number as the readers' messages write it: six decimals at most, the zeros at the end dropped
// ("0.5", "12", "-3.25", "0.000001").
std::string NumberText(double value);

}  // namespace engine
