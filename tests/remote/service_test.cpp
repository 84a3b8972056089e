// The remote-configuration service, the web GET and the picture download on
// their own, against a real HTTP server on loopback: what counts as a
// failure, the typed reads, the cache, and the one fetch a run.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/log.h"
#include "engine/net/http_get.h"
#include "engine/net/picture_download.h"
#include "engine/net/remote_config.h"
#include "remote/pictures.h"
#include "remote/test_server.h"
#include "support/quiet_log.h"
#include "support/run_process.h"

namespace zestrun::remote_test {
namespace {

using engine::ConfigOrigin;
using engine::ConfigRequestStatus;
using Json = nlohmann::json;

// Both polling helpers give up after this time instead of hanging, so a stuck transfer ends in a
// failed check. It lies well above the timeouts of the cases that are meant to time out, 0.3 s in
// each.
constexpr double kPatience = 10.0;  // wall-clock seconds a fetch over loopback may take at most

// Gives each test its own server and its own temporary folder. Services made from Options() within
// one test share a cache file in that folder, which lets a second one find what the first stored,
// while nothing carries over between tests. The services are locals of the test bodies and so are
// destroyed before the server and the folder they use.
class ServiceTest : public ::testing::Test {
protected:
    engine::RemoteConfigOptions Options(const std::string& path, double timeout = 2.0) {
        engine::RemoteConfigOptions o;
        o.address = server_.Url(path);
        o.timeoutSeconds = timeout;
        o.cacheFile = engine::RemoteConfigCacheFile(dir_.path());
        return o;
    }

    // Fetches once and delivers the completion as the game's frame does; the handler's responses.
    std::vector<engine::ConfigResponse> FetchAndWait(engine::RemoteConfig& service) {
        std::vector<engine::ConfigResponse> seen;
        // The handler keeps a reference to the local vector, so the completion has to be delivered
        // inside this function and not after it has returned.
        service.AddFetchCompleted([&seen](const engine::ConfigResponse& r) { seen.push_back(r); });
        EXPECT_TRUE(service.FetchConfigs());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
        // The status stays Pending until DeliverCompleted passes the result on, so the loop has to
        // deliver as well as wait; sleeping alone would run into the deadline. If time runs out,
        // the vector comes back empty, and the callers' checks on its size or on the status fail.
        while (service.status() == ConfigRequestStatus::Pending && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            service.DeliverCompleted();
        }
        return seen;
    }

    TestServer server_;
    testing_support::TempDir dir_;
    testing_support::QuietLog quiet_;
};

TEST_F(ServiceTest, ASuccessfulFetchReportsRemoteValuesAndCachesThem) {
    const std::string body = R"({"Minimum_Version": 3, "Update_Need_Msg": "Please update", "Show_News": true})";
    server_.Serve("/config.json", Body(body));
    engine::RemoteConfig service(Options("/config.json"));
    EXPECT_EQ(service.status(), ConfigRequestStatus::None);

    const auto seen = FetchAndWait(service);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].status, ConfigRequestStatus::Success);
    EXPECT_EQ(seen[0].requestOrigin, ConfigOrigin::Remote);
    EXPECT_EQ(service.appConfig().GetInt("Minimum_Version", 0), 3);
    EXPECT_EQ(service.appConfig().GetString("Update_Need_Msg", ""), "Please update");
    EXPECT_TRUE(service.appConfig().GetBool("Show_News", false));

    // Both sides are parsed before they are compared, so spacing and the order of keys in the file
    // make no difference.
    std::ifstream cached(engine::RemoteConfigCacheFile(dir_.path()));
    EXPECT_EQ(Json::parse(cached), Json::parse(body)) << "the document as it came";
}

