#pragma once
// The advertising facade of a scene: the real one where the platform has an
// advertising SDK, the proxy (no ads, the reward granted at once) where it
// has none. Both scenes build one; the first lives on across loads and the
// later copies destroy themselves.
namespace content {

void BuildAdsFacade();

// For a build without an advertising SDK (the desktop): the simulated one,
// whose revive video loads in a moment and plays for kSegundosDoVideo
// seconds unless the viewer closes it (no reward then). The scenes then hold
// the real facade over it, and the video panel shows while it plays.
void InstallSimulatedAds();

}  // namespace content
