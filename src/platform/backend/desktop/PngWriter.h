#pragma once
// RGBA8 pixels to a PNG file; creates the file's folder if needed.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::desktop {

// rows run bottom-to-top (as OpenGL reads them back) when bottomUp is true.
// Returns false (and logs one line) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, bool bottomUp);

}  // namespace platform::desktop
