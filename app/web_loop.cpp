#include "app/web_loop.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/console_loop.h"
#include "app/game_identity.h"
#include "app/share_chooser.h"
#include "app/view_verbs.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gl/renderer.h"
#include "engine/web/web_os.h"
#include "engine/web/web_page.h"
#include "engine/window/window.h"

namespace zestrun {
namespace {

// Everything of the page's one run, made once and never destroyed: the page ends the program.
class WebLoop final {
public:
    explicit WebLoop(const Options& options) : options_(options), app_(options) {}

    int Start() {
        std::string error;
        engine::WindowConfig config;
        config.width = options_.width;
        config.height = options_.height;
        config.title = std::string(kGameName);
        if (!window_.Open(config, error) || !renderer_.Init(error)) {
            engine::LogError("WEB", error);
            return 2;
        }
        app_.setOsBackend(&os_);
        app_.setVibrationMotor(window_.vibrationMotor());
        app_.setDrawn(true);  // the page draws every run: its visual effects are asked for
        const engine::Vector2 drawable = window_.drawableSize();
        app_.setScreenSize({static_cast<int>(drawable.x), static_cast<int>(drawable.y)});
        if (!app_.Start(error)) {
            engine::LogError("WEB", error);
            return app_.startExitCode();
        }
        os_.setStoreWebBase(app_.assets().settings.storeWebBase);
        console_ = std::make_unique<ConsoleLoop>(app_, [this] { Frame(1.0 / options_.fps); });
        AddViewVerbs(console_->console(), app_, renderer_);
        // The page's frame times since the last ask, for bench/web: the game's update and the renderer's submission.
        console_->console().Add("frametimes", "frametimes", [this](const engine::ConsoleArgs& a) {
            if (!a.empty()) return engine::ConsoleReply::Fail("usage: frametimes");
            const int n = std::max(timedFrames_, 1);
            const engine::ConsoleReply reply = engine::ConsoleReply::Value(
                {{"frames", timedFrames_}, {"updateMs", updateMs_ / n}, {"drawMs", drawMs_ / n}});
            timedFrames_ = 0;
            updateMs_ = drawMs_ = 0.0;
            return reply;
        });
        engine::OnPageVisibility([this](bool hidden) { PageHidden(hidden); });
        window_.NextFrameSeconds();
        return 0;
    }

    // One animation frame of the page, on the real clock.
    void Tick() {
        Frame(window_.NextFrameSeconds());
        if (!started_) {
            started_ = true;
            engine::ShowGameStarted();
        }
    }

    std::string Console(const std::string& line) {
        if (!app_.running()) return engine::ConsoleReply::Fail("the game is not running").ToLine();
        return console_->console().Execute(line).ToLine();
    }

private:
    void Frame(double seconds) {
        window_.PumpEvents(app_.input(), app_.running() ? &app_.engine() : nullptr);
        if (app_.running()) chooser_.Update(app_.engine(), app_.input());
        const double start = emscripten_get_now();
        app_.RunFrame(seconds);
        const double updated = emscripten_get_now();
        if (app_.running()) renderer_.Draw(app_.engine(), static_cast<float>(seconds));
        updateMs_ += updated - start;
        drawMs_ += emscripten_get_now() - updated;
        ++timedFrames_;
        window_.Present();
    }

    // The browser stops animation frames in a hidden page: the game is told at once, while events still run.
    void PageHidden(bool hidden) {
        engine::Log("WEB", hidden ? "the page is hidden: the game pauses" : "the page is shown again");
        if (app_.running()) app_.engine().SetApplicationPaused(hidden);
        if (!hidden) window_.NextFrameSeconds();  // the hidden time is not a frame
    }

    Options options_;
    engine::Window window_;
    engine::Renderer renderer_;
    engine::WebOs os_;  // before the application: it outlives every run that sends links to it
    Application app_;
    ShareChooser chooser_{os_, engine::WebOs::CopyText};
    std::unique_ptr<ConsoleLoop> console_;
    bool started_ = false;
    int timedFrames_ = 0;  // since the last `frametimes`
    double updateMs_ = 0.0;
    double drawMs_ = 0.0;
};

WebLoop* gLoop = nullptr;

}  // namespace

int RunInPage(const Options& options) {
    gLoop = new WebLoop(options);
    if (const int failed = gLoop->Start()) return failed;
    emscripten_set_main_loop([] { gLoop->Tick(); }, 0, 0);
    return 0;
}

}  // namespace zestrun

extern "C" EMSCRIPTEN_KEEPALIVE const char* zestrun_console(const char* line) {
    static std::string answer;
    answer = zestrun::gLoop ? zestrun::gLoop->Console(line ? line : "")
                            : engine::ConsoleReply::Fail("the game has not started").ToLine();
    return answer.c_str();
}