// Sends each bad answer to a fresh service and expects one response with status Failed, a reason
// that contains the given text, and an empty configuration.
TEST_F(ServiceTest, EveryKindOfBadAnswerIsAFailedFetch) {
    struct Case {
        const char* what;
        Route route;
        double timeout;
        const char* error;  // part of the reason
    };
    // Each row is built to fail for its own reason. The huge body ends in a valid "{}" and could
    // be refused for nothing but its size. 1e999 is well-formed JSON but beyond a double, whose
    // largest value is about 1.8e308. In the NUL row the document takes 19 characters, so the NUL
    // stands at column 20; it is added as a character because a plain literal would end there.
    const Case cases[] = {
        {"a 500", Body("{}", 500), 2.0, "HTTP 500"},
        {"a 404", Body("{}", 404), 2.0, "HTTP 404"},
        {"a web page", Body("<html>oops</html>", 200, "text/html"), 2.0, "not valid JSON"},
        {"a truncated document", Body(R"({"Minimum_Version": 3)"), 2.0, "not valid JSON"},
        {"a JSON array", Body("[1, 2]"), 2.0, "not a JSON object"},
        {"a bare number", Body("42"), 2.0, "not a JSON object"},
        {"a huge body", Body(std::string(engine::RemoteConfigOptions::kDefaultMaxBytes + 1, ' ') + "{}"), 2.0,
         "larger than"},
        {"a slow server", Late("{}", 3.0), 0.3, "within 0.3 s"},
        {"a redirect to ftp", Redirect(302, "ftp://127.0.0.1/config.json"), 2.0, "not http or https"},
        {"a redirect to a file", Redirect(302, "file:///etc/passwd"), 2.0, "not http or https"},
        {"an informational answer as the last", Body("{}", 199), 2.0, "the server answered HTTP 199"},
        {"a document nested past any real one",
         Body("{\"Show_News\":" + std::string(30000, '[') + std::string(30000, ']') + "}"), 2.0,
         "nested deeper than 64 levels"},
        {"a number past a double", Body(R"({"Minimum_Version": 1e999})"), 2.0, "number overflow"},
        {"a NUL, behind which anything used to pass", Body(std::string(R"({"Show_News": true})") + '\0' + "<html>"),
         2.0, "a NUL byte at line 1, column 20"},
        {"content after the document", Body(R"({"Show_News": true} {"Show_News": false})"), 2.0, "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Serve("/bad.json", c.route);
        engine::RemoteConfigOptions options = Options("/bad.json", c.timeout);
        // Without a cache file there is nothing to fall back on, so the origin must be Default and
        // the document empty. The service is made anew for each row because one service fetches
        // once.
        options.cacheFile.clear();
        engine::RemoteConfig service(options);
        const auto seen = FetchAndWait(service);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].status, ConfigRequestStatus::Failed);
        EXPECT_EQ(seen[0].requestOrigin, ConfigOrigin::Default);
        EXPECT_NE(service.lastError().find(c.error), std::string::npos) << service.lastError();
        EXPECT_TRUE(service.appConfig().json().empty());
    }
}

// The service's document is not ours to refuse for a key given twice: the last value is used, as before,
// and a warning line says so.
TEST_F(ServiceTest, AKeyGivenTwiceIsAWarningAndTheLastValueIsUsed) {
    server_.Serve("/config.json", Body(R"({"Minimum_Version": 3, "Minimum_Version": 5})"));
    engine::RemoteConfig service(Options("/config.json"));
    const auto seen = FetchAndWait(service);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].status, ConfigRequestStatus::Success);
    EXPECT_EQ(service.appConfig().GetInt("Minimum_Version", 0), 5);
    int warnings = 0;
    // Taking the lines also empties the log. The text must occur exactly once, so neither silence
    // nor a warning for each of the two values would pass.
    for (const std::string& line : engine::TakeLogLines())
        warnings +=
            line.find("WARNING: the answer gives the key \"Minimum_Version\" more than once") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(ServiceTest, ARedirectWithinTheWebIsFollowed) {
    // The target is a full http address on the same server. This is the counterpart of the ftp and
    // file redirects in the table of bad answers, which are refused.
    server_.Serve("/moved.json", Redirect(301, server_.Url("/config.json")));
    server_.Serve("/config.json", Body(R"({"Letest_Version": 9})"));
    engine::RemoteConfig service(Options("/moved.json"));
    FetchAndWait(service);
    EXPECT_EQ(service.status(), ConfigRequestStatus::Success);
    EXPECT_EQ(service.appConfig().GetInt("Letest_Version", 0), 9);
}

TEST_F(ServiceTest, AFailedFetchKeepsTheCachedValuesButSaysFailed) {
    server_.Serve("/config.json", Body(R"({"Minimum_Version": 7})"));
    {
        // The first service is there to fill the cache and is gone after this block. The second
        // shares just the file with it, so the 7 it reports below must have come from disk.
        engine::RemoteConfig first(Options("/config.json"));
        FetchAndWait(first);
        ASSERT_EQ(first.status(), ConfigRequestStatus::Success);
    }
    server_.Serve("/config.json", Body("{}", 503));
    engine::RemoteConfig second(Options("/config.json"));
    const auto seen = FetchAndWait(second);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].status, ConfigRequestStatus::Failed);
    EXPECT_EQ(seen[0].requestOrigin, ConfigOrigin::Cached);
    EXPECT_EQ(second.appConfig().GetInt("Minimum_Version", 0), 7);
    // The 503 came with the body "{}", a valid document, so this would also catch a service that
    // stored the body without looking at the status.
    EXPECT_EQ(Json::parse(std::ifstream(engine::RemoteConfigCacheFile(dir_.path()))),
              Json::parse(R"({"Minimum_Version": 7})"))
        << "a failure leaves the cache alone";
}

