// Mutated inputs for the readers' fuzz tests: from a good text, a fixed
// seed makes the same sequence of damaged ones every run. Each mutation is
// one of the faults a file, a download or a typed line meets: a flipped byte,
// a truncation, a number too large for any type, nesting far too deep, a
// value of the wrong type, stray bytes that are not UTF-8, a slice doubled or
// lost; and, shaped by the JSON around them, a key given twice, one item of a
// list repeated over itself many times, a number just past the float or the
// int range, and a NUL or trailing bytes after the document.
#pragma once

#include <cctype>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "tests/support/files.h"

namespace testing_support {

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    // One to three mutations of `text`.
    std::string Mutate(std::string text) {
        const int count = Pick(1, 3);
        for (int i = 0; i < count; ++i) MutateOnce(text);
        return text;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    template <class List>
    std::string_view Any(const List& list) {
        return list[Pick(0, static_cast<int>(std::size(list)) - 1)];
    }
    std::size_t At(const std::string& text) {
        return text.empty() ? 0 : static_cast<std::size_t>(Pick(0, static_cast<int>(text.size()) - 1));
    }

    // The start and length of a token at or after `from` that `is` accepts, or npos.
    template <class Is>
    std::size_t Token(const std::string& text, std::size_t from, Is is, std::size_t& length) {
        for (std::size_t i = from; i < text.size(); ++i)
            if (is(text[i])) {
                length = 1;
                while (i + length < text.size() && is(text[i + length])) ++length;
                return i;
            }
        return std::string::npos;
    }

    void MutateOnce(std::string& text) {
        static constexpr std::string_view kHuge[] = {"1e999",
                                                     "-1e400",
                                                     "18446744073709551616",
                                                     "-9223372036854775809",
                                                     "99999999999999999999999999",
                                                     "2147483648",
                                                     "-2147483649",
                                                     "1e-400",
                                                     "4294967296",
                                                     "3.4e39"};
        static constexpr std::string_view kWrong[] = {"\"text\"", "null", "true", "{}",      "[]",
                                                      "7",        "-1",   "\"\"", "[1,2,3]", "{\"a\":1}"};
        const auto isNumber = [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
        };
        std::size_t length = 0;
        switch (Pick(0, 12)) {
            case 0:  // a flipped byte
                if (!text.empty()) text[At(text)] ^= static_cast<char>(Pick(1, 255));
                break;
            case 1:  // cut short
                text.resize(At(text));
                break;
            case 2:  // a number too large
                if (const std::size_t i = Token(text, At(text), isNumber, length); i != std::string::npos)
                    text.replace(i, length, Any(kHuge));
                else
                    text.insert(At(text), Any(kHuge));
                break;
            case 3: {  // nested far too deep, closed or not
                const int depth = Pick(60, 6000);
                const std::size_t i = At(text);
                const bool closed = Pick(0, 1) == 1;
                std::string deep(depth, Pick(0, 1) ? '[' : '{');
                if (deep[0] == '{') {
                    deep.clear();
                    for (int d = 0; d < depth; ++d) deep += "{\"a\":";
                    deep += "1";
                    if (closed) deep += std::string(depth, '}');
                } else if (closed) {
                    deep += std::string(depth, ']');
                }
                text.insert(i, deep);
                break;
            }
            case 4:  // a number of the wrong type
                if (const std::size_t i = Token(text, At(text), isNumber, length); i != std::string::npos)
                    text.replace(i, length, Any(kWrong));
                break;
            case 5: {  // a text of the wrong type
                const std::size_t open = text.find('"', At(text));
                const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
                if (close != std::string::npos) text.replace(open, close - open + 1, Any(kWrong));
                break;
            }
            case 6: {  // stray bytes, some not UTF-8
                std::string bytes;
                for (int n = Pick(1, 6); n > 0; --n) bytes += static_cast<char>(Pick(0, 255));
                text.insert(At(text), bytes);
                break;
            }
            case 7: {  // a slice doubled
                const std::size_t i = At(text);
                text.insert(i, text.substr(i, static_cast<std::size_t>(Pick(1, 64))));
                break;
            }
            case 8: {  // a slice lost
                const std::size_t i = At(text);
                text.erase(i, static_cast<std::size_t>(Pick(1, 64)));
                break;
            }
            case 9:
                DuplicateKey(text);
                break;
            case 10:
                RepeatItem(text);
                break;
            case 11: {  // a number just past the float or the int range
                static constexpr std::string_view kJustPast[] = {"3.5e38",      "-3.5e38",    "3.4028236e38",
                                                                 "1e39",        "2147483648", "4294967400",
                                                                 "-2147483649", "4294967296"};
                if (const std::size_t i = Token(text, At(text), isNumber, length); i != std::string::npos)
                    text.replace(i, length, Any(kJustPast));
                break;
            }
            default: {  // a NUL inside, or bytes after the document
                static constexpr std::string_view kTrailing[] = {" {}", "garbage", ",", "]", " 1", "\n{\"a\":1}"};
                if (Pick(0, 1) == 0)
                    text.insert(At(text), 1, '\0');
                else
                    text += (Pick(0, 1) ? std::string(1, '\0') : std::string()) + std::string(Any(kTrailing));
                break;
            }
        }
    }

    // The end of the JSON value that starts at `from` (an object, a list, a text or a bare word), or npos.
    static std::size_t ValueEnd(const std::string& text, std::size_t from) {
        int depth = 0;
        bool inText = false;
        for (std::size_t i = from; i < text.size(); ++i) {
            const char c = text[i];
            if (inText) {
                if (c == '\\')
                    ++i;
                else if (c == '"' && (inText = false, depth == 0))
                    return i + 1;
            } else if (c == '"') {
                inText = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0) return i;
                if (--depth == 0) return i + 1;
            } else if (c == ',' && depth == 0) {
                return i;
            }
        }
        return std::string::npos;
    }

    // A member "key": value copied in again right after itself.
    void DuplicateKey(std::string& text) {
        const std::size_t colon = text.find("\":", At(text));
        if (colon == std::string::npos) return;
        const std::size_t open = text.rfind('"', colon - 1);
        const std::size_t end = ValueEnd(text, colon + 2);
        if (open == std::string::npos || end == std::string::npos) return;
        const std::string member = text.substr(open, end - open);
        text.insert(end, "," + member);
    }

    // An object of a list repeated many times over itself (the same obstacle at the same place).
    void RepeatItem(std::string& text) {
        std::size_t open = text.find('{', At(text));
        while (open != std::string::npos && open > 0 && text[open - 1] != '[' && text[open - 1] != ',' &&
               text[open - 1] != ' ')
            open = text.find('{', open + 1);
        if (open == std::string::npos) return;
        const std::size_t end = ValueEnd(text, open);
        if (end == std::string::npos) return;
        const std::string item = text.substr(open, end - open);
        std::string copies;
        for (int n = Pick(2, 300); n > 0; --n) copies += "," + item;
        text.insert(end, copies);
    }

    std::mt19937 rng_;
};

// How many mutated inputs each reader meets.
inline constexpr int kMutations = 2500;

// A refusal is one line that names where it came from.
inline bool IsClearError(const std::string& error, std::string_view origin) {
    return !error.empty() && error.find('\n') == std::string::npos && error.find(origin) != std::string::npos;
}

}  // namespace testing_support
