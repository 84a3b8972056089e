// UpdateGameManager: the update and news prompts driven by the remote
// configuration.
//
// Once per run the first manager fetches ten values from the remote
// configuration service and, depending on them, shows at most one prompt: a
// forced update that cannot be dismissed (the running version is below the
// minimum), an optional update (below the latest), or a news picture that
// links to a page. The first manager is kept and survives every scene load,
// its prompts with it (they are children of its object); the game builds it
// once, and a copy a later scene brings anyway destroys itself as it wakes,
// before it fetches anything. It stands apart from the game flow: nothing else calls
// it, and it calls nothing of the game.
//
// The fetch's completion comes during this manager's Update, on the main
// thread. A fetch that did not succeed shows nothing and is not retried;
// the cache of the service (engine/net/remote_config.h) never
// turns a failed fetch into a prompt. A failed news download turns the news
// off for the rest of the run.
#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/net/picture_download.h"
#include "engine/net/remote_config.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace zestrun {

// Which prompt is on screen, for the console.
enum class UpdatePrompt { None, Forced, Optional, News };
std::string_view NameOf(UpdatePrompt prompt);  // "none", "forced", "optional", "news"

class UpdateGameManager final : public engine::Cloneable<UpdateGameManager, engine::Behaviour> {
public:
    static constexpr const char* kNewsPicture = "news";  // the downloaded picture's name in Pictures

    // Each fetched value, after the name of the remote key it is read under.
    int currentVersion = 0;  // the running build's version number
    std::string minVersionRemoteName = "Minimum_Version";
    int minVersion = 0;  // below it: the forced update
    std::string letestVersionRemoteName = "Letest_Version";
    int letestVersion = 0;  // below it: the optional update
    std::string letestAndroidURLName = "Letest_Android_URL";
    std::string letestAndroidURL;  // opened by the update prompts
    std::string letestIosURLName = "Letest_Ios_URL";
    std::string letestIosURL;  // held; nothing opens it here
    std::string UpdateAvalibleMsgName = "Update_Avalible_Msg";
    std::string UpdateAvalibleMsg = "New Update is Avalible with more fetures";
    std::string UpdateNeedMsgName = "Update_Need_Msg";
    std::string UpdateNeedMsg = "Update Game to move Ahaed";
    std::string ShowNewsName = "Show_News";
    bool ShowNews = false;
    std::string NewsImageURLName = "News_Image_URL";
    std::string NewsImageURL;  // the news picture's web address
    std::string NewsClickAndroidURLName = "News_Click_Android_URL";
    std::string NewsClickAndroidURL;  // opened when the news is tapped
    std::string NewsClickIosURLName = "News_Click_Ios_URL";
    std::string NewsClickIosURL;  // held; nothing opens it here

    engine::Handle<engine::GameObject> _updateDialog;  // the update prompt
    engine::Handle<engine::Text> _updateText;          // its message
    engine::Handle<engine::Button> _updateActionBtn;
    engine::Handle<engine::Button> _updateCloseBtn;
    engine::Handle<engine::GameObject> _newsDialog;  // the news prompt
    engine::Handle<engine::Image> _newsImage;        // shows the downloaded picture
    engine::Handle<engine::Button> _newsActionBtn;

    // Where the values come from (address, timeout, cache file); the scene sets it.
    engine::RemoteConfigOptions remoteService;

    void Awake() override;
    void Update() override;     // delivers the fetch's completion
    void OnDestroy() override;  // the registered manager takes its picture along

    // The fetch's completion handler.
    void onUpdateSetting(const engine::ConfigResponse& config);
    // Shows the news prompt when ShowNews is true.
    void showNewsPopup();

    // The service of this run: null on a copy that removed itself.
    const engine::RemoteConfig* remoteConfig() const { return config_.get(); }
    UpdatePrompt shownPrompt() const;
    // The fetch is pending or the news picture is downloading.
    bool busy() const;

private:
    void ShowUpdateNeedPopup();
    void ShowUpdateAvaliblePopup();
    engine::Routine setupNewsImage();

    // Shared only so that the behaviour stays copyable; the kept manager alone has them.
    std::shared_ptr<engine::RemoteConfig> config_;
    bool kept_ = false;                                  // the first scene's manager, kept for every later one
    std::shared_ptr<engine::PictureDownload> download_;  // while the news picture downloads
};

}  // namespace zestrun
