// The game's coin, the sprite its labels show inline ("<sprite name=coin>")
// and its Images by name: a gold disc, lighter towards the top, with a rim
// and a ring inside it. Each run registers it as the Picture "coin", which
// the window's painter draws wherever the name appears.
#pragma once

namespace zestrun {

inline constexpr const char* kCoinSprite = "coin";
inline constexpr int kCoinSpritePixels = 64;  // a side, about the largest it is drawn (the painter scales it)

void RegisterCoinSprite();  // on the current engine's run

}  // namespace zestrun
