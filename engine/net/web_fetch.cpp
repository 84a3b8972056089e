/*
 * Runs a GET through the browser's asynchronous fetch and keeps its state in a heap block that can
 * outlive the owner. Start hands that block to the browser as user data, Finish fills it in, and
 * Take or Abandon ends the owner's hold on it. Whichever side lets go last frees it.
 */
#include "engine/net/web_fetch.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <string>

namespace engine {

// What the browser's callbacks fill in. Owned by the WebFetch until it is abandoned; then by the callback, which
// frees it when the answer finally comes.
struct WebFetch::Pending {
    std::size_t maxBytes = 0;
    bool done = false;
    bool abandoned = false;
    HttpGetResult result;
};

namespace {

// Serves as both the success and the error callback, so the status decides the outcome.
void Finish(emscripten_fetch_t* fetch) {
    auto* pending = static_cast<WebFetch::Pending*>(fetch->userData);
    HttpGetResult& r = pending->result;
    r.status = fetch->status;
    if (fetch->status == 0) {
        r.error = "no answer (the network failed, the time ran out, or the server does not let this page read it)";
    } else if (fetch->status < 200 || fetch->status > 299) {
        r.error = "the server answered HTTP " + std::to_string(fetch->status);
    } else if (fetch->numBytes > pending->maxBytes) {
        r.error = "the answer is larger than " + std::to_string(pending->maxBytes) + " bytes";
    } else {
        r.ok = true;
        r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    // Closing releases the fetch and its data, so the status and body are copied out above.
    emscripten_fetch_close(fetch);
    pending->done = true;
    if (pending->abandoned) delete pending;
}

}  // namespace

void WebFetch::Start(const HttpGetRequest& request) {
    if (pending_ || refused_) return;
    if (!IsWebAddress(request.url)) {
        early_.error = "the address is not an http or https link";
        refused_ = true;
        return;
    }
    pending_ = new Pending;
    pending_->maxBytes = request.maxBytes;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Makes the whole body available in fetch->data, where Finish reads it.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Seconds to milliseconds: 10.0 becomes 10000.
    attr.timeoutMSecs = static_cast<unsigned>(request.timeoutSeconds * 1000.0);
    attr.userData = pending_;
    attr.onsuccess = Finish;
    attr.onerror = Finish;
    emscripten_fetch(&attr, request.url.c_str());
}

bool WebFetch::done() const { return refused_ || (pending_ && pending_->done); }

// Call once done() is true: earlier, this would free the block the callback still has to write to.
// Afterwards pending_ is null and the destructor has nothing left to release.
HttpGetResult WebFetch::Take() {
    if (refused_) return std::move(early_);
    HttpGetResult result = std::move(pending_->result);
    delete pending_;
    pending_ = nullptr;
    return result;
}

void WebFetch::Abandon() {
    if (!pending_) return;
    if (pending_->done)
        delete pending_;
    else
        pending_->abandoned = true;  // the callback frees it
    pending_ = nullptr;
}

}  // namespace engine
