#pragma once
// The global listener volume (0 = silent, 1 = full): every source is heard
// through it. Kept per engine.
namespace platform {

class AudioListener {
public:
    static float volume();
    // Clamped to [0, 1].
    static void SetVolume(float volume);
};

}  // namespace platform
