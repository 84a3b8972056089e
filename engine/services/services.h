// Services: the engine's services for one run of the game, owned in one place.
//
// The application makes one Services for each run (Application::Start, and
// so again at every restart, which therefore starts with empty records) and
// hands its links() to the engine, which the facades read them through:
// Prefs (the store), Analytics, OsServices, Input (the live input systems
// and the multi-touch setting), Screen, ads::CurrentAdSettings, the ad card
// on screen and the network started (ads::AdScreen, ads::Chartboost), the
// played sounds (TakePlayedSounds), Vibration, Accessibility, and the render
// queue a window draws from (Pictures, Thumbnails, VisualEffects). Nothing
// else owns them and none is a process-wide static, so a run never sees
// what the previous one left. What outlives a run (the window's OS backend,
// its vibration motor and its size, whether it draws) the application hands
// to each new one. The run's systems (audio, focus) are found among the
// engine's systems (Engine::FindSystem), not through pointers of their own.
//
// Every part has a null twin, which is what a default-made Services holds:
// an in-memory store, analytics that only keep their events, OS services
// that record instead of opening, no input system yet, the default screen,
// unconfigured ads, empty records and a render queue no window draws. The
// application replaces the store and the analytics with the data folder's
// and sets the OS backend; a test makes a Services of twins and hands
// `links()` to its engine (tests/support/test_run.h).
//
// The Services must outlive the engine made with its links, and the input
// systems made while that engine was current: objects write the store and
// log events as the engine ends them.
//
// What stays process-wide, and why:
//   - the log (engine/core/log.h): it must work before any run exists (the
//     command line, the assets search) and keeps one tail for the console's
//     `log` across restarts;
//   - the seeded random generator (engine/core/random.h): seeded once per
//     process, so a scripted run with --seed replays exactly, restarts
//     included;
//   - the component type index (engine/core/component_registry.h): a type's
//     number is a fact of the program, the same for every engine;
//   - Engine::Current(): the one engine through which every facade above
//     finds its run;
//   - counters that only name things uniquely (picture versions, ad and
//     tween ids): unique across runs, so a window or a stale id that
//     outlives a run never mistakes a new run's thing for an old one;
//   - what belongs to the process itself: the assertions reported once, the
//     warning of writes without a store, libcurl loaded once, the GL
//     functions of the window's context, the live physics worlds.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/service_links.h"
#include "engine/render/render_queue.h"
#include "engine/render/screen.h"
#include "engine/system/accessibility.h"
#include "engine/system/ad_settings.h"
#include "engine/system/ads_on_screen.h"
#include "engine/system/analytics_log.h"
#include "engine/system/input.h"
#include "engine/system/kv_store.h"
#include "engine/system/os_services.h"
#include "engine/system/vibration.h"

namespace engine {

class Services final {
public:
    // The null twins: a MemoryStore, analytics in memory only.
    Services();
    // A run on real data: `store` (not null) and the analytics file (empty: events in memory only).
    Services(std::unique_ptr<KeyValueStore> store, const std::filesystem::path& analyticsFile);
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    const ServiceLinks& links() const { return links_; }  // for the engine

    KeyValueStore& store() { return *store_; }
    AnalyticsLog& analytics() { return analytics_; }
    OsState& os() { return os_; }
    InputState& input() { return input_; }
    ScreenSize& screen() { return screen_; }
    ads::AdSettings& ads() { return ads_; }
    ads::AdsOnScreen& adsOnScreen() { return adsOnScreen_; }
    PlayedSounds& sounds() { return sounds_; }
    VibrationRecord& vibration() { return vibration_; }
    ComfortModes& comfort() { return comfort_; }
    RenderQueue& render() { return render_; }

private:
    // Made in this order and gone in the reverse. The store goes last: it
    // commits every write as it is made, and closing it releases the data
    // folder's lock only after everything else of the run has gone.
    std::unique_ptr<KeyValueStore> store_;
    AnalyticsLog analytics_;  // flushes every event as it is logged; closes its file as it goes
    OsState os_;              // records only; its backend is not owned
    InputState input_;        // lists the run's input systems, which go before it
    ScreenSize screen_;
    ads::AdSettings ads_;
    ads::AdsOnScreen adsOnScreen_;
    PlayedSounds sounds_;
    VibrationRecord vibration_;
    ComfortModes comfort_;
    RenderQueue render_;
    ServiceLinks links_;  // last: points at every part above
};

}  // namespace engine
