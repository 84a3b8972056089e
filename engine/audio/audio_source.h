// AudioSource: something in the scene that plays a clip.
//
// The source is the game's view (clip, volume, pitch, looping, mute,
// playing); the audio system hands it to the backend once per frame, after
// LateUpdate, so what the game set during the frame is what is heard. With
// no backend (headless tests) a source keeps the same state: a non-looping
// source counts as playing for its clip's length of game time after Play(),
// then as stopped, so the game behaves the same with or without sound. The
// game-time view ignores pitch (the game plays its one-shot effects at pitch
// 1); the backend plays at the pitch, so a non-looping clip at another pitch
// is heard ending sooner or later than the view says.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource final : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);  // a copy has the settings, and is not playing

    AudioClipRef clip;
    float volume = 1.0f;  // gain, heard clamped to [0, 1]
    float pitch = 1.0f;   // playback speed, heard clamped to [1/16, 16]
    bool loop = false;
    bool mute = false;

    void Play();  // from the start, also when it is playing already; nothing without a clip
    void Stop();
    bool isPlaying() const;

    // For the backend: grows by one with every Play(); true from Play() until Stop(). The backend follows
    // these, so a clip at another pitch is heard to its own end.
    std::uint64_t playCount() const { return plays_; }
    bool playRequested() const { return playing_ && clip != nullptr; }

private:
    double GameTime() const;

    bool playing_ = false;
    double startedAt_ = 0.0;  // game time of the last Play()
    std::uint64_t plays_ = 0;
};

// A record of every Play() of every source, for tests and the console.
struct PlayedSound {
    std::string clip;  // its name
    float volume = 0.0f;
    float pitch = 0.0f;
    bool loop = false;
};
// The run's record (engine::Services keeps one), the last kLimit plays, oldest first. A source on an engine
// made without services plays unrecorded.
struct PlayedSounds {
    static constexpr std::size_t kLimit = 10000;
    std::deque<PlayedSound> played;
};
std::vector<PlayedSound> TakePlayedSounds();  // the current run's, since the previous call

}  // namespace engine
