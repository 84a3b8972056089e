// zestrun in a web page: the entry point of the browser build.
#include <cstdlib>

#include "app/options.h"
#include "app/web_loop.h"

int main() {
    // The page's files: the assets and fonts preloaded into its memory, the data folder beside them.
    setenv("ZESTRUN_ASSETS", "/assets", 1);
    zestrun::Options options;
    options.dataDir = "/data";
    return zestrun::RunInPage(options);
}
