/*
 * Runs command lines against a table of verbs and answers each with a ConsoleReply. Execute splits
 * the line into words and Dispatch calls the verb's handler; "until" is taken apart in Execute
 * itself, because its expected value must keep its quotes. Wait and Until advance the game by
 * calling the host's runFrame in a loop and watch both of its clocks, so that they end even when
 * game time stands still. Verbs and fields live in maps that other code extends through Add and
 * AddField.
 */
#include "engine/system/console.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/log.h"
#include "engine/system/json_text.h"

namespace engine {
namespace {

// A run of frames that lets no game time pass (time scale 0) must still end.
constexpr double kRealTimeSlack = 600.0;

// The replace handler turns bytes that are not UTF-8 into U+FFFD; the default one would throw. An
// indent of -1 keeps the answer on one line.
std::string Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Time elapsed on a clock that may start again at 0 (a restart of the game).
class Stopwatch {
public:
    // The members are initialised in the order they are declared: clock_ must come before start_,
    // which calls it, and start_ before last_.
    explicit Stopwatch(std::function<double()> clock) : clock_(std::move(clock)), start_(clock_()), last_(start_) {}

    // A restart shows only as a reading below the last one, so this must be called often: time
    // that passes between the last call and a restart is not counted. Started at 100 and last read
    // at 130, a clock that then reads 5 banks 30 and gives 35.
    double Elapsed() {
        const double now = clock_();
        if (now < last_) {  // the clock started again: bank what ran before
            banked_ += last_ - start_;
            start_ = 0.0;
        }
        last_ = now;
        return banked_ + now - start_;
    }

private:
    std::function<double()> clock_;
    double start_;
    double last_;
    double banked_ = 0.0;
};

// Joins the words from `from` up to but not including `to`; an empty range gives an empty text.
std::string Join(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) out += ' ';
        out += words[i];
    }
    return out;
}

}  // namespace

std::string ConsoleReply::ToLine() const {
    nlohmann::ordered_json j;
    j["ok"] = ok;
    if (!ok)
        j["error"] = error;
    else if (hasValue)
        j["value"] = value;
    return Dump(j);
}

// The built-in handlers capture `this`, so the console must stay at one address for as long as
// they can be called.
Console::Console(Host host) : host_(std::move(host)) {
    Add("frames", "frames N (N up to 1000000)", [this](const ConsoleArgs& a) {
        long long n = 0;
        if (a.size() != 1 || !ParseCount(a[0], n) || n > kMaxFrames)
            return ConsoleReply::Fail("usage: frames N (N a whole number from 0 to 1000000)");
        for (long long i = 0; i < n; ++i) host_.runFrame();
        return ConsoleReply::Ok();
    });
    Add("wait", "wait SECONDS (up to 3600)", [this](const ConsoleArgs& a) {
        double s = 0.0;
        if (a.size() != 1 || !ParseNumber(a[0], s) || s < 0.0 || s > kMaxSeconds)
            return ConsoleReply::Fail("usage: wait SECONDS (game seconds from 0 to 3600)");
        return Wait(s);
    });
    Add("until", "until SECONDS VERB ARGS = JSON (SECONDS up to 3600)", [this](const ConsoleArgs& a) {
        std::size_t eq = a.size();
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] == "=") eq = i;
        if (eq >= a.size()) return ConsoleReply::Fail("usage: until SECONDS VERB ARGS = JSON");
        return Until(ConsoleArgs(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(eq)), Join(a, eq + 1, a.size()));
    });
    Add("log", "log", [](const ConsoleArgs& a) {
        if (!a.empty()) return ConsoleReply::Fail("usage: log");
        return ConsoleReply::Value(TakeLogLines());
    });
    // Only raises the flag that quitRequested() reports; the caller has to act on it.
    Add("quit", "quit", [this](const ConsoleArgs& a) {
        quit_ = true;
        return ConsoleReply::Ok();
    });
    Add("get", "get CLASS.FIELD", [this](const ConsoleArgs& a) { return Get(a); });
    Add("help", "help", [this](const ConsoleArgs& a) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // Read when help is asked, so verbs added after construction are listed too, in the map's
        // order by name.
        for (const auto& [name, entry] : verbs_) list.push_back(entry.usage);
        return ConsoleReply::Value(list);
    });
}

