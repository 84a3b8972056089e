// Console verbs of sound and vibration:
//   audio       the output, the music channel (clip index and name, volume,
//               pitch, loop, mute, playing), the effects alive now with their
//               clips, the switches, the volume and the rotation's index;
//   vibrations  the device vibrations since the previous call;
// and the fields `get` reads from SoundManager and VibrationManager.
#pragma once

#include "engine/system/console.h"

namespace zestrun {

void AddAudioVerbs(engine::Console& console);

}  // namespace zestrun
