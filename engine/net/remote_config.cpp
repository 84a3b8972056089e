/*
 * Fetches a JSON document of values, keeps a copy on disk and answers typed lookups from whichever
 * document is current. FetchConfigs loads the cached copy and starts the job; Read checks the
 * answer off the object's state; DeliverCompleted, on the main thread, passes the result to
 * Finish, which swaps config_, sets the status, writes the cache and then calls the handlers. The
 * status moves from None to Pending to Success or Failed and does not go back, which is what
 * limits a run to one fetch and one completion.
 */
#include "engine/net/remote_config.h"

#include <climits>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/net/http_get.h"
#include "engine/system/json_text.h"
#include "engine/system/os_services.h"

namespace engine {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr std::string_view kTag = "REMOTE";

std::string KeyShown(const std::string& key) { return "\"" + LogSafe(key) + "\""; }

const char* TypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_float:
            return "a number with a fraction";
        // Signed and unsigned integers are separate types in the library; both end here.
        default:
            return "an integer";
    }
}

// The parser stores non-negative integers as unsigned and negative ones as signed, so each is
// compared in its own type. 3000000000 is above INT_MAX (2147483647) and fails in the first test,
// -5 passes through the signed one, and 3.0 is a float and is refused.
bool FitsInt(const Json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    return n >= INT_MIN && n <= INT_MAX;
}
bool IsText(const Json& v) { return v.is_string(); }
bool IsBool(const Json& v) { return v.is_boolean(); }

}  // namespace

std::string_view NameOf(ConfigOrigin origin) {
    switch (origin) {
        case ConfigOrigin::Default:
            return "default";
        case ConfigOrigin::Cached:
            return "cached";
        case ConfigOrigin::Remote:
            return "remote";
    }
    return "default";
}

std::string_view NameOf(ConfigRequestStatus status) {
    switch (status) {
        case ConfigRequestStatus::None:
            return "none";
        case ConfigRequestStatus::Failed:
            return "failed";
        case ConfigRequestStatus::Success:
            return "success";
        case ConfigRequestStatus::Pending:
            return "pending";
    }
    return "none";
}

// Writes `out` on success and `error` on failure, leaving the other as it was. The parse goes into
// a local first, so a refused text cannot disturb a document the caller already holds.
bool ParseConfigDocument(std::string_view text, Json& out, std::string& error) {
    Json parsed;
    std::vector<std::string> duplicates;
    if (std::string why; !ParseJsonText(text, parsed, why, kJsonMaxDepth, &duplicates)) {
        error = "the answer is " + why;
        return false;
    }
    if (!parsed.is_object()) {
        error = std::string("the answer is ") + TypeName(parsed) + ", not a JSON object of values by key";
        return false;
    }
    // Not ours to refuse: the service's document keeps its last value for a key given twice, and says so.
    for (const std::string& key : duplicates)
        LogWarning(kTag, "the answer gives the key " + LogSafe(key, 80) + " more than once; the last one is used");
    out = std::move(parsed);
    return true;
}

// ---------------------------------------------------------------------------
// RuntimeConfig

const Json* RuntimeConfig::Find(const std::string& key, const char* wanted, bool (*fits)(const Json&)) const {
    // The pointer returned leads into json_, so it holds as long as this config is not replaced.
    // Callers use it at once and copy the value out.
    const auto it = json_.find(key);
    if (it == json_.end()) {
        Log(kTag, "no value for " + KeyShown(key) + "; using the default");
        return nullptr;
    }
    // Checked before the caller's get<T>(), which throws on a value of an unrelated type, such as
    // a text asked for as an int.
    if (!fits(*it)) {
        LogWarning(
            kTag, "the value of " + KeyShown(key) + " is " + TypeName(*it) + ", not " + wanted + "; using the default");
        return nullptr;
    }
    return &*it;
}

int RuntimeConfig::GetInt(const std::string& key, int defaultValue) const {
    const Json* v = Find(key, "an integer", &FitsInt);
    return v ? v->get<int>() : defaultValue;
}

std::string RuntimeConfig::GetString(const std::string& key, const std::string& defaultValue) const {
    const Json* v = Find(key, "a text", &IsText);
    return v ? v->get<std::string>() : defaultValue;
}

bool RuntimeConfig::GetBool(const std::string& key, bool defaultValue) const {
    const Json* v = Find(key, "a boolean", &IsBool);
    return v ? v->get<bool>() : defaultValue;
}

// Tells of the key alone and logs nothing: a key holding null or another type counts here, while
// the getters still return their default for it.
bool RuntimeConfig::HasKey(const std::string& key) const { return json_.contains(key); }

// ---------------------------------------------------------------------------
// RemoteConfig

RemoteConfig::RemoteConfig(RemoteConfigOptions options) : options_(std::move(options)) {}

RemoteConfig::~RemoteConfig() { job_.Stop(); }

// An empty handler is dropped here because calling an empty std::function in Finish would throw.
void RemoteConfig::AddFetchCompleted(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
}