// Adding a verb that exists replaces its usage and handler.
void Console::Add(std::string verb, std::string usage, ConsoleVerb handler) {
    verbs_[std::move(verb)] = Entry{std::move(usage), std::move(handler)};
}

void Console::AddField(std::string path, ConsoleField reader) { fields_[std::move(path)] = std::move(reader); }

ConsoleReply Console::Get(const ConsoleArgs& args) const {
    if (args.size() != 1) return ConsoleReply::Fail("usage: get CLASS.FIELD");
    const auto it = fields_.find(args[0]);
    if (it == fields_.end()) {
        // An unknown path is answered with the fields known for the same class. The dot is part of
        // the compared prefix, so "Game.x" does not list the fields of "GameManager".
        const std::string cls = args[0].substr(0, args[0].find('.'));
        std::string known;
        for (const auto& [path, reader] : fields_)
            if (path.compare(0, cls.size() + 1, cls + ".") == 0) known += (known.empty() ? "" : ", ") + path;
        return ConsoleReply::Fail("no field '" + args[0] + "'" + (known.empty() ? "" : " (known: " + known + ")"));
    }
    // An empty result means that the field exists but no instance is alive, which gets a different
    // error from an unknown path.
    std::optional<nlohmann::ordered_json> value = it->second();
    if (!value) return ConsoleReply::Fail("no live " + args[0].substr(0, args[0].find('.')) + " in the scene");
    return ConsoleReply::Value(std::move(*value));
}

// Reads the stream's buffer byte by byte, so that the length can be capped while reading, and
// therefore sets the stream's end and fail bits itself. A last line without a newline still
// returns true; the call after it returns false.
bool Console::ReadLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    for (;;) {
        const int c = buffer ? buffer->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            if (!any) in.setstate(std::ios::failbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        // The rest of an overlong line is consumed up to its newline, so that the next call starts
        // on a fresh command.
        if (tooLong) continue;
        // Exactly kMaxLineBytes bytes are still accepted; the next byte that is not a newline
        // makes the line too long.
        if (line.size() == kMaxLineBytes) {
            tooLong = true;
            line.clear();
            line.shrink_to_fit();
            continue;
        }
        line.push_back(static_cast<char>(c));
    }
}

ConsoleReply Console::LineTooLong() {
    return ConsoleReply::Fail("the line is longer than " + std::to_string(kMaxLineBytes) + " bytes; it was not run");
}

ConsoleReply Console::Execute(std::string_view line) {
    if (line.size() > kMaxLineBytes) return LineTooLong();
    std::vector<std::string> words;
    std::string error;
    if (!Split(line, words, error)) return ConsoleReply::Fail(error);
    if (words.empty()) return ConsoleReply::Fail("empty command");
    if (words.front() == "until") {
        // The expected value is JSON as written, quotes and all: it is taken
        // from the line itself, not from the split words.
        const std::size_t at = line.rfind(" = ");
        if (at == std::string_view::npos) return ConsoleReply::Fail("usage: until SECONDS VERB ARGS = JSON");
        std::vector<std::string> left;
        if (!Split(line.substr(0, at), left, error)) return ConsoleReply::Fail(error);
        // For "until 5 get A.b = true" the arguments are 5, get and A.b, and the expected text is
        // "true". The last " = " divides the line, so the query may hold earlier ones.
        return Until(ConsoleArgs(left.begin() + 1, left.end()), line.substr(at + 3));
    }
    return Dispatch(words);
}

// Needs at least one word. Execute refuses an empty command first, and Until asks for two
// arguments, the second being the verb.
ConsoleReply Console::Dispatch(const std::vector<std::string>& words) {
    const auto it = verbs_.find(words.front());
    if (it == verbs_.end()) return ConsoleReply::Fail("unknown verb '" + words.front() + "' (try: help)");
    const ConsoleArgs args(words.begin() + 1, words.end());
    return it->second.handler(args);
}

ConsoleReply Console::Wait(double seconds) {
    const double startGame = host_.gameTime();
    const double startReal = host_.realTime();
    // The 1e-9 absorbs rounding in the summed frame times: at 0.9999999999 of 1 second no extra
    // frame is run. Zero seconds run no frame at all.
    while (host_.gameTime() - startGame + 1e-9 < seconds) {
        // With game time frozen, "wait 5" gives up once more than 605 seconds of the host's real
        // time have passed.
        if (host_.realTime() - startReal > seconds + kRealTimeSlack)
            return ConsoleReply::Fail("game time does not advance (is the time scale 0?)");
        host_.runFrame();
    }
    return ConsoleReply::Ok();
}

