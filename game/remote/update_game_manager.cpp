/*
 * Fetches remote values as the first manager wakes and chooses at most one prompt from each
 * successful response. Awake registers the callback and starts the fetch, Update lets the service
 * deliver the result, and onUpdateSetting copies the values and picks forced update, optional
 * update or news, in that order. News comes later than the others, since its routine has to
 * download and store a picture before the dialog opens. Which prompt shows is not recorded
 * anywhere; it is read back from the active state of the dialog objects.
 */
#include "game/remote/update_game_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/picture.h"
#include "engine/system/os_services.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace zestrun {
namespace {

// Both overloads skip an unset handle, so a scene may leave out parts of the dialogs.
void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

template <class T>
void SetActive(const engine::Handle<T>& component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

bool IsShown(const engine::Handle<engine::GameObject>& object) { return object && object->activeSelf(); }

}  // namespace

std::string_view NameOf(UpdatePrompt prompt) {
    switch (prompt) {
        case UpdatePrompt::None:
            return "none";
        case UpdatePrompt::Forced:
            return "forced";
        case UpdatePrompt::Optional:
            return "optional";
        case UpdatePrompt::News:
            return "news";
    }
    // Reached by a value that matches no case above.
    return "none";
}

void UpdateGameManager::Awake() {
    // The first scene's manager comes first in scene order; a later load's copy goes as it wakes.
    if (gameObject()->engine().FindObjectOfType<UpdateGameManager>() != this) {
        // Returning before config_ is made leaves this copy without a fetch of its own, and its
        // Update does nothing.
        engine::Destroy(gameObject());
        return;
    }
    kept_ = true;
    engine::DontDestroyOnLoad(gameObject());
    SetActive(_updateDialog, false);
    SetActive(_newsDialog, false);
    // No user or app attributes: every installation asks for the same document.
    config_ = std::make_shared<engine::RemoteConfig>(remoteService);
    // The callback is added before the fetch starts, so that the result cannot arrive with nobody
    // listening.
    config_->AddFetchCompleted([this](const engine::ConfigResponse& config) { onUpdateSetting(config); });
    config_->FetchConfigs();
}

void UpdateGameManager::Update() {
    if (config_) config_->DeliverCompleted();
}

void UpdateGameManager::OnDestroy() {
    // The stored picture belongs to the kept manager; a copy that is destroyed as it wakes must
    // not take it away.
    if (kept_) engine::Pictures::Remove(kNewsPicture);
}

void UpdateGameManager::onUpdateSetting(const engine::ConfigResponse& config) {
    // A failed fetch leaves the values as they were and shows no prompt.
    if (config.status != engine::ConfigRequestStatus::Success) return;
    const engine::RuntimeConfig& values = config_->appConfig();
    // A missing minimum becomes 0 and a missing latest version becomes the current one, so with a
    // current version of 0 or more, absent keys never ask for an update. The other values keep
    // what they hold.
    minVersion = values.GetInt(minVersionRemoteName, 0);
    letestVersion = values.GetInt(letestVersionRemoteName, currentVersion);
    letestAndroidURL = values.GetString(letestAndroidURLName, letestAndroidURL);
    letestIosURL = values.GetString(letestIosURLName, letestIosURL);
    UpdateAvalibleMsg = values.GetString(UpdateAvalibleMsgName, UpdateAvalibleMsg);
    UpdateNeedMsg = values.GetString(UpdateNeedMsgName, UpdateNeedMsg);
    ShowNews = values.GetBool(ShowNewsName, ShowNews);
    NewsImageURL = values.GetString(NewsImageURLName, NewsImageURL);
    NewsClickAndroidURL = values.GetString(NewsClickAndroidURLName, NewsClickAndroidURL);
    NewsClickIosURL = values.GetString(NewsClickIosURLName, NewsClickIosURL);

    // Strictly below: a build at the minimum or the latest version is left alone.
    if (currentVersion < minVersion) {
        // With current version 5, a minimum of 6 comes here whatever the latest version is; a
        // minimum of 5 and a latest of 6 gives the optional prompt, and 5 with 5 leaves room for
        // the news.
        ShowUpdateNeedPopup();
    } else if (currentVersion < letestVersion) {
        ShowUpdateAvaliblePopup();
    } else if (ShowNews) {
        StartRoutine(setupNewsImage());
    }
}

void UpdateGameManager::ShowUpdateNeedPopup() {
    SetActive(_updateDialog, true);
    if (_updateText) _updateText->text = UpdateNeedMsg;
    // Old listeners go first, so one press acts once however often a prompt has been set up on
    // this button.
    if (_updateActionBtn) _updateActionBtn->onClick.RemoveAllListeners();
    // The hidden close button is also what shownPrompt reads to tell this prompt from the optional
    // one.
    SetActive(_updateCloseBtn, false);
    // The prompt stays up after the store opens: there is no way past it but updating.
    if (_updateActionBtn)
        _updateActionBtn->onClick.AddListener([this] { engine::OsServices::OpenURL(letestAndroidURL); });
}

void UpdateGameManager::ShowUpdateAvaliblePopup() {
    SetActive(_updateDialog, true);
    if (_updateText) _updateText->text = UpdateAvalibleMsg;
    // Switched on explicitly, because the forced prompt uses the same dialog and hides this
    // button.
    SetActive(_updateCloseBtn, true);
    if (!_updateActionBtn) return;
    _updateActionBtn->onClick.RemoveAllListeners();
    _updateActionBtn->onClick.AddListener([this] {
        SetActive(_updateDialog, false);
        engine::OsServices::OpenURL(letestAndroidURL);
    });
}

engine::Routine UpdateGameManager::setupNewsImage() {
    if (NewsImageURL.empty()) {
        ShowNews = false;
        co_return;
    }
    // Some consoles store "https:\/\/..." with JSON's escaped slashes left in.
    std::erase(NewsImageURL, '\\');
    // A set download_ makes the manager busy, so each way out below resets it; otherwise a console
    // wait would run to its time limit.
    download_ = std::make_shared<engine::PictureDownload>(engine::PictureRequest{
        .url = NewsImageURL, .timeoutSeconds = remoteService.timeoutSeconds, .userAgent = remoteService.userAgent});
    while (!download_->isDone()) co_await engine::NextFrame{};
    if (download_->failed()) {
        engine::Log("REMOTE", "the news picture " + engine::LogSafe(NewsImageURL, 96) +
                                  " is not shown: " + engine::LogSafe(download_->error(), 200));
        ShowNews = false;
        download_.reset();
        co_return;
    }
    // This refers into the download, so the pixels are moved to the picture store before download_
    // is reset, and the reference must not be used after that.
    engine::DecodedPicture& picture = download_->picture();
    const bool stored = engine::Pictures::Set(kNewsPicture, picture.width, picture.height, std::move(picture.rgba));
    download_.reset();
    if (!stored) {
        ShowNews = false;
        co_return;
    }
    if (_newsImage) {
        // The sprite names the stored picture, so it is set only once storing has succeeded.
        _newsImage->sprite = kNewsPicture;
        _newsImage->preserveAspect = true;
    }
    showNewsPopup();
}

void UpdateGameManager::showNewsPopup() {
    if (!ShowNews) return;
    SetActive(_newsDialog, true);
    if (!_newsActionBtn) return;
    _newsActionBtn->onClick.RemoveAllListeners();
    _newsActionBtn->onClick.AddListener([this] {
        SetActive(_newsDialog, false);
        engine::OsServices::OpenURL(NewsClickAndroidURL);
    });
}

bool UpdateGameManager::busy() const {
    return (config_ && config_->status() == engine::ConfigRequestStatus::Pending) || download_ != nullptr;
}

UpdatePrompt UpdateGameManager::shownPrompt() const {
    if (IsShown(_updateDialog)) {
        // A missing close button counts as forced, since the dialog then offers nothing to close
        // it with. The update dialog is asked first and wins if the news dialog is active too.
        const bool closable = _updateCloseBtn && _updateCloseBtn->gameObject()->activeSelf();
        return closable ? UpdatePrompt::Optional : UpdatePrompt::Forced;
    }
    return IsShown(_newsDialog) ? UpdatePrompt::News : UpdatePrompt::None;
}

}  // namespace zestrun