bool RemoteConfig::FetchConfigs() {
    if (status_ != ConfigRequestStatus::None) {
        LogWarning(kTag, "the configuration is fetched once a run; this request is ignored");
        return false;
    }
    // Loaded before the job starts, so the cached values are in place while the fetch is pending
    // and Finish can replace them afterwards.
    LoadCache();
    status_ = ConfigRequestStatus::Pending;
    if (options_.address.empty()) {
        // Still returns true: the failure waits in early_ for the next DeliverCompleted, so
        // handlers added after this call hear of it too.
        early_ = {false, {}, {}, "no configuration address is set"};
        finishNextFrame_ = true;
        return true;
    }
    Log(kTag, "fetching the configuration from " + LogSafe(options_.address, 96));
    job_.Start({.url = options_.address,
                .timeoutSeconds = options_.timeoutSeconds,
                .maxBytes = options_.maxBytes,
                .userAgent = options_.userAgent},
               Read);
    return true;
}

// Static, since on the desktop it runs on the worker thread: it works on its argument and its
// return value and shares no member with the main thread.
RemoteConfig::Fetched RemoteConfig::Read(HttpGetResult got) {
    Fetched fetched;
    if (!got.ok) {
        fetched.error = std::move(got.error);
        return fetched;
    }
    fetched.ok = ParseConfigDocument(got.body, fetched.document, fetched.error);
    // Moved after the parse, which reads the body through a view. The raw text is kept for a good
    // document alone, as that is what goes into the cache.
    if (fetched.ok) fetched.body = std::move(got.body);
    return fetched;
}

void RemoteConfig::DeliverCompleted() {
    // Finish leaves Pending behind, so calls before the fetch or after its completion do nothing
    // and the owner can go on calling once a frame.
    if (status_ != ConfigRequestStatus::Pending) return;
    if (finishNextFrame_) {
        finishNextFrame_ = false;
        Finish(std::move(early_));
    } else if (job_.done()) {
        Finish(job_.Take());
    }
}

// Values, status and error are all set before the handlers run, so a handler that reads them
// through the accessors sees the finished state. A failure leaves config_ untouched, with its
// Cached or Default origin.
void RemoteConfig::Finish(Fetched fetched) {
    if (fetched.ok) {
        config_ = RuntimeConfig(std::move(fetched.document), ConfigOrigin::Remote);
        status_ = ConfigRequestStatus::Success;
        error_.clear();
        // A cache that cannot be written is logged and changes nothing else: the fetch still
        // counts as a success.
        StoreCache(fetched.body);
        Log(kTag, "configuration fetched: " + std::to_string(config_.json().size()) + " values");
    } else {
        status_ = ConfigRequestStatus::Failed;
        error_ = std::move(fetched.error);
        // Running without an address is a choice of the settings, not a fault.
        if (options_.address.empty())
            Log(kTag, "no configuration address is set; nothing is fetched this run");
        else
            LogWarning(kTag, "the configuration could not be fetched: " + LogSafe(error_, 200) + "; keeping the " +
                                 std::string(NameOf(config_.origin())) + " values");
    }
    const ConfigResponse response{config_.origin(), status_};
    // One added during the loop goes into handlers_ and does not hear this completion; looping
    // over the member itself would break when push_back moves its storage.
    const auto handlers = handlers_;  // a handler may add another
    for (const Handler& handler : handlers) handler(response);
}

// The cached text passes the same size cap and the same parser as a fresh answer. When either
// refuses it, config_ stays as it was, with no values, and the fetch goes on.
void RemoteConfig::LoadCache() {
    if (options_.cacheFile.empty()) return;
    std::error_code ec;
    // With an error code passed in, exists() reports trouble as false rather than throwing, so an
    // unreadable path counts as no cache.
    if (!fs::exists(options_.cacheFile, ec)) return;  // nothing fetched well yet
    const TextFile read = ReadTextFile(options_.cacheFile, options_.maxBytes);
    // Holds the read error if reading failed; otherwise the parser fills it in.
    std::string why = read.error;
    Json document;
    if (read.ok && ParseConfigDocument(read.text, document, why)) {
        config_ = RuntimeConfig(std::move(document), ConfigOrigin::Cached);
        return;
    }
    LogWarning(kTag, "the cached configuration is ignored: " + why);
}

// Stores the body as it came rather than a new dump of the document, so LoadCache parses the same
// bytes that were accepted here.
void RemoteConfig::StoreCache(const std::string& body) const {
    if (options_.cacheFile.empty()) return;
    // Written beside it and renamed over it: a crash mid-write leaves the old cache whole.
    fs::path temporary = options_.cacheFile;
    // "remote_config.json" becomes "remote_config.json.new" in the same folder, which keeps the
    // rename within one file system.
    temporary += ".new";
    // Both paths are checked before the first is opened, so a cache file that cannot be replaced
    // leaves no temporary behind.
    for (const fs::path& file : {temporary, options_.cacheFile})
        if (const std::string why = NotWritableFile(file); !why.empty()) {
            LogWarning(kTag, "cannot write the configuration cache " + file.string() + ": " + why);
            return;
        }
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << body;
        // Closed before the test because buffered bytes may fail to reach the disk only at this
        // flush, and before the rename because Windows may refuse to move an open file.
        out.close();
        if (!out) {
            LogWarning(kTag, "cannot write the configuration cache " + temporary.string());
            return;
        }
    }
    std::error_code ec;
    fs::rename(temporary, options_.cacheFile, ec);
    if (ec)
        LogWarning(kTag, "cannot replace the configuration cache " + options_.cacheFile.string() + ": " + ec.message());
}

fs::path RemoteConfigCacheFile(const fs::path& dataDir) { return dataDir / "remote_config.json"; }

}  // namespace engine
