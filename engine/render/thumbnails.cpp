#include "engine/render/thumbnails.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

std::vector<ThumbnailRequest>& Waiting() {
    static std::vector<ThumbnailRequest> requests;
    return requests;
}

}  // namespace

void Thumbnails::Request(std::string picture, GameObject* model, int size) {
    auto& requests = Waiting();
    std::erase_if(requests, [&](const ThumbnailRequest& r) { return r.picture == picture; });
    requests.push_back({std::move(picture), model, std::max(size, 1)});
}

bool Thumbnails::TakeNext(ThumbnailRequest& out) {
    auto& requests = Waiting();
    if (requests.empty()) return false;
    out = std::move(requests.front());
    requests.erase(requests.begin());
    return true;
}

std::size_t Thumbnails::waiting() { return Waiting().size(); }

}  // namespace engine