TEST_F(ServiceTest, AnUnreadableCacheIsIgnored) {
    const struct {
        const char* what;
        std::string cache;  // empty: a folder in its place
        const char* reason;
    } cases[] = {
        {"not JSON", "{ not json", "not valid JSON"},
        {"nested 30000 deep, as a fetch once cached it",
         "{\"Show_News\":" + std::string(30000, '[') + std::string(30000, ']') + "}", "nested deeper than 64 levels"},
        {"a folder", "", "is a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path cache = engine::RemoteConfigCacheFile(dir_.path());
        // The row before may have left a file or a folder at this path, and remove_all clears
        // either one.
        std::filesystem::remove_all(cache);
        if (c.cache.empty())
            std::filesystem::create_directory(cache);
        else
            std::ofstream(cache) << c.cache;
        // The fetch is made to fail so that the cache would be the one source of values. Default
        // as the origin then shows that the broken cache was not used.
        server_.Serve("/config.json", Body("{}", 500));
        engine::RemoteConfig service(Options("/config.json"));
        const auto seen = FetchAndWait(service);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].requestOrigin, ConfigOrigin::Default);
        const auto log = engine::TakeLogLines();
        // Both texts must stand in the same line, so the log says that the cache is ignored
        // together with the reason for it.
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
            return l.find("cached configuration is ignored") != std::string::npos &&
                   l.find(c.reason) != std::string::npos;
        }));
    }
}

TEST_F(ServiceTest, TheServiceFetchesOnceAndDeliversDuringAFrame) {
    server_.Serve("/config.json", Body("{}"));
    engine::RemoteConfig service(Options("/config.json"));
    FetchAndWait(service);
    // The first fetch is already over at this point, so the refusal holds for the life of the
    // service and not just while a request is running.
    EXPECT_FALSE(service.FetchConfigs()) << "a second request is refused";
    // Gives a second request, had one been started after all, time to reach the server before the
    // hits are counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    service.DeliverCompleted();
    EXPECT_EQ(server_.Hits("/config.json"), 1);

    // Without an address nothing is fetched, and the failure still waits for the next frame.
    engine::RemoteConfigOptions none;
    engine::RemoteConfig offline(none);
    int calls = 0;
    offline.AddFetchCompleted([&calls](const engine::ConfigResponse&) { ++calls; });
    // The request is accepted even though it cannot succeed, and it stays Pending until the next
    // delivery. Handlers are therefore not called from within FetchConfigs, with or without an
    // address.
    ASSERT_TRUE(offline.FetchConfigs());
    EXPECT_EQ(offline.status(), ConfigRequestStatus::Pending);
    EXPECT_EQ(calls, 0);
    offline.DeliverCompleted();
    EXPECT_EQ(offline.status(), ConfigRequestStatus::Failed);
    EXPECT_EQ(calls, 1);
}

TEST_F(ServiceTest, DestroyingTheServiceGivesUpAFetchAtOnce) {
    // The server would answer after 30 s and the timeout is 60 s: only giving up ends it sooner.
    server_.Serve("/config.json", Late("{}", 30.0));
    const auto started = std::chrono::steady_clock::now();
    {
        engine::RemoteConfig service(Options("/config.json", 60.0));
        ASSERT_TRUE(service.FetchConfigs());
        // Lets the fetch get under way, so the end of the block destroys a service with a request
        // in progress.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The limit of 20 s lies below the server's 30 s and the timeout's 60 s, so neither of those
    // can be what ended the wait, and it leaves a slow machine plenty of room.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 20.0)
        << "the game's close waited for the server";
}

TEST(RuntimeConfigTest, TypedReadsFallBackOnAbsentOrOtherTypedValues) {
    testing_support::QuietLog quiet;
    // The values sit at the edges of the types: 5.0 is whole but stored as a fraction, "5" is a
    // number in quotes, and 4294967296 is 2 to the power of 32, which does not fit a 32-bit int
    // and would become 0 if it were simply cut down.
    const engine::RuntimeConfig config(Json::parse(R"({
        "int": 5, "negative": -3, "float": 5.0, "text": "5", "yes": true, "null": null,
        "huge": 4294967296, "list": [1], "object": {"a": 1}, "empty": ""
    })"),
                                       ConfigOrigin::Remote);
    struct IntCase {
        const char* key;
        int expected;
    };
    // The fallback 42 occurs nowhere in the document, so getting it back proves that the value was
    // refused and not converted. The first entry names IntCase because the loop could not deduce a
    // type from bare braces.
    for (const IntCase& c : {IntCase{"int", 5},
                             {"negative", -3},
                             {"float", 42},
                             {"text", 42},
                             {"yes", 42},
                             {"null", 42},
                             {"huge", 42},
                             {"list", 42},
                             {"absent", 42}})
        EXPECT_EQ(config.GetInt(c.key, 42), c.expected) << c.key;
    EXPECT_EQ(config.GetString("text", "d"), "5");
    EXPECT_EQ(config.GetString("empty", "d"), "") << "an empty text is a text";
    EXPECT_EQ(config.GetString("int", "d"), "d");
    EXPECT_EQ(config.GetString("absent", "d"), "d");
    EXPECT_TRUE(config.GetBool("yes", false));
    EXPECT_FALSE(config.GetBool("int", false));
    // The fallback is true here, where the line above uses false, so the two together show that
    // the default is returned and not a fixed answer.
    EXPECT_TRUE(config.GetBool("text", true));
    // Drops the lines left by the reads above, so the one line expected below belongs to this
    // single GetInt.
    engine::TakeLogLines();
    config.GetInt("text", 0);
    const auto log = engine::TakeLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\"text\" is a text, not an integer"), std::string::npos) << log[0];
}

