#include "engine/system/json_text.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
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
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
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
    std::string message = e.what();
    if (message.starts_with("[json.exception.")) {
        const std::size_t close = message.find("] ");
        if (close != std::string::npos) message.erase(0, close + 2);
    }
    return message;
}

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
    if (!fs::exists(status))
        return fail(ec && ec != std::errc::no_such_file_or_directory ? ec.message() : "no such file");
    if (fs::is_directory(status)) return fail("is a folder, not a file");
    if (!fs::is_regular_file(status)) return fail("is not a regular file");
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return fail("cannot be read (" + ec.message() + ")");
    if (size > maxBytes)
        return fail("is " + std::to_string(size) + " bytes; it may be at most " + std::to_string(maxBytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    result.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    // The file may have grown between the size check and the read.
    if (result.text.size() > maxBytes) {
        result.text.clear();
        return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    }
    result.ok = true;
    return result;
}

bool ParseJsonText(std::string_view text, Json& out, std::string& error, int maxDepth) {
    if (const std::size_t deep = TooDeep(text, maxDepth); deep != std::string_view::npos) {
        error = "not valid JSON: nested deeper than " + std::to_string(maxDepth) + " levels at " + Place(text, deep);
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::exception& e) {
        // A syntax error (parse_error) or a number too large for a double (out_of_range).
        error = "not valid JSON: " + Reason(e);
    }
    return false;
}

bool OptionalText(const Json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool ByteValue(const Json& value, std::uint8_t& out) {
    if (!value.is_number_integer()) return false;
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > 255
                                   : value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 255)
        return false;
    out = static_cast<std::uint8_t>(value.get<std::int64_t>());
    return true;
}

}  // namespace engine
