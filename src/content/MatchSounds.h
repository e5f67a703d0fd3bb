#pragma once
// The match's sounds, synthesised once per process, in the background once
// the first frame is shown, or each when it is first played.
#include <memory>

#include "platform/audio/AudioClip.h"

namespace content {

struct MatchSounds {
    std::shared_ptr<const platform::AudioClip> chute, areia, colisao, defesa;
    std::shared_ptr<const platform::AudioClip> abertura, gameOver, trilha;
    std::shared_ptr<const platform::AudioClip> clique, checkbox, gol, errou, pausar, retomar;
    // The beach: the waves' loop, the ball on the frame and in the net, the
    // cannon, the ship going down, a coconut falling and cracking.
    std::shared_ptr<const platform::AudioClip> ondas, trave, rede, tiroCanhao, afundar, cocoCai, cocoQuebra;
};

// Asks for the sounds to be made on background threads once the first frame
// is shown (platform::FirstFrameGate; at once when it is not held). Once;
// later calls do nothing.
void PrepareSounds();
// The sounds, at once: a clip not made yet is made when first needed, and a
// voice playing it waits for it (platform::AudioClip::Later).
const MatchSounds& Sounds();
// Makes every sound now, or waits for the threads making them: for runs that
// count the sounds heard frame by frame from the first one.
void MakeSounds();

}  // namespace content
