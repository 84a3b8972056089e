// Icons: glyphs of the Material Icons font (Debian's fonts-material-design-icons-iconfont), as UTF-8
// text for a Text whose `icon` flag is set. Each is the glyph's code point in the font's private use area.
#pragma once

namespace engine::icons {

inline constexpr const char* kShop = "\xee\xa3\x8c";       // shopping_cart, U+E8CC
inline constexpr const char* kSettings = "\xee\xa2\xb8";   // settings, U+E8B8
inline constexpr const char* kShare = "\xee\xa0\x8d";      // share, U+E80D
inline constexpr const char* kStar = "\xee\xa0\xb8";       // star, U+E838
inline constexpr const char* kVolume = "\xee\x81\x90";     // volume_up, U+E050
inline constexpr const char* kMusic = "\xee\x90\x85";      // music_note, U+E405
inline constexpr const char* kVibration = "\xee\x98\xad";  // vibration, U+E62D
inline constexpr const char* kClose = "\xee\x97\x8d";      // close, U+E5CD
inline constexpr const char* kPlay = "\xee\x80\xb7";       // play_arrow, U+E037
inline constexpr const char* kReplay = "\xee\x81\x82";     // replay, U+E042
inline constexpr const char* kBack = "\xee\x97\x84";       // arrow_back, U+E5C4
inline constexpr const char* kPrivacy = "\xee\xa2\x97";    // lock, U+E897
inline constexpr const char* kCheck = "\xee\x97\x8a";      // check, U+E5CA
inline constexpr const char* kPalette = "\xee\x90\x8a";     // palette, U+E40A
inline constexpr const char* kSlowMotion = "\xee\x81\xa8";  // slow_motion_video, U+E068
inline constexpr const char* kVideo = "\xee\x98\xba";       // ondemand_video, U+E63A
inline constexpr const char* kPause = "\xee\x80\xb4";      // pause, U+E034

}  // namespace engine::icons
