// Shader cache: the linked programs kept between starts, so that a later start loads them instead of compiling.
//
// Each program is one file, `<name>.program`, in the folder the application names (the user's cache folder): a
// header (a mark, the layout's version, the key, the binary's format, length and checksum) and then the driver's
// own binary from glGetProgramBinary. The key hashes the driver's vendor, renderer and version with the program's
// sources, so a new driver or a changed shader makes the entry stale. A stale entry, a damaged one (short, a wrong
// mark or checksum) or one the driver refuses is dropped with a log line, and the program is compiled again and
// stored. An entry is written to a temporary name beside it and renamed over it: a crash, or a second game writing
// at once, leaves the old entry or a whole new one, never a part. Only regular files are read (no symlink is
// followed). With no folder, or a driver that keeps no binaries, every program is compiled as before.
// Needs the window's context to be current; internal to engine/gl.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gl/gl_api.h"

namespace engine::gl {

class ShaderCache final {
public:
    struct Counts {
        int loaded = 0;             // programs read from the cache
        int compiled = 0;           // programs compiled (missing, stale or damaged entries, or no cache)
        int dropped = 0;            // entries found stale or damaged
        double milliseconds = 0.0;  // spent building them, loaded or compiled (the start trace's readout)
    };

    // Keeps programs in `folder` (created when missing); empty for none. Reads the driver's identity.
    void Open(const std::filesystem::path& folder);
    // The program `name` (letters, digits, '-' and '_') from its stages, loaded or compiled; 0 with `error` set.
    GLuint Build(std::string_view name, const char* vertexBody, const char* fragmentBody, std::string& error);

    bool enabled() const { return !folder_.empty(); }
    const std::filesystem::path& folder() const { return folder_; }
    const Counts& counts() const { return counts_; }

private:
    GLuint LoadOrCompile(std::string_view name, const char* vertexBody, const char* fragmentBody, std::string& error);
    std::uint64_t KeyOf(const char* vertexBody, const char* fragmentBody) const;
    GLuint Load(const std::filesystem::path& file, std::uint64_t key, std::string& problem) const;
    void Store(const std::filesystem::path& file, std::uint64_t key, GLuint program);

    std::filesystem::path folder_;  // empty: every program is compiled
    std::string driver_;            // vendor, renderer and version, each ended by a zero
    Counts counts_;
    bool writeWarned_ = false;  // a folder that cannot be written to is said once
};

// The bytes of a cache entry for `binary` (the header, then the binary), and the reverse: false with `problem`
// when the entry is damaged or was made for another key. Kept apart from GL for the tests.
std::vector<unsigned char> EncodeProgramEntry(std::uint64_t key, std::uint32_t format,
                                              const std::vector<unsigned char>& binary);
bool DecodeProgramEntry(const std::vector<unsigned char>& entry, std::uint64_t key, std::uint32_t& format,
                        std::vector<unsigned char>& binary, std::string& problem);

}  // namespace engine::gl
