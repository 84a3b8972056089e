// Console: the game's automation interface, one command a line.
//
// Tests, bots and operators drive the game through it: each line is a verb
// and its arguments, and each is answered by exactly one JSON object on one
// line: {"ok":true}, {"ok":true,"value":...} for a verb that reads
// something, or {"ok":false,"error":"..."}. The verbs are a contract: once
// a verb lands, its name and its answer stay stable.
//
// The console itself knows only the verbs that move time (frames, wait,
// until) and the log; each subsystem adds its own verbs with Add(), in its
// own file. The host (the application) tells the console how to run one
// frame and where its clock is.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ConsoleReply {
    bool ok = true;
    bool hasValue = false;
    nlohmann::ordered_json value;  // members keep their order in the answer
    std::string error;

    static ConsoleReply Ok() { return {}; }
    static ConsoleReply Value(nlohmann::ordered_json v) { return {true, true, std::move(v), {}}; }
    static ConsoleReply Fail(std::string message) { return {false, false, nullptr, std::move(message)}; }

    std::string ToLine() const;  // the one-line JSON answer
};

// The words of one command after its verb, split at spaces; "double quotes"
// keep spaces inside one word; a # that starts a word starts a comment.
using ConsoleArgs = std::vector<std::string>;
using ConsoleVerb = std::function<ConsoleReply(const ConsoleArgs& args)>;
// Reads one named field of a live instance; nullopt when no instance is alive.
using ConsoleField = std::function<std::optional<nlohmann::ordered_json>()>;

class Console final {
public:
    // The longest runs one command may ask for; anything above is refused, so
    // that a typo cannot run the game for hours.
    static constexpr long long kMaxFrames = 1000000;  // frames N
    static constexpr double kMaxSeconds = 3600.0;     // wait S and until S, in game seconds
    static constexpr double kMaxDragSeconds = 60.0;   // drag ... S
    // The longest command line: a longer one is refused whole, unread and unechoed.
    static constexpr std::size_t kMaxLineBytes = 65536;

    struct Host {
        std::function<void()> runFrame;    // one frame of the fixed frame time
        std::function<double()> gameTime;  // seconds of game time since start
        std::function<double()> realTime;  // seconds of (simulated) real time since start
    };

    explicit Console(Host host);

    // `usage` is shown in errors and by `help`, e.g. "frames N".
    void Add(std::string verb, std::string usage, ConsoleVerb handler);
    // A field that `get CLASS.FIELD` reads, e.g. AddField("GameManager.isGameRunning", ...).
    void AddField(std::string path, ConsoleField reader);

    ConsoleReply Execute(std::string_view line);
    bool quitRequested() const { return quit_; }

    // Splits a command line into words; false with an error on an open quote.
    static bool Split(std::string_view line, std::vector<std::string>& words, std::string& error);

    // One line of `in` (without its newline); false at the end of the input. A
    // line longer than kMaxLineBytes is read to its end but not kept: `line`
    // is then empty and `tooLong` true, so a 100 MB line costs no memory.
    static bool ReadLine(std::istream& in, std::string& line, bool& tooLong);
    static ConsoleReply LineTooLong();  // the answer to such a line

    // Reads a number argument, or explains what was wrong.
    static bool ParseNumber(const std::string& text, double& out);
    static bool ParseCount(const std::string& text, long long& out);

private:
    struct Entry {
        std::string usage;
        ConsoleVerb handler;
    };
    ConsoleReply Dispatch(const std::vector<std::string>& words);
    ConsoleReply Until(const ConsoleArgs& args, std::string_view expectedText);
    ConsoleReply Wait(double seconds);

    ConsoleReply Get(const ConsoleArgs& args) const;

    Host host_;
    std::map<std::string, Entry, std::less<>> verbs_;
    std::map<std::string, ConsoleField, std::less<>> fields_;
    bool quit_ = false;
};

}  // namespace engine
