// zestrun: the game's entry point.
#include <cstdio>
#include <iostream>

#include "app/application.h"
#include "app/demo.h"
#include "app/headless.h"

int main(int argc, char** argv) {
    zestrun::Options options;
    std::string error;
    if (!zestrun::ParseOptions({argv + 1, argv + argc}, options, error)) {
        std::cerr << "zestrun: " << error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << zestrun::UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << "zestrun " << ZESTRUN_VERSION << "\n";
        return 0;
    }
    if (!options.headless) {
        std::cerr << "zestrun: this build has no window yet; run it with --headless (see README.md)\n";
        return 2;
    }

    zestrun::Application app(options);
    if (!app.Start(error)) {
        std::cerr << "zestrun: " << error << "\n";
        return 1;
    }
    if (options.demoRuns > 0) return zestrun::RunDemo(app, options.demoRuns);
    return zestrun::RunHeadless(app, options);
}
