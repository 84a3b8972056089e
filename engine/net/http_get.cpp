/*
 * Fetches one web address into memory and turns each way it can end into a result with a one-line
 * reason. HttpGet checks the request, gets the libcurl table, sets up an easy handle whose data
 * goes through Write into a Sink, and lets Perform drive it while watching the cancel flag. It
 * then judges the outcome in a fixed order: cancel, size, curl's code, HTTP status. In a browser
 * build IsWebAddress is all that is compiled.
 */
#include "engine/net/http_get.h"

#include <cmath>
#include <memory>

#ifndef __EMSCRIPTEN__  // the browser fetches with its own fetch (web_fetch.h); only IsWebAddress is built there
#include "engine/net/curl_library.h"
#endif
#include "engine/system/os_services.h"

namespace engine {
#ifndef __EMSCRIPTEN__
namespace {

constexpr long kMaxRedirects = 5;
constexpr int kPollMilliseconds = 20;  // how soon a cancel is noticed
constexpr const char* kWebSchemes = "http,https";

// Receives the body during the transfer. tooLarge records why Write refused data, which curl's own
// write error would not tell.
struct Sink {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    // A piece that would pass the cap is refused whole: with maxBytes 10 and 8 bytes held, 3 more
    // make 11 and stop the transfer, while 2 more just fit.
    if (sink->body.size() + bytes > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;  // curl stops the transfer with a write error
    }
    sink->body.append(data, bytes);
    return bytes;
}

// Shortens the six decimals of to_string: 2.500000 becomes 2.5, and 10.000000 becomes 10, as the
// point stops the loop before it reaches the zero of the 10.
std::string Seconds(double seconds) {
    std::string text = std::to_string(seconds);
    while (text.ends_with('0')) text.pop_back();
    if (text.ends_with('.')) text.pop_back();
    return text;
}

HttpGetResult Fail(std::string why, long status = 0) {
    HttpGetResult result;
    result.status = status;
    result.error = std::move(why);
    return result;
}

// The cleanup function is known only at run time, so the deleter carries the table it is called
// through.
struct EasyDeleter {
    const CurlLibrary* curl = nullptr;
    void operator()(CURL* easy) const { curl->easy_cleanup(easy); }
};
struct MultiDeleter {
    const CurlLibrary* curl = nullptr;
    void operator()(CURLM* multi) const { curl->multi_cleanup(multi); }
};

// Runs the transfer on a multi handle, so that a cancel is noticed between polls.
CURLcode Perform(const CurlLibrary& curl, CURL* easy, const std::atomic<bool>* cancel, bool& cancelled) {
    std::unique_ptr<CURLM, MultiDeleter> multi(curl.multi_init(), {&curl});
    if (!multi || curl.multi_add_handle(multi.get(), easy) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
    // Stays CURLE_OK after a cancel too, so the caller must look at cancelled before the code.
    CURLcode code = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl.multi_perform(multi.get(), &running) != CURLM_OK) {
            code = CURLE_RECV_ERROR;
            break;
        }
        if (running == 0) {
            int left = 0;
            // One easy handle is attached, so a finished message can only be its own. It is read
            // before the handle is removed, since removal invalidates the message.
            while (CURLMsg* message = curl.multi_info_read(multi.get(), &left))
                if (message->msg == CURLMSG_DONE) code = message->data.result;
            break;
        }
        // Checked after the finished test, so a transfer that completes in this pass counts even
        // if a cancel has just come in.
        if (cancel && cancel->load()) {
            cancelled = true;
            break;
        }
        // Returns early on network activity, so the limit delays only the look at the flag, not
        // the data.
        curl.multi_poll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr);
    }
    // Detached before the multi handle is cleaned up on return; the easy handle lives on for the
    // status query in HttpGet.
    curl.multi_remove_handle(multi.get(), easy);
    return code;
}

}  // namespace
#endif

bool IsWebAddress(std::string_view url) {
    const std::string scheme = OsServices::SchemeOf(url);
    return (scheme == "http" || scheme == "https") && OsServices::IsAllowedUrl(url);
}

#ifndef __EMSCRIPTEN__
HttpGetResult HttpGet(const HttpGetRequest& request) {
    if (!IsWebAddress(request.url)) return Fail("the address is not an http or https link");
    // Written as a negation so that NaN is refused as well.
    if (!(request.timeoutSeconds > 0.0)) return Fail("the timeout must be more than 0 seconds");
    std::string unloaded;
    const CurlLibrary* curl = CurlLibrary::Get(unloaded);
    if (!curl) return Fail(unloaded);
    std::unique_ptr<CURL, EasyDeleter> easy(curl->easy_init(), {curl});
    if (!easy) return Fail("libcurl could not start a transfer");

    Sink sink;
    sink.maxBytes = request.maxBytes;
    char detail[CURL_ERROR_SIZE] = {};
    // Rounded up because curl takes 0 as no limit: 0.0004 s is 0.4 ms and becomes 1, not 0.
    const auto timeoutMs = static_cast<long>(std::ceil(request.timeoutSeconds * 1000.0));
    CURL* e = easy.get();
    curl->easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, kWebSchemes);
    curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kWebSchemes);
    curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // worker threads: no alarm signals
    // Lets curl refuse at once when the server announces a larger size; Write still counts the
    // bytes for answers that announce none.
    curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Write);
    curl->easy_setopt(e, CURLOPT_WRITEDATA, &sink);
    curl->easy_setopt(e, CURLOPT_ERRORBUFFER, detail);
    if (!request.userAgent.empty()) curl->easy_setopt(e, CURLOPT_USERAGENT, request.userAgent.c_str());

    bool cancelled = false;
    const CURLcode code = Perform(*curl, e, request.cancel, cancelled);
    long status = 0;
    // Asked for even after a failure, so that the error can carry the status; it stays 0 if no
    // answer came.
    curl->easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    if (cancelled) return Fail("the transfer was given up", status);
    const std::string size = std::to_string(request.maxBytes);
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return Fail("the answer is larger than " + size + " bytes", status);
    switch (code) {
        case CURLE_OK:
            break;
        case CURLE_OPERATION_TIMEDOUT:
            return Fail("no complete answer within " + Seconds(request.timeoutSeconds) + " s", status);
        case CURLE_UNSUPPORTED_PROTOCOL:
            // Refusing a redirect ends so, but so does an answer curl cannot take, such as HTTP 199.
            if (status >= 300 && status <= 399) return Fail("redirected to a link that is not http or https", status);
            if (status != 0) return Fail("the server answered HTTP " + std::to_string(status), status);
            return Fail(std::string(curl->easy_strerror(code)) + (detail[0] ? std::string(": ") + detail : ""), status);
        case CURLE_TOO_MANY_REDIRECTS:
            return Fail("more than " + std::to_string(kMaxRedirects) + " redirects", status);
        default:
            return Fail(std::string(curl->easy_strerror(code)) + (detail[0] ? std::string(": ") + detail : ""), status);
    }
    // An HTTP error such as 404 is still CURLE_OK to curl, so it is caught here and its body is
    // dropped.
    if (status < 200 || status > 299) return Fail("the server answered HTTP " + std::to_string(status), status);
    HttpGetResult result;
    result.ok = true;
    result.status = status;
    result.body = std::move(sink.body);
    return result;
}

#endif

}  // namespace engine