TEST_F(ServiceTest, HttpGetRefusesAddressesThatAreNotWebLinks) {
    // The last two have no wrong scheme to object to: one is empty, and the other says http but
    // names no host. They must be refused with the same reason as the rest, not with a failed
    // connection.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "", "http://"}) {
        const engine::HttpGetResult got = engine::HttpGet({url, 1.0, 1024, nullptr, ""});
        EXPECT_FALSE(got.ok) << url;
        EXPECT_NE(got.error.find("not an http or https link"), std::string::npos) << url << ": " << got.error;
    }
}

// ---------------------------------------------------------------------------
// The picture download

engine::PictureRequest Request(std::size_t maxBytes = engine::PictureRequest::kDefaultMaxBytes,
                               int maxSide = engine::PictureRequest::kDefaultMaxSide, double timeout = 10.0) {
    // The address is left out, because it depends on the server of the running test; whoever uses
    // the request fills it in.
    engine::PictureRequest r;
    r.maxBytes = maxBytes;
    r.maxSide = maxSide;
    r.timeoutSeconds = timeout;
    return r;
}

// Returns when the download is done or when the time is up, without saying which, so callers check
// isDone() first. The same object is handed back so that the check can be written in one
// expression.
engine::PictureDownload& Wait(engine::PictureDownload& download) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
    while (!download.isDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return download;
}

TEST_F(ServiceTest, APictureDownloadsAndDecodes) {
    server_.Serve("/news.png", Body(PngBytes(30, 20, dir_.path()), 200, "image/png"));
    engine::PictureRequest request;
    request.url = server_.Url("/news.png");
    engine::PictureDownload download(request);
    ASSERT_TRUE(Wait(download).isDone());
    ASSERT_FALSE(download.failed()) << download.error();
    const engine::DecodedPicture& p = download.picture();
    EXPECT_EQ(p.width, 30);
    EXPECT_EQ(p.height, 20);
    ASSERT_EQ(p.rgba.size(), 30u * 20u * 4u);
    // The first four bytes are the top-left pixel, which PngBytes paints in kCorner over its
    // gradient. Matching all four shows that the rows start at the top and that the channels come
    // in the order red, green, blue, alpha.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(p.rgba[c], kCorner[c]) << "channel " << c;
}

TEST_F(ServiceTest, AnythingButAPictureFails) {
    const std::string png = PngBytes(30, 20, dir_.path());
    struct Case {
        const char* what;
        Route route;
        engine::PictureRequest request;
        const char* error;
    };
    // The rows fail at different stages. The 404, the 64-byte limit and the 0.3 s timeout stop the
    // transfer, while the page, the empty body and the half PNG arrive whole and fail as pictures.
    // The 300 x 2 picture is valid and small in bytes, but wider than the 256 allowed.
    const Case cases[] = {
        {"a web page", Body("<html>news</html>", 200, "text/html"), Request(), "not a picture"},
        {"an empty body", Body(""), Request(), "not a picture"},
        {"half a PNG", Body(png.substr(0, png.size() / 2)), Request(), "not a picture"},
        {"a 404", Body("gone", 404), Request(), "HTTP 404"},
        {"too many bytes", Body(png), Request(64, 4096, 10.0), "larger than 64 bytes"},
        {"too wide", Body(PngBytes(300, 2, dir_.path())), Request(1 << 20, 256, 10.0), "300x2"},
        {"too slow", Late(png, 3.0), Request(1 << 20, 4096, 0.3), "within 0.3 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Serve("/picture", c.route);
        // The table is const and its requests carry no address, so each row works on a copy that
        // gets the address here.
        engine::PictureRequest request = c.request;
        request.url = server_.Url("/picture");
        engine::PictureDownload download(request);
        ASSERT_TRUE(Wait(download).isDone());
        EXPECT_TRUE(download.failed());
        EXPECT_NE(download.error().find(c.error), std::string::npos) << download.error();
    }
}

}  // namespace
}  // namespace zestrun::remote_test
