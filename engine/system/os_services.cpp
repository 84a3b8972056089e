/*
 * Checks links and package names, and hands opening, sharing and quitting to the current run's
 * backend. A link goes through scheme, character and host checks in turn, and the first failure
 * gives the verdict that is logged. Without a backend an accepted link is recorded instead, while
 * share and quit requests are recorded either way. The shared record is looked up afresh on each
 * call, so calls follow whichever engine is current, and each call copes with there being none.
 */
#include "engine/system/os_services.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::size_t kSchemeShown = 32;  // a refused scheme is cut to this in the log

OsState* State() {
    const Engine* engine = Engine::Current();
    return engine ? engine->services().os : nullptr;
}

bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The unsigned cast matters: where char is signed, a UTF-8 byte such as 0xC3 would be negative and
// count as <= 0x20.
bool IsControlOrSpace(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." )
bool IsSchemeSyntax(std::string_view scheme) {
    if (scheme.empty() || !IsAlpha(scheme.front())) return false;
    return std::all_of(scheme.begin(), scheme.end(),
                       [](char c) { return IsAlpha(c) || IsDigit(c) || c == '+' || c == '-' || c == '.'; });
}

// Bytes from 0x80 up are let through so that a host written in UTF-8 passes; '%' admits
// percent-escapes.
bool IsHostChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%' || u >= 0x80;
}

// `rest` follows "http:" or "https:". Empty when fine, else why not.
std::string_view CheckWebLink(std::string_view rest) {
    constexpr std::string_view kNeedsHost = "an http(s) link needs '://' and a host";
    if (!rest.starts_with("//")) return kNeedsHost;
    rest.remove_prefix(2);
    // The authority ends at the first '/', '?' or '#', or at the end of the text: "//a.com/x@y"
    // gives "a.com", so an '@' in the path does not count as a user name.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return "a user name before the host is not allowed";
    std::string_view host = authority;
    std::string_view port;
    if (host.starts_with('[')) {  // an IPv6 literal
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) return kNeedsHost;
        const std::string_view inside = host.substr(1, close - 1);
        if (!std::all_of(inside.begin(), inside.end(),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }))
            return "the host is not a valid address";
        // For "[::1]:8080" close is 4, so inside is "::1" and port is ":8080"; the port keeps its
        // colon in both branches.
        port = host.substr(close + 1);
        if (!port.empty() && !port.starts_with(':')) return "the host is not a valid address";
    } else {
        const std::size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon);
            host = host.substr(0, colon);
        }
        if (host.empty()) return kNeedsHost;
        if (!std::all_of(host.begin(), host.end(), IsHostChar)) return "the host is not a valid name";
    }
    // Skips the leading colon. A second colon, as in "a.com:1:2", lands in port and is refused
    // here.
    if (!port.empty() && !std::all_of(port.begin() + 1, port.end(), IsDigit)) return "the port is not a number";
    return {};
}

// Whether a link may be opened; `scheme` is the text before the first ':' as
// written (for the log line), `reason` says what else is wrong, if anything.
struct Verdict {
    bool allowed = false;
    std::string_view scheme;
    std::string_view reason;  // empty for a scheme that is not allowed
};

// The views in the result point into `url` or at literals, so a Verdict must not outlive the text
// it was made from.
Verdict CheckUrl(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return {false, {}, "the link has no scheme"};
    const std::string_view scheme = url.substr(0, colon);
    // A malformed scheme becomes an empty string, which matches none of the three names below, so
    // it is refused like an unknown one.
    const std::string lower = IsSchemeSyntax(scheme) ? Lower(scheme) : std::string();
    if (lower != "https" && lower != "http" && lower != "market") return {false, scheme, {}};
    if (std::any_of(url.begin(), url.end(), IsControlOrSpace))
        return {false, scheme, "the link contains a space or a control character"};
    const std::string_view rest = url.substr(colon + 1);
    const std::string_view reason =
        lower == "market" ? (rest.empty() ? "nothing follows 'market:'" : std::string_view{}) : CheckWebLink(rest);
    return {reason.empty(), scheme, reason};
}

