#pragma once
// The tags that the scenes give their objects and the game's components
// look for: one spelling for both sides.
namespace zalvora::tags {

inline constexpr const char* kBola = "Bola";
inline constexpr const char* kBolaDeCanhao = "Bola de Canhao";
inline constexpr const char* kAreia = "Areia";
inline constexpr const char* kPedras = "Pedras";
inline constexpr const char* kCanhao = "Canhao";
inline constexpr const char* kCoco = "Coco";
inline constexpr const char* kCocoQuebrado = "CocoQuebrado";

}  // namespace zalvora::tags
