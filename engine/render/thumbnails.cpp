/*
 * Each named picture is tied to a hash of what its model looked like, and Request compares hashes
 * to choose between doing nothing, restoring kept pixels and queueing a render. The renderer takes
 * queued requests with TakeNext and returns pixels through Store. Restored and fresh pixels both
 * go through Show, which first moves the look being replaced into the kept list. All of it works
 * on the current run's book and does nothing without one.
 */
#include "engine/render/thumbnails.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/hash.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture.h"
#include "engine/render/render_queue.h"

namespace engine {
namespace {

using Book = ThumbnailBook;
using Shown = ThumbnailBook::Shown;
using Kept = ThumbnailBook::Kept;

Book* TheBook() {
    RenderQueue* queue = CurrentPart(&ServiceLinks::render);
    return queue ? &queue->thumbnails : nullptr;
}

// A plain value's bytes into the look's hash.
template <class T>
void Add(Fnv1a& hash, const T& value) {
    // Hashes raw memory, so T must hold its whole value in itself, with no padding: a string would
    // hash its pointer, not its text.
    hash.AddBytes(&value, sizeof value);
}

// Everything the window's thumbnail draws depends on; the model's own place in the world does not count, as the
// view is fitted to its parts.
std::uint64_t LookOf(const GameObject& model, int size) {
    std::vector<MeshRenderer*> renderers;
    model.GetComponentsInChildren<MeshRenderer>(renderers, GameObject::Inactive::Include);
    const Vector3 origin = model.transform().position();
    Fnv1a hash;
    Add(hash, size);
    for (const MeshRenderer* r : renderers) {
        const Transform& t = r->transform();
        Add(hash, r->mesh);
        Add(hash, r->enabled);
        // Relative to the model's origin, so a model that has only been moved keeps its look and
        // needs no new render.
        Add(hash, t.position() - origin);
        Add(hash, t.rotation());
        Add(hash, t.lossyScale());
        if (const Material* m = r->drawnMaterial().get()) {
            Add(hash, m->color);
            Add(hash, m->pattern);
            Add(hash, m->gloss);
            Add(hash, m->glow);
            Add(hash, m->shadedEdges);
        }
    }
    return hash.value();
}

// The look the named Picture shows, when it is still the one stored here.
const Shown* ShownNow(const Book& book, const std::string& name) {
    const auto it = book.shown.find(name);
    const Picture* picture = Pictures::Find(name);
    // The version check catches a picture set under this name by other code: the remembered look
    // no longer describes it, so it counts as not shown.
    return it != book.shown.end() && picture && picture->version == it->second.version ? &it->second : nullptr;
}

// Keeps the look the named picture shows before another replaces it, dropping the oldest kept beyond the budget.
void KeepShown(Book& book, const std::string& name) {
    const Shown* shown = ShownNow(book, name);
    if (!shown) return;
    book.kept.push_front({name, shown->look, *Pictures::Find(name)});
    book.keptBytes += book.kept.front().pixels.rgba.size();
    // At four bytes a pixel a 256-pixel picture takes 262,144 bytes, so sixteen fill the 4 MiB
    // exactly and a seventeenth drops the oldest. A picture larger than the budget empties the
    // list, itself included.
    while (book.keptBytes > Thumbnails::kCacheBytes) {
        book.keptBytes -= book.kept.back().pixels.rgba.size();
        book.kept.pop_back();
    }
}

void Show(Book& book, const std::string& name, std::uint64_t look, int size, std::vector<std::uint8_t> rgba) {
    // Must come before Set, which replaces the pixels to be kept.
    KeepShown(book, name);
    if (Pictures::Set(name, size, size, std::move(rgba))) book.shown[name] = {look, Pictures::Find(name)->version};
}

}  // namespace

void Thumbnails::Request(std::string picture, GameObject* model, int size) {
    Book* run = TheBook();
    if (!run) return;
    Book& book = *run;
    size = std::max(size, 1);
    const std::uint64_t look = model ? LookOf(*model, size) : 0;
    // Done before the early return below: if the name shows look A while B waits, asking for A
    // again must cancel B, or B would later replace it.
    std::erase_if(book.waiting, [&](const ThumbnailRequest& r) { return r.picture == picture; });
    if (const Shown* shown = ShownNow(book, picture); shown && shown->look == look) return;
    const auto kept = std::find_if(book.kept.begin(), book.kept.end(),
                                   [&](const Kept& k) { return k.picture == picture && k.look == look; });
    if (kept == book.kept.end()) {
        book.waiting.push_back({std::move(picture), model, size, look});
        return;
    }
    // The pixels are taken out and the entry erased before Show, because Show adds to the kept
    // list and may trim it, which would invalidate the iterator or drop this very entry. The byte
    // count falls here, as the pixels leave the list.
    std::vector<std::uint8_t> rgba = std::move(kept->pixels.rgba);
    book.keptBytes -= rgba.size();
    book.kept.erase(kept);
    Show(book, picture, look, size, std::move(rgba));
}

bool Thumbnails::TakeNext(ThumbnailRequest& out) {
    Book* book = TheBook();
    if (!book || book->waiting.empty()) return false;
    auto& waiting = book->waiting;
    out = std::move(waiting.front());
    waiting.erase(waiting.begin());
    return true;
}

// The look is the one hashed at request time, so a model changed since then gets a different hash
// at its next Request and is drawn again.
void Thumbnails::Store(const ThumbnailRequest& done, std::vector<std::uint8_t> rgba) {
    if (Book* book = TheBook()) Show(*book, done.picture, done.look, done.size, std::move(rgba));
}

std::size_t Thumbnails::waiting() {
    const Book* book = TheBook();
    return book ? book->waiting.size() : 0;
}

std::size_t Thumbnails::cachedBytes() {
    const Book* book = TheBook();
    return book ? book->keptBytes : 0;
}

void Thumbnails::Clear() {
    // Pictures already set stay under their names, but with their looks forgotten the next Request
    // for one queues a render.
    if (Book* book = TheBook()) *book = {};
}

}  // namespace engine