// wordStart is true at the beginning and after each dot. "a..b" fails at the second dot, "a.1b" at
// the digit, and "a.b." at the final return because no word follows the last dot.
bool IsPackageName(std::string_view id) {
    if (id.empty()) return false;
    bool wordStart = true;
    for (const char c : id) {
        if (c == '.') {
            if (wordStart) return false;  // an empty word
            wordStart = true;
            continue;
        }
        if (wordStart && !IsAlpha(c)) return false;
        if (!IsAlpha(c) && !IsDigit(c) && c != '_' && c != '-') return false;
        wordStart = false;
    }
    return !wordStart;
}

}  // namespace

// maxBytes limits the input, not the result: one control byte can become four characters, so 64
// bytes can grow to 256, plus the dots.
std::string LogSafe(std::string_view text, std::size_t maxBytes) {
    bool cut = false;
    if (text.size() > maxBytes) {
        // With maxBytes 2, "aé" (61 C3 A9) starts at end = 2 on the continuation byte A9, steps
        // back to 1 and is cut to "a".
        std::size_t end = maxBytes;
        // Back up to the first byte of a UTF-8 character.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text = text.substr(0, end);
        cut = true;
    }
    std::string out;
    out.reserve(text.size() + 3);
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            std::array<char, 8> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02x", u);
            out += hex.data();
        } else {
            out += c;
        }
    }
    if (cut) out += "...";
    return out;
}

bool OsServices::SetApplicationId(std::string id) {
    OsState* s = State();
    if (!IsPackageName(id)) {
        LogWarning("OS", "the application identifier '" + LogSafe(id) +
                             "' is not a package name like com.maker.game (words of letters, digits, '_' and '-', "
                             "each starting with a letter, joined by dots); keeping '" +
                             (s ? s->applicationId : std::string()) + "'");
        return false;
    }
    if (s) s->applicationId = std::move(id);
    return true;
}

const std::string& OsServices::applicationIdentifier() {
    static const std::string kNone;
    const OsState* s = State();
    return s ? s->applicationId : kNone;
}

bool OsServices::IsAllowedUrl(std::string_view url) { return CheckUrl(url).allowed; }

std::string OsServices::SchemeOf(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || !IsSchemeSyntax(url.substr(0, colon))) return {};
    return Lower(url.substr(0, colon));
}

bool OsServices::OpenURL(std::string_view url) {
    const Verdict verdict = CheckUrl(url);
    if (!verdict.allowed) {
        // The whole link may be long or hostile: only its cut, escaped scheme is logged.
        std::string line = "refused to open a link with scheme '" + LogSafe(verdict.scheme, kSchemeShown) + "'";
        if (!verdict.reason.empty()) line.append(" (").append(verdict.reason).append(")");
        LogWarning("OS", line);
        return false;
    }
    OsState* s = State();
    if (!s) return true;
    if (s->backend) return s->backend->OpenUrl(std::string(url));
    if (s->openedUrls.size() == kRecordLimit) s->openedUrls.erase(s->openedUrls.begin());
    s->openedUrls.emplace_back(url);
    return true;
}

void OsServices::Share(const ShareRequest& request) {
    OsState* s = State();
    if (!s) return;
    s->lastShare = request;
    if (s->backend) s->backend->Share(request);
}

void OsServices::Quit() {
    OsState* s = State();
    if (!s) return;
    s->quitRequested = true;
    if (s->backend) s->backend->Quit();
}

std::vector<std::string> OsServices::TakeOpenedUrls() {
    std::vector<std::string> taken;
    // Swapping with an empty vector empties the record in the same step, so each recorded link is
    // handed out once.
    if (OsState* s = State()) taken.swap(s->openedUrls);
    return taken;
}

const ShareRequest* OsServices::lastShare() {
    const OsState* s = State();
    // Points into the run's state: it is good only while that state lives, and a later Share
    // changes what it shows.
    return s && s->lastShare ? &*s->lastShare : nullptr;
}

bool OsServices::quitRequested() {
    const OsState* s = State();
    return s && s->quitRequested;
}

}  // namespace engine
