/*
 * Keeps named pictures in the book of the current run's render queue, which is looked up afresh on
 * every call. Set checks the pixels, then overwrites the entry and stamps it with a new version,
 * by which a painter can tell that its texture is stale.
 */
#include "engine/render/picture.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_queue.h"

namespace engine {
namespace {

PictureBook* Book() {
    RenderQueue* queue = CurrentPart(&ServiceLinks::render);
    return queue ? &queue->pictures : nullptr;
}

// Versions rise across runs too: a window outlives the run, and its painter
// must never take a new run's picture for the texture it uploaded before.
std::uint64_t NextVersion() {
    static std::uint64_t version = 0;
    return ++version;
}

}  // namespace

bool Pictures::Set(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba) {
    // The sides are checked first because a negative one would wrap in the cast. The product is
    // formed in size_t, not int: 2x2 needs 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        LogWarning("render", "picture \"" + name + "\" refused: " + std::to_string(rgba.size()) + " bytes for " +
                                 std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    PictureBook* book = Book();
    if (!book) {
        LogWarning("render", "picture \"" + name +
                                 "\" refused: no render queue (make the engine with the links of "
                                 "an engine::Services)");
        return false;
    }
    // Replacing reuses the entry, so a pointer from Find sees the new pixels; Remove and Clear
    // leave such a pointer dangling.
    Picture& p = book->pictures[name];
    p.width = width;
    p.height = height;
    p.rgba = std::move(rgba);
    p.version = NextVersion();
    return true;
}

const Picture* Pictures::Find(const std::string& name) {
    const PictureBook* book = Book();
    if (!book) return nullptr;
    auto it = book->pictures.find(name);
    return it == book->pictures.end() ? nullptr : &it->second;
}

void Pictures::Remove(const std::string& name) {
    if (PictureBook* book = Book()) book->pictures.erase(name);
}

void Pictures::Clear() {
    if (PictureBook* book = Book()) book->pictures.clear();
}

}  // namespace engine
