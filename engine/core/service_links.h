// ServiceLinks: where the engine's facades find the application's services.
//
// The services (the store, analytics, the operating system, input, the
// screen, the ads' settings and the ad on screen, the played sounds, the
// vibrations, the comfort modes and the render queue) are owned by
// engine::Services (engine/services/services.h), which the application makes
// for each run and hands to its engine as these links. Each facade (Prefs,
// Analytics, OsServices, Input, Screen, ads::CurrentAdSettings, ads::AdScreen,
// ads::Chartboost, TakePlayedSounds, Vibration, Accessibility, Pictures,
// Thumbnails, VisualEffects) reads its part through the current engine
// (CurrentPart in engine.h). The parts are named here only: each is defined
// by its own layer, so the core sees none of them.
//
// An engine made without links (a unit test of something else) has none:
// each facade then acts as its own null twin that keeps nothing (reads give
// the defaults, writes and records are dropped). A test that needs a part
// makes a Services and hands its links to the engine.
#pragma once

namespace engine {

class KeyValueStore;
class AnalyticsLog;
struct OsState;
struct InputState;
struct ScreenSize;
struct PlayedSounds;
struct VibrationRecord;
struct ComfortModes;
struct RenderQueue;
namespace ads {
struct AdSettings;
struct AdsOnScreen;
}  // namespace ads

struct ServiceLinks {
    KeyValueStore* store = nullptr;  // Prefs
    AnalyticsLog* analytics = nullptr;
    OsState* os = nullptr;        // OsServices: the backend, the application id and what was opened or shared
    InputState* input = nullptr;  // Input: the live input systems and the multi-touch setting
    ScreenSize* screen = nullptr;
    ads::AdSettings* ads = nullptr;           // ads::CurrentAdSettings
    ads::AdsOnScreen* adsOnScreen = nullptr;  // the ad card showing, the network started
    PlayedSounds* sounds = nullptr;           // TakePlayedSounds
    VibrationRecord* vibration = nullptr;     // Vibration: the count and the motor
    ComfortModes* comfort = nullptr;          // Accessibility
    RenderQueue* render = nullptr;            // Pictures, Thumbnails, VisualEffects: what a window draws
};

}  // namespace engine
