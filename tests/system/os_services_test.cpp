// OS services: which links may open, what the headless recorder and a
// backend see, and the desktop backend starting a real opener program (a
// shell script in a fresh folder standing in for xdg-open).
#include "engine/system/os_services.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/desktop/desktop_os.h"
#include "engine/services/services.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::DesktopOs;
using engine::OsServices;
using engine::ShareRequest;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

constexpr const char* kRefused = "OS: WARNING: refused to open a link with scheme '";

// Taking the lines also empties the log. Each call therefore returns just what was logged since
// the previous one, and the loops below rely on that to count one line per round.
std::vector<std::string> OsLines() {
    std::vector<std::string> lines;
    for (std::string& line : engine::TakeLogLines())
        if (line.starts_with("OS: ")) lines.push_back(std::move(line));
    return lines;
}

// A backend that writes down what it was asked, as a real one would act on it.
class RecordingBackend final : public engine::OsBackend {
public:
    // Returning true tells OpenURL that the link was opened, and OpenURL hands that answer to its
    // caller.
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    void Share(const ShareRequest& request) override { shared.push_back(request.text); }
    // A counter, not a flag, so that a second call for one Quit would show.
    void Quit() override { ++quits; }

    std::vector<std::string> opened;
    std::vector<std::string> shared;
    int quits = 0;
};

// One run: its services (the OS state starts empty, with no backend) and its engine, which the calls reach them by.
class OsServicesTest : public ::testing::Test {
protected:
    // Runs after the members are built, so lines logged earlier or while the services and engine
    // start do not count towards a test's expectations.
    OsServicesTest() { engine::TakeLogLines(); }

    // Stores a plain pointer without taking ownership. Tests pass a local object, so no OS call
    // may follow once that object is gone.
    void SetBackend(engine::OsBackend* backend) { services_.os().backend = backend; }

    engine::Services services_;
    // Must stay below services_: members are built in the order they are declared and destroyed in
    // reverse, so the links exist before the engine takes them and outlast it.
    engine::Engine engine_{services_.links()};
};

// ---------------------------------------------------------------------------
// The link table

struct LinkCase {
    std::string url;
    // The answer expected from both IsAllowedUrl and OpenURL.
    bool allowed;
    std::string warning;  // the refusal line after kRefused, when refused
};

// GoogleTest calls this to name a failing case. It has to live in the namespace of LinkCase to be
// found, and it escapes the link because some cases contain control characters.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << '"' << engine::LogSafe(c.url) << '"'; }

// Every case gets a fixture of its own, so the record and the log start empty each time.
class Links : public OsServicesTest, public ::testing::WithParamInterface<LinkCase> {};

// Checks that the four visible effects agree. An allowed link gives true twice, no log line and
// one record; a refused link gives false twice, one warning and no record.
TEST_P(Links, OnlyWebAndStoreLinksOpen) {
    const LinkCase& c = GetParam();
    EXPECT_EQ(OsServices::IsAllowedUrl(c.url), c.allowed);
    // No backend is set here, so an allowed link goes into the headless record, from where it is
    // taken below.
    EXPECT_EQ(OsServices::OpenURL(c.url), c.allowed);
    const std::vector<std::string> lines = OsLines();
    if (c.allowed) {
        EXPECT_THAT(lines, IsEmpty());
        EXPECT_THAT(OsServices::TakeOpenedUrls(), ElementsAre(c.url));
    } else {
        // ASSERT rather than EXPECT: with no line logged, lines[0] below would read past the end
        // of the vector.
        ASSERT_EQ(lines.size(), 1u) << "exactly one warning per refused link";
        // Compares the whole line, so it also proves that the rest of the link is left out:
        // javascript:alert(1) is logged as "javascript'" and nothing more.
        EXPECT_EQ(lines[0], kRefused + c.warning);
        EXPECT_THAT(OsServices::TakeOpenedUrls(), IsEmpty());
    }
}

