/*
 * Turns a pair of shader sources into a linked GL program, going through a disk entry where
 * possible. Open decides once whether entries can be used and gathers the driver texts; until it
 * succeeds folder_ is empty and Build compiles directly. With a folder, Build goes through
 * LoadOrCompile: KeyOf hashes driver and sources, Load reads and checks the entry, and on failure
 * the program is compiled and Store writes a new entry. A cache failure costs only time, since
 * just a failed compile makes Build return 0. The encode and decode functions must agree field by
 * field on the header.
 */
#include "engine/gl/shader_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "engine/core/assert.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/gl/gl_program.h"

namespace engine::gl {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kMark = 0x4752505Au;                 // "ZPRG" read as little-endian bytes
constexpr std::uint32_t kLayout = 1;                         // the header's own version
// Sums to 32 bytes, the offset where the binary starts. It is added up by hand, so a field added
// in EncodeProgramEntry must be added here and in DecodeProgramEntry too, with kLayout raised so
// that old entries read as stale.
constexpr std::size_t kHeaderBytes = 4 + 4 + 8 + 4 + 4 + 8;  // mark, layout, key, format, length, checksum
constexpr std::size_t kMaxEntryBytes = 64u << 20;            // far above any program's binary; more is not ours

// Appends the value's bytes in the machine's own order. Writing field by field, not as one struct,
// keeps padding out of the entry, so the sizes match kHeaderBytes.
template <class T>
void Put(std::vector<unsigned char>& out, T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Reads the next field and moves `at` past it. There is no bounds check here: the caller must
// first make sure that enough bytes remain, as DecodeProgramEntry does with its size test. Copying
// with memcpy also avoids an unaligned read.
template <class T>
T Get(const std::vector<unsigned char>& in, std::size_t& at) {
    T value{};
    std::memcpy(&value, in.data() + at, sizeof(T));
    at += sizeof(T);
    return value;
}

std::uint64_t Checksum(const unsigned char* data, std::size_t size) {
    Fnv1a hash;
    hash.AddBytes(data, size);
    return hash.value();
}

// With no dot or slash allowed, a name can't lead out of the cache folder when it is joined to it.
// An empty name is refused because it would give a file called just ".program".
bool ValidName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// The whole of a regular file, not through a symlink; false with `problem` when it is something else or unreadable.
bool ReadRegularFile(const fs::path& file, std::vector<unsigned char>& bytes, std::string& problem) {
    // O_NOFOLLOW makes open fail with ELOOP when the last path part is a symlink, which gets its
    // own message below. O_NONBLOCK keeps a FIFO under this name from hanging the start; the fstat
    // check then rejects it.
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = errno == ELOOP ? "damaged (a symlink, not a file)"
                                 : std::string("unreadable (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) problem = "damaged (not a regular file)";
    // Tested before the resize below, so that a huge file never causes a huge allocation.
    if (ok && static_cast<std::uint64_t>(info.st_size) > kMaxEntryBytes) {
        problem = "damaged (too large)";
        ok = false;
    }
    if (ok) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // A read may return fewer bytes than asked for, hence the loop. Zero means the file
            // ended before the size fstat gave, for example because it shrank meanwhile, and
            // counts as a failure like an error does.
            ok = n > 0;
            done += ok ? static_cast<std::size_t>(n) : 0;
        }
        if (!ok) problem = "unreadable (cut short while reading)";
    }
    close(fd);
    return ok;
}

// Writes `bytes` to a new file beside `file` and renames it over `file`; false with `problem` when it cannot.
bool ReplaceFile(const fs::path& file, const std::vector<unsigned char>& bytes, std::string& problem) {
    // The temporary file sits in the same folder because rename replaces atomically only within
    // one file system. The process id keeps two running games apart: "sky.program" in process 123
    // goes through ".sky.program.123.tmp".
    const fs::path temporary =
        file.parent_path() / ("." + file.filename().string() + "." + std::to_string(getpid()) + ".tmp");
    // O_EXCL makes this fail if the temporary name already exists, so nothing already there is
    // written into.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // Read before close, which may overwrite errno.
    if (!ok) problem = std::strerror(errno);
    // Some file systems report a failed write only at close, so its result counts before the
    // rename may replace the old entry.
    if (close(fd) != 0 && ok) {
        problem = std::strerror(errno);
        ok = false;
    }
    if (ok && rename(temporary.c_str(), file.c_str()) != 0) {
        problem = std::strerror(errno);
        ok = false;
    }
    if (!ok) unlink(temporary.c_str());
    return ok;
}

// glGetString can return null, and building a std::string from null is undefined, so that case
// becomes an empty text.
std::string GlText(GLenum which) {
    const auto* text = reinterpret_cast<const char*>(glGetString(which));
    return text ? text : "";
}

}  // namespace

