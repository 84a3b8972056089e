// The shader cache: its entries' bytes read back (intact, stale or damaged), and the real game under Xvfb keeping
// its programs between starts: the first start compiles and stores them, a later one loads them and draws the same
// picture, and a damaged, stale or symlinked entry is dropped with a log line and compiled again.
#include "engine/gl/shader_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/window_game.h"

namespace {

namespace fs = std::filesystem;
using engine::gl::DecodeProgramEntry;
using engine::gl::EncodeProgramEntry;
using Bytes = std::vector<unsigned char>;

constexpr std::uint64_t kKey = 0x1234abcd5678ef90ull;

TEST(ShaderCacheEntry, ReadsBackOnlyWhatWasWrittenForTheSameKey) {
    const Bytes binary = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const Bytes intact = EncodeProgramEntry(kKey, 0x8a3f, binary);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        std::uint64_t key;
        const char* problem;  // how the entry reads; empty when it is good
    };
    const Case cases[] = {
        {"intact", [](Bytes&) {}, kKey, ""},
        {"another driver or other sources", [](Bytes&) {}, kKey + 1, "stale"},
        {"an older layout", [](Bytes& e) { e[4] = 0; }, kKey, "stale"},
        {"empty", [](Bytes& e) { e.clear(); }, kKey, "damaged"},
        {"cut inside the header", [](Bytes& e) { e.resize(20); }, kKey, "damaged"},
        {"cut inside the binary", [](Bytes& e) { e.pop_back(); }, kKey, "damaged"},
        {"overlong", [](Bytes& e) { e.push_back(0); }, kKey, "damaged"},
        {"a byte of the binary flipped", [](Bytes& e) { e[e.size() - 3] ^= 0x40; }, kKey, "damaged"},
        {"not an entry", [](Bytes& e) { e[0] = 'P'; }, kKey, "damaged"},
    };
    for (const Case& c : cases) {
        Bytes entry = intact;
        c.change(entry);
        std::uint32_t format = 0;
        Bytes read;
        std::string problem;
        const bool ok = DecodeProgramEntry(entry, c.key, format, read, problem);
        EXPECT_EQ(ok, std::string(c.problem).empty()) << c.what;
        EXPECT_EQ(problem.substr(0, problem.find(' ')), c.problem) << c.what << ": " << problem;
        if (ok) {
            EXPECT_EQ(format, 0x8a3fu);
            EXPECT_EQ(read, binary);
        }
    }
}

class ShaderCacheUnderXvfb : public ::testing::Test {
protected:
    void SetUp() override { ZESTRUN_START_XVFB(game_); }

    // One first start of the game (a new player each time) to its start menu; its log, and its screenshot.
    std::string Start(testing_support::Screenshot& picture) {
        fs::remove(game_.Path("shot.png"));
        fs::remove_all(game_.Path("data"));
        const testing_support::ProcessResult r = game_.Run(
            game_.ShotAfterStart("shot.png"), {"--cache-dir", cache().string(), "--seed", "3", "--ads", "offline"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(game_.Load("shot.png", picture)) << r.err;
        return r.err;
    }
    fs::path cache() const { return game_.Path("cache"); }
    fs::path Entry(const char* name) const { return cache() / (std::string(name) + ".program"); }

    testing_support::WindowGame game_;
};

Bytes ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteAll(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
bool Has(const std::string& log, const std::string& line) { return log.find(line) != std::string::npos; }

TEST_F(ShaderCacheUnderXvfb, ALaterStartLoadsTheProgramsAndDropsBadEntries) {
    testing_support::Screenshot compiled, loaded, mended;
    const std::string first = Start(compiled);
    ASSERT_TRUE(Has(first, ": 0 loaded, 5 compiled")) << first;
    for (const char* name : {"mesh", "depth", "particle", "sky", "ui"})
        EXPECT_TRUE(fs::is_regular_file(Entry(name))) << name;
    for (const fs::directory_entry& e : fs::directory_iterator(cache()))
        EXPECT_EQ(e.path().extension(), ".program") << "a temporary file was left: " << e.path();

    const std::string later = Start(loaded);
    EXPECT_TRUE(Has(later, ": 5 loaded, 0 compiled")) << later;
    EXPECT_EQ(loaded.rgba, compiled.rgba) << "the loaded programs draw another picture";

    // A byte of the mesh program's binary flipped, the sky's made by another driver (its key changed), and the
    // particles' entry a symlink to a file of the player's, which must not be read or replaced.
    Bytes mesh = ReadAll(Entry("mesh"));
    mesh[mesh.size() / 2] ^= 0x5a;
    WriteAll(Entry("mesh"), mesh);
    Bytes sky = ReadAll(Entry("sky"));
    sky[8] ^= 0x01;
    WriteAll(Entry("sky"), sky);
    const fs::path precious = game_.Path("precious.txt");
    std::ofstream(precious) << "not a shader";
    fs::remove(Entry("particle"));
    fs::create_symlink(precious, Entry("particle"));

    const std::string mending = Start(mended);
    EXPECT_TRUE(Has(mending, Entry("mesh").string() + " is damaged (its checksum does not match); dropped")) << mending;
    EXPECT_TRUE(Has(mending, Entry("sky").string() + " is stale (made by another driver or from other shaders)"))
        << mending;
    EXPECT_TRUE(Has(mending, Entry("particle").string() + " is damaged (a symlink, not a file)")) << mending;
    EXPECT_TRUE(Has(mending, ": 2 loaded, 3 compiled")) << mending;
    EXPECT_EQ(mended.rgba, compiled.rgba);
    EXPECT_EQ(ReadAll(precious), (Bytes{'n', 'o', 't', ' ', 'a', ' ', 's', 'h', 'a', 'd', 'e', 'r'}));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Entry("particle")))) << "the symlink was not replaced";

    testing_support::Screenshot again;
    EXPECT_TRUE(Has(Start(again), ": 5 loaded, 0 compiled"));
}

TEST_F(ShaderCacheUnderXvfb, AFolderThatCannotBeMadeOnlyCostsTheCache) {
    std::ofstream(cache()) << "a file where the folder should be";
    testing_support::Screenshot picture;
    const std::string log = Start(picture);
    EXPECT_TRUE(Has(log, "shader cache: cannot use the folder " + cache().string())) << log;
    EXPECT_TRUE(Has(log, "renderer ready")) << log;
}

}  // namespace
