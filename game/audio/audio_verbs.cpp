/*
 * Registers console commands and readable fields that report the state of sound and vibration as
 * JSON. The audio verb builds its answer from the current audio system and the live SoundManager,
 * looked up anew on each call, so either may be absent and a reply still comes back. The fields
 * take a shorter path, a small getter each, wrapped by LiveField.
 */
#include "game/audio/audio_verbs.h"

#include "engine/audio/audio_system.h"
#include "engine/system/vibration.h"
#include "game/audio/sound_manager.h"
#include "game/audio/vibration_manager.h"
#include "game/state/verb_context.h"

namespace zestrun {
namespace {

using engine::ConsoleArgs;
using engine::ConsoleReply;
using Json = nlohmann::ordered_json;

// The index is null when the lookup gives a negative number, even if the clip has a name; an empty
// clip gives a null name. IndexOf is called before the clip is tested, so it must accept an empty
// one.
Json ClipOf(const SoundManager& sound, const engine::AudioClipRef& clip) {
    const int index = sound.IndexOf(clip);
    return Json{{"clip", index >= 0 ? Json(index) : Json()}, {"name", clip ? Json(clip->name) : Json()}};
}

Json Channel(const SoundManager& sound) {
    const engine::AudioSource* music = sound.musicSource.get();
    if (!music) return Json();
    Json j = ClipOf(sound, music->clip);
    j["volume"] = music->volume;
    j["pitch"] = music->pitch;
    j["loop"] = music->loop;
    j["mute"] = music->mute;
    j["playing"] = music->isPlaying();
    return j;
}

Json State() {
    const engine::AudioSystem* system = engine::AudioSystem::Current();
    Json j;
    j["output"] = system ? std::string(engine::AudioOutputName(system->output())) : "none";
    // The peak key exists only for the loopback output, so readers must cope without it.
    if (system && system->output() == engine::AudioOutput::Loopback) j["peak"] = system->lastPeak();
    const SoundManager* sound = LiveOf<SoundManager>();
    // With no live SoundManager the reply ends here with null music. Channel also gives null when
    // there is no music source, so the absence of the effects key tells the two cases apart.
    if (!sound) {
        j["music"] = Json();
        return j;
    }
    j["music"] = Channel(*sound);
    Json effects = Json::array();
    for (const engine::AudioSource* effect : sound->Effects()) {
        Json e = ClipOf(*sound, effect->clip);
        e["volume"] = effect->volume;
        e["playing"] = effect->isPlaying();
        effects.push_back(std::move(e));
    }
    j["effects"] = std::move(effects);
    j["isMusicOn"] = sound->isMusicOn;
    j["isSoundOn"] = sound->isSoundOn;
    j["volume"] = sound->volume();
    j["BGMusicIndex"] = SoundManager::BGMusicIndex();
    return j;
}

}  // namespace

void AddAudioVerbs(engine::Console& console) {
    console.Add("audio", "audio", [](const ConsoleArgs& a) {
        if (!a.empty()) return ConsoleReply::Fail("usage: audio");
        return ConsoleReply::Value(State());
    });
    console.Add("vibrations", "vibrations", [](const ConsoleArgs& a) {
        if (!a.empty()) return ConsoleReply::Fail("usage: vibrations");
        return ConsoleReply::Value(engine::Vibration::TakeCount());
    });
    using S = SoundManager;
    console.AddField("SoundManager.isMusicOn", LiveField<S>([](S& s) { return s.isMusicOn; }));
    console.AddField("SoundManager.isSoundOn", LiveField<S>([](S& s) { return s.isSoundOn; }));
    console.AddField("SoundManager.volume", LiveField<S>([](S& s) { return s.volume(); }));
    console.AddField("SoundManager.BGMusicIndex", LiveField<S>([](S&) { return S::BGMusicIndex(); }));
    // An empty slot becomes null instead of being skipped, so positions in the list match the
    // indexes of WorldMusic.
    console.AddField("SoundManager.WorldMusic", LiveField<S>([](S& s) {
                         Json names = Json::array();
                         for (const engine::AudioClipRef& clip : s.WorldMusic)
                             names.push_back(clip ? Json(clip->name) : Json());
                         return names;
                     }));
    using V = VibrationManager;
    console.AddField("VibrationManager.isVibrationOn", LiveField<V>([](V& v) { return v.isVibrationOn(); }));
}

}  // namespace zestrun
