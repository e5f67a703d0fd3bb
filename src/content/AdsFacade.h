#pragma once
// The advertising facade of a scene: the real one where the platform has an
// advertising SDK, the proxy (no ads, the reward granted at once) where it
// has none. Both scenes build one; the first lives on across loads and the
// later copies destroy themselves.
namespace content {

void BuildAdsFacade();

}  // namespace content
