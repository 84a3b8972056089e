// RemoteConfig: typed values by key, fetched once a run from a web address.
//
// The document is one JSON object, e.g.
//     {"Minimum_Version": 3, "Update_Need_Msg": "Please update", "Show_News": false}
// fetched with HttpGet on a worker thread. Handlers registered with
// AddFetchCompleted learn how it went from DeliverCompleted, which the
// owner calls on the main thread once a frame: the completion therefore
// always arrives during a frame, never from the worker.
//
// Status: None before FetchConfigs, Pending while the fetch runs, then
// Success or Failed. A body that is not a JSON object, one larger than the
// cap, an HTTP error, a redirect to a scheme other than http or https, a
// timeout, a network error or an empty address are all Failed.
//
// The cache: every successful document is written to the cache file (in
// the data folder), replacing the one before. FetchConfigs loads that file
// first, so while a fetch is pending and after it failed appConfig() holds
// the last good values with origin Cached (Default, with no values at all,
// when there is no cache). The completion says Failed all the same: a
// handler that acts only on Success shows nothing new after a failed
// fetch, and the cache only lets diagnostics and later readers see what the
// service said last.
//
// Reading a value: GetInt, GetString and GetBool return the default when
// the key is absent or holds another JSON type (an integer needs a JSON
// integer within int's range, a boolean true or false, a text a string);
// either is logged.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/http_job.h"

namespace engine {

enum class ConfigOrigin { Default, Cached, Remote };
enum class ConfigRequestStatus { None, Failed, Success, Pending };

std::string_view NameOf(ConfigOrigin origin);         // "default", "cached", "remote"
std::string_view NameOf(ConfigRequestStatus status);  // "none", "failed", "success", "pending"

// What a finished fetch hands its handlers.
struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;  // where appConfig()'s values come from now
    ConfigRequestStatus status = ConfigRequestStatus::None;
};

// One configuration document, read by key.
class RuntimeConfig final {
public:
    RuntimeConfig() = default;
    RuntimeConfig(nlohmann::json document, ConfigOrigin origin) : json_(std::move(document)), origin_(origin) {}

    int GetInt(const std::string& key, int defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    bool GetBool(const std::string& key, bool defaultValue) const;
    bool HasKey(const std::string& key) const;

    const nlohmann::json& json() const { return json_; }  // always an object
    ConfigOrigin origin() const { return origin_; }

private:
    const nlohmann::json* Find(const std::string& key, const char* wanted, bool (*fits)(const nlohmann::json&)) const;

    nlohmann::json json_ = nlohmann::json::object();
    ConfigOrigin origin_ = ConfigOrigin::Default;
};

struct RemoteConfigOptions {
    static constexpr std::size_t kDefaultMaxBytes = 64 * 1024;  // ten short values fit many times over

    std::string address;           // http(s) address of the document; empty: no fetch, Failed
    double timeoutSeconds = 10.0;  // for the whole fetch
    std::size_t maxBytes = kDefaultMaxBytes;
    std::filesystem::path cacheFile;  // the last good document; empty: no cache
    std::string userAgent;            // what the request names its application (HttpGetRequest::userAgent)
};

class RemoteConfig final {
public:
    using Handler = std::function<void(const ConfigResponse&)>;

    explicit RemoteConfig(RemoteConfigOptions options);
    ~RemoteConfig();  // gives up a fetch still running
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    void AddFetchCompleted(Handler handler);
    // Starts the fetch. Once per service: a second call is refused (logged) and returns false.
    bool FetchConfigs();
    // Main thread, once a frame: when the fetch has finished, takes its
    // result, updates the values and the cache, and calls the handlers.
    void DeliverCompleted();

    const RuntimeConfig& appConfig() const { return config_; }
    ConfigRequestStatus status() const { return status_; }
    ConfigOrigin origin() const { return config_.origin(); }
    const std::string& lastError() const { return error_; }  // why the fetch failed; empty otherwise
    const RemoteConfigOptions& options() const { return options_; }

private:
    struct Fetched {
        bool ok = false;
        nlohmann::json document;
        std::string body;  // as it came, for the cache
        std::string error;
    };
    static Fetched Read(HttpGetResult got);  // the answer of the GET, checked as a configuration document
    void LoadCache();
    void StoreCache(const std::string& body) const;
    void Finish(Fetched fetched);

    RemoteConfigOptions options_;
    std::vector<Handler> handlers_;
    RuntimeConfig config_;
    ConfigRequestStatus status_ = ConfigRequestStatus::None;
    std::string error_;
    bool finishNextFrame_ = false;  // a fetch that failed before it began, delivered like any other
    Fetched early_;
    HttpJob<Fetched> job_;
};

// The cache file inside a data folder: dataDir / "remote_config.json".
std::filesystem::path RemoteConfigCacheFile(const std::filesystem::path& dataDir);

// A JSON document parsed from outside text: an object, or a one-line error.
bool ParseConfigDocument(std::string_view text, nlohmann::json& out, std::string& error);

}  // namespace engine
