// Services: the engine's services for one run of the game, owned in one place.
//
// The application makes one Services for each run (Application::Start, and
// so again at every restart, which therefore starts with empty records) and
// hands its links() to the engine, which the facades read them through:
// Prefs (the store), Analytics, OsServices, Input (the live input systems
// and the multi-touch setting), Screen and ads::CurrentAdSettings. Nothing
// else owns them and none is a process-wide static, so a run never sees
// what the previous one left. What outlives a run (the window's OS backend
// and its size) the application hands to each new one.
//
// Every part has a null twin, which is what a default-made Services holds:
// an in-memory store, analytics that only keep their events, OS services
// that record instead of opening, no input system yet, the default screen
// and unconfigured ads. The application replaces the store and the
// analytics with the data folder's and sets the OS backend; a test makes a
// Services of twins and hands `links()` to its engine.
//
// The Services must outlive the engine made with its links, and the input
// systems made while that engine was current: objects write the store and
// log events as the engine ends them. The log is not among them: it must
// work before any run exists (the command line, the assets search) and
// keeps one process-wide tail for the console's `log` across restarts.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/service_links.h"
#include "engine/system/ad_settings.h"
#include "engine/system/analytics_log.h"
#include "engine/system/input.h"
#include "engine/system/kv_store.h"
#include "engine/system/os_services.h"
#include "engine/render/screen.h"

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
    ServiceLinks links_;  // last: points at every part above
};

}  // namespace engine