// Writes the fields in the order DecodeProgramEntry reads them. The checksum covers the binary
// alone; the header fields are checked by comparison. A binary of 1000 bytes gives an entry of
// 1032.
std::vector<unsigned char> EncodeProgramEntry(std::uint64_t key, std::uint32_t format,
                                              const std::vector<unsigned char>& binary) {
    std::vector<unsigned char> entry;
    entry.reserve(kHeaderBytes + binary.size());
    Put(entry, kMark);
    Put(entry, kLayout);
    Put(entry, key);
    Put(entry, format);
    Put(entry, static_cast<std::uint32_t>(binary.size()));
    Put(entry, Checksum(binary.data(), binary.size()));
    entry.insert(entry.end(), binary.begin(), binary.end());
    return entry;
}

// The checks run from the general to the particular: fields after the mark mean nothing if the
// mark is wrong, and the length must match before the checksum may run over that many bytes.
// `format` is set even when a later check fails, so use it only after true; `binary` is filled
// only on success.
bool DecodeProgramEntry(const std::vector<unsigned char>& entry, std::uint64_t key, std::uint32_t& format,
                        std::vector<unsigned char>& binary, std::string& problem) {
    if (entry.size() < kHeaderBytes) {
        problem = "damaged (shorter than its header)";
        return false;
    }
    std::size_t at = 0;
    const auto mark = Get<std::uint32_t>(entry, at);
    const auto layout = Get<std::uint32_t>(entry, at);
    const auto entryKey = Get<std::uint64_t>(entry, at);
    format = Get<std::uint32_t>(entry, at);
    const auto length = Get<std::uint32_t>(entry, at);
    const auto checksum = Get<std::uint64_t>(entry, at);
    if (mark != kMark) {
        problem = "damaged (not a program entry)";
    } else if (layout != kLayout) {
        problem = "stale (an older layout)";
    } else if (entryKey != key) {
        problem = "stale (made by another driver or from other shaders)";
    } else if (length != entry.size() - kHeaderBytes) {
        problem = "damaged (cut short or overlong)";
    } else if (Checksum(entry.data() + kHeaderBytes, length) != checksum) {
        problem = "damaged (its checksum does not match)";
    } else {
        binary.assign(entry.begin() + static_cast<std::ptrdiff_t>(kHeaderBytes), entry.end());
        return true;
    }
    return false;
}

void ShaderCache::Open(const fs::path& folder) {
    // Cleared first, so that each early return below leaves the cache disabled, even if an earlier
    // Open had succeeded.
    folder_.clear();
    if (folder.empty()) return;
    GLint formats = 0;
    // The entry points are tested for null before use; `formats` then stays 0 and the cache stays
    // off.
    if (glGetProgramBinary && glProgramBinary) glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A driver that doesn't know this query raises an error, which is drained here so that a later
    // glGetError isn't blamed for it.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (formats <= 0) {
        Log("RENDER", "shader cache: the driver keeps no program binaries; shaders are compiled at every start");
        return;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // This test decides, not `ec` from the creation. It doesn't prove the folder writable; that
    // shows first in Store.
    if (!fs::is_directory(folder, ec)) {
        LogWarning("RENDER", "shader cache: cannot use the folder " + folder.string() +
                                 "; shaders are compiled at every start (make it a writable folder)");
        return;
    }
    folder_ = folder;
    driver_.clear();
    // The zero after each text keeps the boundaries in the hash: "ab" then "c" can't give the same
    // bytes as "a" then "bc".
    for (GLenum which : {GL_VENDOR, GL_RENDERER, GL_VERSION}) driver_ += GlText(which) + '\0';
}

