// The remote document and the news picture against damaged downloads: every
// mutation ends in values (each wrong one replaced by its default) or in one
// clear reason, never in a crash or a huge allocation.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/net/picture_download.h"
#include "engine/net/remote_config.h"
#include "pictures.h"
#include "support/fuzz.h"
#include "support/run_process.h"

namespace zestrun::remote_test {
namespace {

TEST(RemoteDocumentFuzz, EveryDamagedDocumentIsReadOrRefused) {
    const std::string good = R"({"Minimum_Version": 0, "Letest_Version": 2,
        "Letest_Android_URL": "market://details?id=com.zestrun.game", "Letest_Ios_URL": "",
        "Update_Avalible_Msg": "New Update is Avalible with more fetures", "Update_Need_Msg": "Update Game to move Ahaed",
        "Show_News": true, "News_Image_URL": "http://127.0.0.1:8000/news.png",
        "News_Click_Android_URL": "https://zestrun.example.com/news", "News_Click_Ios_URL": ""})";
    const auto read = [](const std::string& text, std::string& error) {
        nlohmann::json document;
        if (!engine::ParseConfigDocument(text, document, error)) return false;
        const engine::RuntimeConfig config(std::move(document), engine::ConfigOrigin::Remote);
        for (const char* key : {"Minimum_Version", "Letest_Version"}) config.GetInt(key, 0);
        for (const char* key : {"Letest_Android_URL", "News_Image_URL", "News_Click_Android_URL", "Update_Need_Msg"})
            config.GetString(key, "");
        config.GetBool("Show_News", false);
        // As the `remote` verb shows it.
        EXPECT_FALSE(config.json().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).empty());
        return true;
    };
    testing_support::ExpectReadOrRefused(good, 15, "", read);  // a refusal is one line, whatever it names
    engine::TakeLogLines();
}

TEST(PictureFuzz, EveryDamagedPictureDecodesSmallOrIsRefused) {
    testing_support::TempDir dir;
    const std::string png = PngBytes(12, 9, dir.path());
    ASSERT_FALSE(png.empty());
    testing_support::ForEachMutation(png, 15, [](int i, const std::string& bytes) {
        engine::DecodedPicture picture;
        std::string error;
        if (engine::DecodePicture(bytes, 64, picture, error)) {
            EXPECT_LE(picture.width, 64);
            EXPECT_LE(picture.height, 64);
            EXPECT_EQ(picture.rgba.size(), static_cast<std::size_t>(picture.width) * picture.height * 4);
        } else {
            EXPECT_FALSE(error.empty()) << i;
        }
    });
}

}  // namespace
}  // namespace zestrun::remote_test
