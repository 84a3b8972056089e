// zestrun: the game's entry point.
#include <cstdio>
#include <iostream>

#include "app/application.h"
#include "app/demo.h"
#include "app/headless.h"
#include "app/window_app.h"
#include "engine/core/start_trace.h"

int main(int argc, char** argv) {
    engine::TracePhase("program started");  // the start trace's clock begins here (ZESTRUN_TRACE=1)
    zestrun::Options options;
    std::string error;
    if (!zestrun::ParseOptions({argv + 1, argv + argc}, options, error)) {
        std::cerr << "zestrun: " << error << "\n";
        return 2;
    }
    // Help and version return before an Application exists, so they work with no usable data or
    // assets folder. When both are given, help wins.
    if (options.help) {
        std::cout << zestrun::UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << "zestrun " << ZESTRUN_VERSION << "\n";
        return 0;
    }
    if (!options.headless) return zestrun::RunWindowed(options);

    zestrun::Application app(options);
    if (!app.Start(error)) {
        std::cerr << "zestrun: " << error << "\n";
        return app.startExitCode();
    }
    // The demo needs no window check of its own: ParseOptions turns headless on with --demo, so
    // such a run always gets past the windowed branch above.
    if (options.demoRuns > 0) return zestrun::RunDemo(app, options.demoRuns);
    return zestrun::RunHeadless(app, options);
}