ConsoleReply Console::Until(const ConsoleArgs& args, std::string_view expectedText) {
    double limit = 0.0;
    if (args.size() < 2 || !ParseNumber(args[0], limit) || limit < 0.0 || limit > kMaxSeconds)
        return ConsoleReply::Fail("usage: until SECONDS VERB ARGS = JSON (SECONDS from 0 to 3600)");
    // Compared as unordered JSON: {"a":1,"b":2} matches {"b":2,"a":1}. A
    // trailing "# comment" is cut off where the rest still parses.
    nlohmann::json expected;
    std::string why;
    bool parsed = ParseJsonText(expectedText, expected, why);
    // Tries each " #" from left to right until the text before it parses. In "a #1" # note, with
    // the quotes part of the value, the first cut leaves an open string and fails, and the second
    // leaves "a #1".
    for (std::size_t cut = expectedText.find(" #"); !parsed && cut != std::string_view::npos;
         cut = expectedText.find(" #", cut + 1))
        parsed = ParseJsonText(expectedText.substr(0, cut), expected, why);
    if (!parsed) return ConsoleReply::Fail("until: the expected value is " + why);
    const std::vector<std::string> query(args.begin() + 1, args.end());
    // These verbs run frames themselves, so one query could pass the time limit before it is
    // tested again.
    if (query.front() == "until" || query.front() == "frames" || query.front() == "wait")
        return ConsoleReply::Fail("until: the verb must read something, not run frames");

    // The clocks start again at 0 when the verb restarts the game: the time
    // before a restart is banked, so the bound holds across restarts.
    Stopwatch game(host_.gameTime), real(host_.realTime);
    for (;;) {
        // The query runs before any frame, so a limit of 0 still tests the condition once. A
        // failed reply does not end the loop: the query may name an object that appears later.
        const ConsoleReply r = Dispatch(query);
        // Dumped as every answer is: bytes that are not UTF-8 become U+FFFD instead of throwing.
        const std::string answer = r.hasValue ? Dump(r.value) : std::string();
        // Parsing the dumped answer gives it the unordered type of the expected value, so member
        // order does not count. The reply's value is the game seconds waited.
        if (r.ok && r.hasValue && nlohmann::json::parse(answer) == expected) return ConsoleReply::Value(game.Elapsed());
        const double waited = game.Elapsed();
        if (waited + 1e-9 >= limit || real.Elapsed() > limit + kRealTimeSlack) {
            std::string last = r.ok ? (r.hasValue ? answer : "no value") : "error: " + r.error;
            return ConsoleReply::Fail("until: timed out after " + std::to_string(waited) + " s; " + query.front() +
                                      " answered " + last);
        }
        host_.runFrame();
        game.Elapsed();  // seen after every frame, so that a restart by the next query is noticed
        real.Elapsed();
    }
}

// Quotes may open inside a word: a"b c"d gives the single word ab cd. There is no escape for a
// quote within quotes. A # inside a word, as in a#b, is an ordinary character.
bool Console::Split(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char c : line) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == '#' && !inWord) {
            break;  // a comment runs to the end of the line
        } else if (c == '"') {
            quoted = true;
            // Marks a word as begun even if nothing follows, so that "" yields an empty argument.
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        error = "unclosed double quote";
        return false;
    }
    if (inWord) words.push_back(std::move(word));
    return true;
}

bool Console::ParseNumber(const std::string& text, double& out) {
    std::istringstream in(text);
    // The classic locale keeps the decimal point a dot, whatever the global locale is.
    in.imbue(std::locale::classic());
    in >> out;
    // The stream is tested before peek(), which sets the fail bit when the end was already
    // reached. Requiring the end refuses "1.5s". `out` has meaning only when this returns true.
    return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(out);
}

bool Console::ParseCount(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, out);
    // from_chars takes no leading space or plus sign and reports overflow through ec. "5x" fails
    // because p stops before the end, and "-1" because of the sign test.
    return ec == std::errc() && p == end && out >= 0;
}

}  // namespace engine
