/*
 * Turns a file into text, text into a JSON tree and tree values into range-checked C++ values. A
 * reader first takes the file in with a size limit; parsing then scans the raw text for depth and
 * NUL bytes, runs the parser with a watcher for repeated keys, and hands the tree over only once
 * it is complete. The value readers leave their output alone when they refuse, so a caller can
 * preset a default. Nothing is shared between calls; failures come back as one-line reasons or as
 * false.
 */
#include "engine/system/json_text.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string Place(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket that opens level maxDepth + 1, or npos.
// Brackets inside strings do not count; a text that is not JSON at all is
// left for the parser to refuse.
std::size_t TooDeep(std::string_view text, int maxDepth) {
    // Runs over the raw text, so no tree is built for input that is too deep. With maxDepth 64, 65
    // opening brackets in a row return offset 64, which Place reports as column 65.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character too, so the quote in \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest names the place.
std::string Reason(const Json::exception& e) {
    // "[json.exception.out_of_range.406] number overflow parsing '1e999'" becomes "number overflow
    // parsing '1e999'". A message without that prefix passes through whole.
    std::string message = e.what();
    if (message.starts_with("[json.exception.")) {
        const std::size_t close = message.find("] ");
        if (close != std::string::npos) message.erase(0, close + 2);
    }
    return message;
}

// Watches the parser's events for a key met twice in one object.
class KeyWatch {
public:
    explicit KeyWatch(std::vector<std::string>* found) : found_(found) {}

    // Keeps one stack entry per open object. Lists push none, so an object in a list is named by
    // the key that holds the list.
    bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                objects_.push_back({});
                break;
            case Json::parse_event_t::object_end:
                if (!objects_.empty()) objects_.pop_back();
                break;
            case Json::parse_event_t::key:
                if (!objects_.empty()) {
                    Object& object = objects_.back();
                    // Stays set while the key's value is parsed, so a duplicate found further down
                    // can name the objects around it.
                    object.key = parsed.get<std::string>();
                    if (!object.keys.insert(object.key).second) Found();
                }
                break;
            default:
                break;
        }
        // Returning false would make the parser discard the value; the watcher only observes.
        return true;
    }

    // The first duplicate, as a reason; empty when none.
    const std::string& first() const { return first_; }

private:
    struct Object {
        std::set<std::string> keys;
        std::string key;  // the one being read: the name of the object or list under it
    };

    // Builds the path from the innermost key outwards: in {"x":{"a":{"b":1,"b":2}}} the second b
    // gives "b" in "a" > "x". dump quotes and escapes each key, so one containing a line break
    // still fits a one-line reason.
    void Found() {
        std::string where = Json(objects_.back().key).dump(-1, ' ', false, Json::error_handler_t::replace);
        for (std::size_t i = objects_.size() - 1; i-- > 0;)
            where += (i + 2 == objects_.size() ? " in " : " > ") +
                     Json(objects_[i].key).dump(-1, ' ', false, Json::error_handler_t::replace);
        if (first_.empty()) first_ = "the key " + where;
        if (found_) found_->push_back(where);
    }

    std::vector<Object> objects_;
    std::vector<std::string>* found_ = nullptr;
    std::string first_;
};

}  // namespace

TextFile ReadTextFile(const fs::path& file, std::uintmax_t maxBytes) {
    TextFile result;
    const std::string name = file.string();
    auto fail = [&](const std::string& why) {
        result.error = name + ": " + why;
        return result;
    };
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // An error other than a missing file, such as a denied folder on the way, is reported in the
    // system's own words.
    if (!fs::exists(status))
        return fail(ec && ec != std::errc::no_such_file_or_directory ? ec.message() : "no such file");
    if (fs::is_directory(status)) return fail("is a folder, not a file");
    // Must come before the open, since opening a FIFO could block until a writer appears.
    if (!fs::is_regular_file(status)) return fail("is not a regular file");
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return fail("cannot be read (" + ec.message() + ")");
    if (size > maxBytes)
        return fail("is " + std::to_string(size) + " bytes; it may be at most " + std::to_string(maxBytes) + " bytes");
    // Binary mode keeps line endings as stored, so the bytes read match the size checked above.
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    result.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    // The file may have grown between the size check and the read.
    if (result.text.size() > maxBytes) {
        // Drops the text so that a failed result carries none of the oversized file.
        result.text.clear();
        return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    }
    result.ok = true;
    return result;
}

std::string NotWritableFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Links are followed, so the target decides. A path whose status cannot be learned also
    // returns empty, so the open itself can still fail.
    if (!fs::exists(status) || fs::is_regular_file(status)) return {};
    if (fs::is_directory(status)) return "it is a folder";
    return "it is not a regular file (a pipe, a device or a socket)";
}

bool ParseJsonText(std::string_view text, Json& out, std::string& error, int maxDepth,
                   std::vector<std::string>* duplicates) {
    // Comes before the parse, so a tree deeper than the limit never exists, not even to be
    // destroyed.
    if (const std::size_t deep = TooDeep(text, maxDepth); deep != std::string_view::npos) {
        error = "not valid JSON: nested deeper than " + std::to_string(maxDepth) + " levels at " + Place(text, deep);
        return false;
    }
    // The parser ends the text at a NUL, whatever follows: "{...}\0garbage" would read as whole.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = "not valid JSON: a NUL byte at " + Place(text, nul);
        return false;
    }
    try {
        KeyWatch watch(duplicates);
        // std::ref matters: the parser takes its callback by value, and a copy would keep the
        // first duplicate to itself. Parsing into a local leaves out untouched if this throws,
        // though duplicates may already have entries by then.
        Json parsed = Json::parse(text.begin(), text.end(), std::ref(watch));
        if (!duplicates && !watch.first().empty()) {
            error = "not valid JSON: " + watch.first() + " appears twice in one object; keep one of them";
            return false;
        }
        out = std::move(parsed);
        return true;
    } catch (const Json::exception& e) {
        // A syntax error (parse_error) or a number too large for a double (out_of_range).
        error = "not valid JSON: " + Reason(e);
    }
    return false;
}

bool OptionalText(const Json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    // Absent counts as success, while a member that is present but null is refused below as not a
    // string.
    if (it == object.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool ByteValue(const Json& value, std::uint8_t& out) {
    if (!value.is_number_integer()) return false;
    // The range is checked in the type the number is stored in, before any narrowing: 256 and -1
    // are both refused. A value written as 1.0 is a float and was already turned away above.
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > 255
                                   : value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 255)
        return false;
    out = static_cast<std::uint8_t>(value.get<std::int64_t>());
    return true;
}

bool FloatValue(const Json& value, float& out) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    // Compared as a double, because converting a value beyond the float range is undefined. Whole
    // numbers are accepted too.
    if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) return false;
    out = static_cast<float>(number);
    return true;
}

bool IntValue(const Json& value, int& out) {
    if (!value.is_number_integer()) return false;
    // Unsigned values need their own comparison: read as signed, 18446744073709551615 would wrap
    // to -1 and seem to fit.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                          : value.get<std::int64_t>() >= INT_MIN && value.get<std::int64_t>() <= INT_MAX;
    if (!fits) return false;
    out = static_cast<int>(value.get<std::int64_t>());
    return true;
}

std::string NumberText(double value) {
    // to_string always writes six decimals, so trimming stops at the point at the latest and zeros
    // before it survive: 100 goes "100.000000", "100.", "100". A value as small as 0.0000001 comes
    // out as "0".
    std::string s = std::to_string(value);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace engine