// A scheme that is not accepted ends its warning right after the quote, while an accepted scheme
// with a bad remainder adds the reason in brackets. "maker.example/privacy_policy.php" has no
// colon, hence an empty scheme; " https" keeps its leading space. The scheme of 500 letters is cut
// to 32 plus "...". Test names use the index because links contain characters that a test name may
// not have, so a case inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Schemes, Links,
    ::testing::Values(
        LinkCase{"https://maker.example/privacy_policy.php", true, ""}, LinkCase{"HTTP://MAKER.EXAMPLE", true, ""},
        LinkCase{"HtTpS://maker.example/a?b=c#d", true, ""}, LinkCase{"market://details?id=com.zestrun.game", true, ""},
        LinkCase{"MARKET://details?id=com.zestrun.game", true, ""}, LinkCase{"https://maker.example:8443/x", true, ""},
        LinkCase{"https://[::1]:8080/", true, ""}, LinkCase{"javascript:alert(1)", false, "javascript'"},
        LinkCase{"file:///etc/passwd", false, "file'"},
        LinkCase{"intent://scan/#Intent;scheme=zxing;end", false, "intent'"},
        LinkCase{"data:text/html,<script>alert(1)</script>", false, "data'"},
        LinkCase{"httpsx://maker.example", false, "httpsx'"}, LinkCase{"", false, "' (the link has no scheme)"},
        LinkCase{"maker.example/privacy_policy.php", false, "' (the link has no scheme)"},
        LinkCase{" https://maker.example", false, " https'"},
        LinkCase{"https:/x", false, "https' (an http(s) link needs '://' and a host)"},
        LinkCase{"https:maker.example", false, "https' (an http(s) link needs '://' and a host)"},
        LinkCase{"https://", false, "https' (an http(s) link needs '://' and a host)"},
        LinkCase{"https:///path", false, "https' (an http(s) link needs '://' and a host)"},
        LinkCase{"https://maker.example/with space", false,
                 "https' (the link contains a space or a control character)"},
        LinkCase{"https://maker.example/\nOS: forged line", false,
                 "https' (the link contains a space or a control character)"},
        LinkCase{"http://maker.example/\x7f", false, "http' (the link contains a space or a control character)"},
        LinkCase{"market:", false, "market' (nothing follows 'market:')"},
        LinkCase{"https://store.example@evil.example/", false, "https' (a user name before the host is not allowed)"},
        LinkCase{"https://maker.example:80a/", false, "https' (the port is not a number)"},
        LinkCase{"https://mak\\er.example/", false, "https' (the host is not a valid name)"},
        // A hostile scheme is cut and escaped: the warning stays one short line.
        LinkCase{"java\nscript:alert(1)", false, "java\\nscript'"},
        LinkCase{std::string(500, 'a') + ":x", false, std::string(32, 'a') + "...'"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A scheme is the text before the first colon and must start with a letter. "no scheme" lacks the
// colon, "1http" starts with a digit and ":x" has nothing in front, so these three give an empty
// string.
TEST(LinkSchemes, SchemeOfIsLowerCasedAndEmptyWhenMalformed) {
    EXPECT_EQ(OsServices::SchemeOf("HTTPS://x"), "https");
    EXPECT_EQ(OsServices::SchemeOf("Market:x"), "market");
    EXPECT_EQ(OsServices::SchemeOf("no scheme"), "");
    EXPECT_EQ(OsServices::SchemeOf("1http://x"), "");
    EXPECT_EQ(OsServices::SchemeOf(":x"), "");
}

// ---------------------------------------------------------------------------
// Records and the backend

TEST_F(OsServicesTest, HeadlessRecordsLinksUntilTaken) {
    EXPECT_TRUE(OsServices::OpenURL("https://a.example"));
    EXPECT_TRUE(OsServices::OpenURL("market://details?id=x"));
    // The record keeps the order of the calls.
    EXPECT_THAT(OsServices::TakeOpenedUrls(), ElementsAre("https://a.example", "market://details?id=x"));
    // Taking hands the links over and clears the record, so a second take finds nothing.
    EXPECT_THAT(OsServices::TakeOpenedUrls(), IsEmpty());
}

// Opens three links more than the record holds. Numbers 0, 1 and 2 are pushed out, so the oldest
// one left ends in 3 and the size is exactly the limit.
TEST_F(OsServicesTest, HeadlessKeepsOnlyTheNewestLinks) {
    for (std::size_t i = 0; i < OsServices::kRecordLimit + 3; ++i)
        OsServices::OpenURL("https://a.example/" + std::to_string(i));
    const std::vector<std::string> urls = OsServices::TakeOpenedUrls();
    ASSERT_EQ(urls.size(), OsServices::kRecordLimit);
    EXPECT_EQ(urls.front(), "https://a.example/3");
}

// The scheme check comes before the backend: the javascript link is refused without reaching it,
// and backend.opened holds just the first link.
TEST_F(OsServicesTest, ABackendGetsAllowedLinksOnly) {
    RecordingBackend backend;
    SetBackend(&backend);
    EXPECT_TRUE(OsServices::OpenURL("https://a.example"));
    EXPECT_FALSE(OsServices::OpenURL("javascript:alert(1)"));
    EXPECT_THAT(backend.opened, ElementsAre("https://a.example"));
    EXPECT_THAT(OsServices::TakeOpenedUrls(), IsEmpty()) << "the backend opened it; nothing to record";
}

TEST_F(OsServicesTest, ShareAndQuitAreRecordedAndPassedOn) {
    // Null means that nothing has been shared yet in this run; callers have to test for it before
    // reading the request.
    EXPECT_EQ(OsServices::lastShare(), nullptr);
    EXPECT_FALSE(OsServices::quitRequested());

    const ShareRequest first{"Download Zestrun ,  It's Awesome.\nPlay With Colors, https://s.example", "", "text/plain",
                             "Select sharing app"};
    // There is no backend yet, so this shows that the record alone keeps the request, its text,
    // type and title included.
    OsServices::Share(first);
    ASSERT_NE(OsServices::lastShare(), nullptr);
    EXPECT_EQ(OsServices::lastShare()->text, first.text);
    EXPECT_EQ(OsServices::lastShare()->mimeType, "text/plain");
    EXPECT_EQ(OsServices::lastShare()->chooserTitle, "Select sharing app");

    RecordingBackend backend;
    SetBackend(&backend);
    // Unlike a link, which is not recorded once a backend opens it, a share is both kept as the
    // last request and passed on.
    OsServices::Share({"second", "", "text/plain", "t"});
    OsServices::Quit();
    EXPECT_EQ(OsServices::lastShare()->text, "second") << "the last request is the one kept";
    EXPECT_TRUE(OsServices::quitRequested());
    EXPECT_THAT(backend.shared, ElementsAre("second"));
    EXPECT_EQ(backend.quits, 1);

    {
        engine::Services next;  // a restart: a new run starts with nothing recorded
        // While this second engine lives, the static calls reach its services instead of the
        // fixture's. When the block ends they reach the first run again, which the last check
        // confirms.
        engine::Engine run(next.links());
        EXPECT_EQ(OsServices::lastShare(), nullptr);
        EXPECT_FALSE(OsServices::quitRequested());
    }
    EXPECT_TRUE(OsServices::quitRequested()) << "the first run's records are its own";
}

// Without services (no engine, or a bare one) links that pass the check count as opened and nothing is kept.
TEST(OsServicesWithoutState, LinksAreCheckedAndNothingIsKept) {
    // Built without links, so the static calls find an engine but no OS state to write to.
    engine::Engine bare;
    EXPECT_TRUE(OsServices::OpenURL("https://a.example"));
    // The check needs no state, so a refused link is still refused here.
    EXPECT_FALSE(OsServices::OpenURL("javascript:alert(1)"));
    EXPECT_THAT(OsServices::TakeOpenedUrls(), IsEmpty());
    OsServices::Share({"text", "", "text/plain", "t"});
    OsServices::Quit();
    // Still null right after Share, because there was nowhere to keep the request.
    EXPECT_EQ(OsServices::lastShare(), nullptr);
    EXPECT_FALSE(OsServices::quitRequested());
    // True says that the name is well formed, not that it was stored: reading it back gives an
    // empty string.
    EXPECT_TRUE(OsServices::SetApplicationId("com.zestrun.game"));
    EXPECT_EQ(OsServices::applicationIdentifier(), "");
}

// ---------------------------------------------------------------------------
// The application identifier goes into store links

TEST_F(OsServicesTest, ApplicationIdMustBeAPackageName) {
    ASSERT_TRUE(OsServices::SetApplicationId("com.zestrun.game"));
    // One part is enough, and digits, underscores and hyphens may stand inside a part. Each
    // accepted name replaces the one before.
    for (const char* good : {"com.maker.zest_run2", "a", "com.my-maker.game"}) {
        EXPECT_TRUE(OsServices::SetApplicationId(good)) << good;
        EXPECT_EQ(OsServices::applicationIdentifier(), good);
    }
    // The loop above left "com.my-maker.game" in place. The refusals below are compared with this
    // name, so it has to be set again.
    ASSERT_TRUE(OsServices::SetApplicationId("com.zestrun.game"));
    // Clears what the accepted names may have logged, so that the count in the first round starts
    // from zero.
    engine::TakeLogLines();
    // Empty parts are refused at the start, middle and end, as is a part that begins with a digit
    // or underscore. The "&" case would otherwise add a parameter of its own to a store link.
    for (const char* bad : {"", "com..game", ".com.game", "com.game.", "1com.game", "com._game",
                            "com.game&referrer=evil", "com game", "com/game", "com.game\n"}) {
        EXPECT_FALSE(OsServices::SetApplicationId(bad)) << bad;
        EXPECT_EQ(OsServices::applicationIdentifier(), "com.zestrun.game") << "the previous one is kept";
        const std::vector<std::string> lines = OsLines();
        ASSERT_EQ(lines.size(), 1u) << bad;
        EXPECT_THAT(lines[0], HasSubstr("keeping 'com.zestrun.game'"));
    }
}

// ---------------------------------------------------------------------------
// Log-safe text

TEST(LogSafe, EscapesControlsAndCutsOnCharacterBoundaries) {
    // Line feed, carriage return and tab get their short escapes; other control bytes become \x
    // and two hex digits, so the single byte 0x7f turns into four visible characters.
    EXPECT_EQ(engine::LogSafe("a\nb\r\tc\x01\x7f"), "a\\nb\\r\\tc\\x01\\x7f");
    // The limit counts bytes of the text; the three dots come on top of it.
    EXPECT_EQ(engine::LogSafe("abcdef", 3), "abc...");
    // A text exactly as long as the limit is not cut and gets no dots.
    EXPECT_EQ(engine::LogSafe("abc", 3), "abc");
    // "é" is two bytes; a cut between them would leave half a character.
    EXPECT_EQ(engine::LogSafe("a\xC3\xA9z", 2), "a...");
    // Three bytes hold the "a" and both bytes of "é", so the character survives and just the "z"
    // is dropped.
    EXPECT_EQ(engine::LogSafe("a\xC3\xA9z", 3), "a\xC3\xA9...");
}

// ---------------------------------------------------------------------------
// The desktop backend

class DesktopOsTest : public OsServicesTest {
protected:
    // The members are initialised before this body runs, so dir already names the fresh folder.
    DesktopOsTest() { record = dir / "opened.txt"; }

    // An opener that writes its argument count, each argument and whatever
    // it reads on standard input to `record`, says something on standard
    // output, and ends with `exitCode`.
    fs::path MakeOpener(int exitCode = 0) {
        // The exit code is part of the name, so openers with different codes can exist side by
        // side in one folder.
        const fs::path script = dir / ("opener" + std::to_string(exitCode) + ".sh");
        std::ofstream out(script);
        // For a link U and an empty standard input the script appends "argc=1", "arg=U" and
        // "stdin=", each on its own line. It uses >>, so several openings add up in one file, and
        // cat reads until the input ends.
        out << "#!/bin/sh\n"
            << "{ printf 'argc=%s\\n' \"$#\"; for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done;"
            << " printf 'stdin=%s\\n' \"$(cat)\"; } >> '" << record.string() << "'\n"
            << "echo ON-STDOUT\n"
            << "exit " << exitCode << "\n";
        // Closing writes out the buffered text. Linux also refuses to run a file that is still
        // open for writing, so this has to come before the script is started.
        out.close();
        // A newly written file is not executable, and the opener is started as a program.
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    // Gives an empty string when no opener ran, which the tests for refused links use as their
    // proof.
    std::string Recorded() const { return testing_support::ReadFile(record); }

    testing_support::TempDir temp_{"zestrun-os"};
    // Declared after temp_, because it copies the path of a folder that must already exist.
    fs::path dir = temp_.path();
    fs::path record;
};

// While a link opens, the game's standard input holds console commands and
// its standard output carries console answers; the opener must touch neither.
class ConsoleStreams {
public:
    // Replaces descriptors 0 and 1 of the whole process, not just the C++ streams, because a child
    // process inherits descriptors. An opener that kept them would record "stdin=frames 10" and
    // write ON-STDOUT into the captured file.
    explicit ConsoleStreams(const fs::path& capturedStdout) {
        int fds[2] = {-1, -1};
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        const std::string pending = "frames 10\n";
        // Ten bytes fit into the pipe's buffer, so the write finishes although nobody reads yet.
        if (write(fds[1], pending.data(), pending.size()) != static_cast<ssize_t>(pending.size()))
            throw std::runtime_error("write failed");
        // With the writing end closed, a reader gets the pending command and then the end of input
        // instead of waiting forever.
        close(fds[1]);
        // Copies of the real streams, taken before the dup2 calls below replace them; the
        // destructor needs them to put things back.
        savedIn_ = dup(STDIN_FILENO);
        savedOut_ = dup(STDOUT_FILENO);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        const int out = open(capturedStdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        close(out);
    }
    ~ConsoleStreams() {
        // Has to come first: text still buffered belongs in the captured file and would otherwise
        // reach the real output once descriptor 1 is restored.
        fflush(stdout);
        dup2(savedIn_, STDIN_FILENO);
        dup2(savedOut_, STDOUT_FILENO);
        close(savedIn_);
        close(savedOut_);
    }
    // A copy would restore and close the same two saved descriptors a second time.
    ConsoleStreams(const ConsoleStreams&) = delete;
    ConsoleStreams& operator=(const ConsoleStreams&) = delete;

private:
    int savedIn_ = -1;
    int savedOut_ = -1;
};

// The link reaches the opener as one argument, byte for byte: no shell ever
// sees it, so its $( ), backquotes, quotes and ; do nothing.
TEST_F(DesktopOsTest, TheLinkIsOneArgumentAndNoShellRunsIt) {
    DesktopOs os;
    os.setOpener(MakeOpener().string());
    const fs::path marker = dir / "pwned";
    // A shell that expanded this link would create the marker file. ${IFS} stands for the blank
    // between command and argument, since a link with a real space is refused.
    const std::string url = "https://maker.example/?q=$(touch${IFS}" + marker.string() + ");x=`id`&y='z'|w\"";
    // If the check refused this link, the opener would not start and the missing marker would
    // prove nothing.
    ASSERT_TRUE(OsServices::IsAllowedUrl(url));
    {
        ConsoleStreams streams(dir / "stdout.txt");
        os.OpenUrl(url);
        // Waits for the script to end, so that the record is complete before it is read.
        os.WaitForOpeners();
    }
    // The empty stdin line shows that the pending "frames 10" was not handed to the opener.
    EXPECT_EQ(Recorded(), "argc=1\narg=" + url + "\nstdin=\n");
    EXPECT_FALSE(fs::exists(marker));
    const std::string out = testing_support::ReadFile(dir / "stdout.txt");
    EXPECT_THAT(out, Not(HasSubstr("ON-STDOUT"))) << "the opener's output must not mix with console answers";
}

TEST_F(DesktopOsTest, StoreAppLinksOpenTheStoreWebPage) {
    DesktopOs os;
    os.setOpener(MakeOpener().string());
    ASSERT_TRUE(os.setStoreWebBase("https://store.example/"));
    EXPECT_EQ(os.storeWebBase(), "https://store.example") << "the trailing '/' is dropped";
    SetBackend(&os);
    // Goes through both stages: OpenURL accepts the market scheme, then the backend turns the link
    // into a web address before starting the opener.
    EXPECT_TRUE(OsServices::OpenURL("market://details?id=com.zestrun.game"));
    os.WaitForOpeners();  // one at a time, so the record keeps their order
    EXPECT_TRUE(OsServices::OpenURL("https://maker.example/privacy_policy.php"));
    os.WaitForOpeners();
    // The market link becomes the base plus "/store/apps/details?id=" and the identifier; the
    // https link arrives unchanged.
    EXPECT_EQ(Recorded(),
              "argc=1\narg=https://store.example/store/apps/details?id=com.zestrun.game\nstdin=\n"
              "argc=1\narg=https://maker.example/privacy_policy.php\nstdin=\n");
}

TEST_F(DesktopOsTest, MarketLinksThatCannotOpenHereAreLoggedNotOpened) {
    DesktopOs os;
    os.setOpener(MakeOpener().string());
    // No store web address is set yet, so there is nothing to translate the link to.
    EXPECT_EQ(os.DesktopLinkFor("market://details?id=com.zestrun.game"), std::nullopt);
    // Also takes this line out of the log, so the loop below sees just its own warnings.
    EXPECT_THAT(OsLines(), ElementsAre(HasSubstr("market links cannot open on the desktop")));

    ASSERT_TRUE(os.setStoreWebBase("https://store.example"));
    EXPECT_EQ(os.DesktopLinkFor("MARKET://details?id=com.zestrun.game"),
              "https://store.example/store/apps/details?id=com.zestrun.game");
    // Each differs from the accepted form in one way: another page than details, an empty
    // identifier, and no "//" after the scheme.
    for (const char* other : {"market://search?q=zestrun", "market://details?id=", "market:details?id=x"}) {
        EXPECT_EQ(os.DesktopLinkFor(other), std::nullopt) << other;
        EXPECT_THAT(OsLines(), ElementsAre(HasSubstr("only market://details?id=... links"))) << other;
    }
    // The same refusal through the call that would start a program; the empty record shows that it
    // did not.
    os.OpenUrl("market://search?q=zestrun");
    os.WaitForOpeners();
    EXPECT_EQ(Recorded(), "");
}

TEST_F(DesktopOsTest, TheStoreWebBaseMustBeAPlainWebAddress) {
    DesktopOs os;
    // The path and "?id=" are appended to this address. After a "?" or "#" they would land in the
    // query or fragment, so such a base is refused, like other schemes and spaces.
    for (const char* bad : {"", "javascript:alert(1)", "ftp://store.example", "https://store.example/?a=1",
                            "https://store.example/#x", "https://store example", "market://details"}) {
        EXPECT_FALSE(os.setStoreWebBase(bad)) << bad;
        EXPECT_EQ(os.storeWebBase(), "") << bad;
        EXPECT_THAT(OsLines(), ElementsAre(StartsWith("OS: WARNING: the store web address"))) << bad;
    }
    // Plain http and a path after the host are both accepted.
    EXPECT_TRUE(os.setStoreWebBase("http://store.example/shop"));
}

TEST_F(DesktopOsTest, AnOpenerThatIsMissingOrFailsIsLogged) {
    DesktopOs os;
    os.setOpener((dir / "no-such-opener").string());
    SetBackend(&os);
    // A program that cannot be started is noticed during the call itself, so OpenURL can still
    // answer false.
    EXPECT_FALSE(OsServices::OpenURL("https://maker.example")) << "a link nothing could open is not reported as opened";
    EXPECT_THAT(OsLines(), ElementsAre(AllOf(StartsWith("OS: WARNING: cannot start"), HasSubstr("No such file"))));

    // This opener does start, so its failure is known only after it ends: first the "opening"
    // line, then, once waited for, the line with status 3.
    os.setOpener(MakeOpener(3).string());
    os.OpenUrl("https://maker.example");
    os.WaitForOpeners();
    const std::vector<std::string> lines = OsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], StartsWith("OS: opening https://maker.example"));
    EXPECT_THAT(lines[1], HasSubstr("ended with status 3"));
}

// Calls the backend without OpenURL in between. It applies the link check itself, logs the same
// refusal and starts nothing.
TEST_F(DesktopOsTest, DirectCallsAreCheckedToo) {
    DesktopOs os;
    os.setOpener(MakeOpener().string());
    os.OpenUrl("file:///etc/passwd");
    os.WaitForOpeners();
    EXPECT_EQ(Recorded(), "");
    EXPECT_THAT(OsLines(), ElementsAre(StartsWith(kRefused)));
}

TEST_F(DesktopOsTest, ShareWaitsForTheChooserAndQuitIsRecorded) {
    DesktopOs os;
    EXPECT_EQ(os.pendingShare(), nullptr);
    os.Share({"Download Zestrun ,  It's Awesome.\nPlay With Colors, https://s.example", "", "text/plain",
              "Select sharing app"});
    // Stops the test here if the request is missing, because the next line reads through the
    // pointer.
    ASSERT_NE(os.pendingShare(), nullptr);
    EXPECT_EQ(os.pendingShare()->chooserTitle, "Select sharing app");
    const std::vector<std::string> lines = OsLines();
    ASSERT_EQ(lines.size(), 1u) << "a line break in the text must not split the log line";
    // The logged text contains a backslash and an "n" where the request has a real line break.
    EXPECT_THAT(lines[0], HasSubstr("It's Awesome.\\nPlay With Colors"));
    // The request stays pending until this call; Share alone does not complete it.
    os.ClearPendingShare();
    EXPECT_EQ(os.pendingShare(), nullptr);

    EXPECT_FALSE(os.quitRequested());
    // Asking to quit just sets a flag that the owner of the backend can read; the process goes on.
    os.Quit();
    EXPECT_TRUE(os.quitRequested());
}

}  // namespace
