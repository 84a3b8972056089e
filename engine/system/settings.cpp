/*
 * Loads one JSON object and answers typed lookups from it, turning each failure into a one-line
 * error. Loading runs from file to text to parsed value, and replaces the held settings only once
 * the checks pass. Each typed read finds the key, checks the JSON type and only then writes the
 * result, so a failed read leaves the caller's variable alone.
 */
#include "engine/system/settings.h"

#include <algorithm>
#include <climits>

#include "engine/system/json_text.h"

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr std::size_t kValueShown = 40;  // a wrong value is quoted up to this length

// Dumping the key as JSON adds the quotes and escapes line breaks, which keeps the error on one
// line; the replace handler stops invalid UTF-8 from making dump throw.
std::string Quoted(const std::string& key) { return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace); }

// "a number (2.5)", "a string ("abc")", "an array", ...
std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::boolean:
            return value.get<bool>() ? "a boolean (true)" : "a boolean (false)";
        // Strings and numbers are left for the code below, which shows the value itself.
        default:
            break;
    }
    std::string shown = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The limit counts the opening quote: a string of 50 plain letters dumps as 52 bytes and is
    // shown as the quote, 39 letters and "...".
    if (shown.size() > kValueShown) shown = shown.substr(0, kValueShown) + "...";
    return std::string(value.is_string() ? "a string (" : "a number (") + shown + ")";
}

}  // namespace

bool Settings::Load(const fs::path& file, std::string& error) {
    TextFile read = ReadTextFile(file, kMaximumFileBytes);
    if (!read.ok) {
        error = read.error;
        return false;
    }
    return LoadText(read.text, file.string(), error);
}

bool Settings::LoadText(const std::string& text, const std::string& origin, std::string& error) {
    // Parsed into a local first, so a failure below leaves json_ and origin_ as they were.
    Json parsed;
    if (!ParseJsonText(text, parsed, error)) {
        // ParseJsonText has put the reason in `error`; the origin is set in front of it.
        error = origin + ": " + error;
        return false;
    }
    if (!parsed.is_object()) {
        error = origin + ": the settings must be one JSON object ({\"name\": value, ...}), found " + Describe(parsed);
        return false;
    }
    json_ = std::move(parsed);
    origin_ = origin;
    return true;
}

bool Settings::Has(const std::string& key) const { return json_.contains(key); }

bool Settings::Require(const std::vector<std::string>& keys, std::string& error) const {
    std::vector<std::string> missing;
    // The search of `missing` keeps a key given twice in `keys` from being listed twice.
    for (const std::string& key : keys)
        if (!json_.contains(key) && std::find(missing.begin(), missing.end(), key) == missing.end())
            missing.push_back(key);
    if (missing.empty()) return true;
    std::string list;
    for (const std::string& key : missing) list.append(list.empty() ? "" : ", ").append(Quoted(key));
    error = Where() + ": missing " + (missing.size() == 1 ? "setting: " : "settings: ") + list;
    return false;
}

// The pointer refers into json_, so it holds only until the next successful load.
const Json* Settings::Find(const std::string& key, std::string& error) const {
    const auto it = json_.find(key);
    if (it == json_.end()) {
        error = Where() + ": missing setting: " + Quoted(key);
        return nullptr;
    }
    return &*it;
}

std::string Settings::WrongType(const std::string& key, const char* wanted, const Json& found) const {
    return Where() + ": setting " + Quoted(key) + " must be " + wanted + ", found " + Describe(found);
}

std::string Settings::Where() const { return origin_.empty() ? "settings" : origin_; }

bool Settings::Get(const std::string& key, std::string& out, std::string& error) const {
    const Json* value = Find(key, error);
    if (!value) return false;
    if (!value->is_string()) {
        error = WrongType(key, "a string", *value);
        return false;
    }
    out = value->get<std::string>();
    return true;
}

bool Settings::Get(const std::string& key, double& out, std::string& error) const {
    const Json* value = Find(key, error);
    if (!value) return false;
    if (!value->is_number()) {
        error = WrongType(key, "a number", *value);
        return false;
    }
    out = value->get<double>();
    return true;
}

bool Settings::Get(const std::string& key, int& out, std::string& error) const {
    const Json* value = Find(key, error);
    if (!value) return false;
    // True for signed and unsigned integers, false for 2.0, which the parser holds as a float.
    if (!value->is_number_integer()) {
        error = WrongType(key, "an integer", *value);
        return false;
    }
    // Unsigned first: a large unsigned value read as signed would wrap.
    const bool fits = value->is_number_unsigned()
                          ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                          : value->get<std::int64_t>() >= INT_MIN && value->get<std::int64_t>() <= INT_MAX;
    // 3000000000 is held as unsigned and exceeds INT_MAX, 2147483647, so it is refused here
    // instead of being narrowed to int below.
    if (!fits) {
        error = WrongType(key, "an integer from -2147483648 to 2147483647", *value);
        return false;
    }
    out = value->get<int>();
    return true;
}

bool Settings::Get(const std::string& key, bool& out, std::string& error) const {
    const Json* value = Find(key, error);
    if (!value) return false;
    if (!value->is_boolean()) {
        error = WrongType(key, "true or false", *value);
        return false;
    }
    out = value->get<bool>();
    return true;
}

}  // namespace engine
