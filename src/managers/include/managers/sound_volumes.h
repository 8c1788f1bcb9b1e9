#pragma once
// The sound manager plays at the volumes the progress store holds, and a
// profile switch brings its music volume to the playing track. Neither class
// knows the other; this joins them.
#include "managers/cookies.h"
#include "managers/sound_man.h"

namespace lumora {

inline void connectVolumes(SoundMan& sound, Cookies& cookies) {
    sound.volumes = [&cookies] { return SoundMan::Volumes{cookies.mvolume, cookies.svolume}; };
    cookies.onMusicVolume = [&sound](double v) { sound.musicVolume(v); };
}

}  // namespace lumora