// ShaderHeader() is hashed along with the two bodies, so a change to it makes the entries stale as
// well.
std::uint64_t ShaderCache::KeyOf(const char* vertexBody, const char* fragmentBody) const {
    Fnv1a hash;
    hash.AddText(driver_);
    hash.AddText(ShaderHeader());
    hash.AddText(vertexBody);
    hash.AddText(fragmentBody);
    return hash.value();
}

GLuint ShaderCache::Build(std::string_view name, const char* vertexBody, const char* fragmentBody, std::string& error) {
    ZESTRUN_ASSERT(ValidName(name), "name a cached program with letters, digits, '-' and '_' only: it is a file name");
    const auto start = std::chrono::steady_clock::now();
    const GLuint program = LoadOrCompile(name, vertexBody, fragmentBody, error);
    counts_.milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return program;
}

// Reached through Build, which checks the name and times the whole call. Exactly one of `loaded`
// and `compiled` rises per call, and `dropped` may rise together with `compiled`.
GLuint ShaderCache::LoadOrCompile(std::string_view name, const char* vertexBody, const char* fragmentBody,
                                  std::string& error) {
    if (!enabled()) {
        ++counts_.compiled;
        return BuildProgram(vertexBody, fragmentBody, error);
    }
    const fs::path file = folder_ / (std::string(name) + ".program");
    const std::uint64_t key = KeyOf(vertexBody, fragmentBody);
    std::string problem;
    if (const GLuint program = Load(file, key, problem)) {
        ++counts_.loaded;
        return program;
    }
    // An empty problem means there was simply no entry, the normal first start, so nothing is
    // logged or counted as dropped.
    if (!problem.empty()) {
        ++counts_.dropped;
        std::error_code ec;
        // Only a regular file is removed; symlink_status looks at the name itself, so a link or a
        // folder found there is left alone.
        if (fs::is_regular_file(fs::symlink_status(file, ec))) fs::remove(file, ec);
        Log("RENDER", "shader cache: " + file.string() + " is " + problem + "; dropped, compiling it again");
    }
    ++counts_.compiled;
    const GLuint program = BuildProgram(vertexBody, fragmentBody, error, ProgramBinary::Kept);
    // Store's result isn't needed: the compiled program is returned whether or not its entry could
    // be written.
    if (program) Store(file, key, program);
    return program;
}

// The program from its entry; 0 with `problem` empty when there is none, else what was wrong with it.
GLuint ShaderCache::Load(const fs::path& file, std::uint64_t key, std::string& problem) const {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) return 0;
    std::vector<unsigned char> entry, binary;
    std::uint32_t format = 0;
    if (!ReadRegularFile(file, entry, problem) || !DecodeProgramEntry(entry, key, format, binary, problem)) return 0;
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, binary.data(), static_cast<GLsizei>(binary.size()));
    // A driver may refuse a binary even under a matching key, so the link status has the last
    // word. A format it doesn't know also raises a GL error, drained below.
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    while (glGetError() != GL_NO_ERROR) {
    }
    if (ok) return program;
    glDeleteProgram(program);
    problem = "stale (the driver refused it)";
    return 0;
}

// Returns quietly when the driver gives no binary for this program; the next start then finds no
// entry and compiles.
void ShaderCache::Store(const fs::path& file, std::uint64_t key, GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<unsigned char> binary(static_cast<std::size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    binary.resize(static_cast<std::size_t>(written));
    std::string problem;
    // ReplaceFile runs on every call; writeWarned_ silences only the repeated warning, not the
    // attempt.
    if (ReplaceFile(file, EncodeProgramEntry(key, format, binary), problem) || writeWarned_) return;
    writeWarned_ = true;
    LogWarning("RENDER", "shader cache: cannot write " + file.string() + " (" + problem +
                             "); the next start compiles again (make the folder writable)");
}

}  // namespace engine::gl
