/*
 * Adds a console verb that draws one car and saves the picture as a PNG. The handler checks its
 * arguments, builds the car in the running engine and requests a thumbnail of it under a fixed
 * picture name. It then steps the driver's frames until engine::Pictures holds that name or the
 * frame limit is reached. The model and the picture serve one command only, and both are taken
 * away before the reply.
 */
#include "app/icon_verb.h"

#include <charconv>

#include "engine/gl/png_file.h"
#include "engine/render/picture.h"
#include "engine/render/thumbnails.h"

namespace zestrun {
namespace {

constexpr const char* kIconPicture = "zestrun.icon";
// The renderer draws every thumbnail asked for before its next frame; the rest is to spare.
constexpr int kMaxFrames = 120;
constexpr int kMinSize = 16;
constexpr int kMaxSize = 1024;

// The number must fill the whole text: "12px" stops at the p and returns false, though `out`
// already holds 12 by then.
bool ParseInt(const std::string& text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The test colour theme's car colour: the theme the debug key applies, fixed across runs.
engine::Color IconPaint(const ColorThemes& themes) {
    // An index past the end of the palette gives white.
    const auto index = static_cast<std::size_t>(themes.test.x);
    return index < themes.palette.size() ? themes.palette[index] : engine::Color{1, 1, 1, 1};
}

}  // namespace

void AddIconVerb(engine::Console& console, Application& app, std::function<void()> runFrame) {
    // The handler keeps its own copy of runFrame but only a reference to `app`, which must
    // therefore outlive the console.
    console.Add("icon", "icon CAR SIZE FILE", [&app, runFrame](const engine::ConsoleArgs& a) {
        using engine::ConsoleReply;
        int car = 0, size = 0;
        if (a.size() != 3 || !ParseInt(a[0], car) || !ParseInt(a[1], size))
            return ConsoleReply::Fail("usage: icon CAR SIZE FILE");
        if (!app.running()) return ConsoleReply::Fail("the game is not running");
        const CarModels& models = app.assets().cars;
        if (car < 0 || static_cast<std::size_t>(car) >= models.cars.size())
            return ConsoleReply::Fail("no car " + a[0] + ": the cars are 0 to " +
                                      std::to_string(models.cars.size() - 1));
        if (size < kMinSize || size > kMaxSize)
            return ConsoleReply::Fail("the size is " + std::to_string(kMinSize) + " to " + std::to_string(kMaxSize) +
                                      " pixels, not " + a[1]);

        // A list with just the chosen car, so that front() below is that car's model.
        const CarModels one{models.materials, {models.cars[static_cast<std::size_t>(car)]}};
        const auto paint = std::make_shared<engine::Material>("Icon paint", IconPaint(app.assets().themes));
        engine::GameObject* model = BuildCarTemplates(app.engine(), one, paint).front();
        // A picture left under this name would end the wait below at once, and the old icon would
        // be written instead of the new one.
        engine::Pictures::Remove(kIconPicture);
        engine::Thumbnails::Request(kIconPicture, model, size);
        for (int i = 0; i < kMaxFrames && !engine::Pictures::Find(kIconPicture); ++i) runFrame();
        // Destroyed before the result is looked at, so a timeout leaves no model in the scene
        // either.
        app.engine().Destroy(model);

        const engine::Picture* picture = engine::Pictures::Find(kIconPicture);
        if (!picture) return ConsoleReply::Fail("the window drew no icon in " + std::to_string(kMaxFrames) + " frames");
        std::string error;
        // The outcome is kept in `written` so that the picture can be removed after its pixels are
        // read, whether or not the file could be written.
        const bool written = engine::WritePng(a[2], picture->width, picture->height, picture->rgba.data(), error);
        engine::Pictures::Remove(kIconPicture);
        return written ? ConsoleReply::Ok() : ConsoleReply::Fail("icon failed: " + error);
    });
}

}  // namespace zestrun
