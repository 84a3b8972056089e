// Settings: the values the game reads from assets/settings.json (or the file
// given with --settings) at start-up.
//
// The file is one JSON object of named values. Every key the game needs must
// be present with the right type: a missing key, a value of another type or
// a file that does not parse is a clear error at start-up. Each error is one
// line that starts with the file's name (the origin), e.g.
//   settings.json: not valid JSON: parse error at line 3, column 5: ...
//   settings.json: missing settings: "storeWebBase", "privacyPolicyUrl"
//   settings.json: setting "fps" must be an integer, found a number (2.5)
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Settings final {
public:
    static constexpr std::uintmax_t kMaximumFileBytes = 1 << 20;  // a settings file is a few lines

    // Reads the file; false with a one-line error naming the file and the problem.
    // On failure the settings held before stay as they were.
    bool Load(const std::filesystem::path& file, std::string& error);
    bool LoadText(const std::string& text, const std::string& origin, std::string& error);

    // Checks that each key exists; false with an error listing the missing ones.
    bool Require(const std::vector<std::string>& keys, std::string& error) const;
    bool Has(const std::string& key) const;

    // Typed reads; false with an error when the key is missing or of another
    // type, and `out` is left as it was. A double takes any number; an int
    // only a JSON integer within its range (2.0 is refused); a bool only
    // true or false.
    bool Get(const std::string& key, std::string& out, std::string& error) const;
    bool Get(const std::string& key, double& out, std::string& error) const;
    bool Get(const std::string& key, int& out, std::string& error) const;
    bool Get(const std::string& key, bool& out, std::string& error) const;

    const nlohmann::json& json() const { return json_; }
    const std::string& origin() const { return origin_; }

private:
    const nlohmann::json* Find(const std::string& key, std::string& error) const;
    std::string WrongType(const std::string& key, const char* wanted, const nlohmann::json& found) const;
    std::string Where() const;  // the origin, or "settings" before anything was loaded

    nlohmann::json json_ = nlohmann::json::object();
    std::string origin_;
};

}  // namespace engine
