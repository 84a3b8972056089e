#include "engine/render/picture.h"

#include <unordered_map>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Book {
    std::unordered_map<std::string, Picture> pictures;
    std::uint64_t nextVersion = 1;
};

Book& TheBook() {
    static Book book;
    return book;
}

}  // namespace

bool Pictures::Set(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        LogWarning("render", "picture \"" + name + "\" refused: " + std::to_string(rgba.size()) + " bytes for " +
                   std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    Book& book = TheBook();
    Picture& p = book.pictures[name];
    p.width = width;
    p.height = height;
    p.rgba = std::move(rgba);
    p.version = book.nextVersion++;
    return true;
}

const Picture* Pictures::Find(const std::string& name) {
    const Book& book = TheBook();
    auto it = book.pictures.find(name);
    return it == book.pictures.end() ? nullptr : &it->second;
}

void Pictures::Remove(const std::string& name) { TheBook().pictures.erase(name); }

void Pictures::Clear() { TheBook().pictures.clear(); }

}  // namespace engine
