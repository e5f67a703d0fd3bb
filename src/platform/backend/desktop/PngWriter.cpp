/*
 * Checks that the pixels cover the picture, makes the parent folder, reverses the rows if they run
 * bottom-up and writes the file through stb_image_write.
 */
#include "platform/backend/desktop/PngWriter.h"

#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"

namespace platform::desktop {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, bool bottomUp) {
    // The cast makes the product a size_t before it can overflow an int. A larger buffer passes,
    // and its surplus is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        Log::Write("screenshot '" + path + "' not written: no picture");
        return false;
    }
    const std::filesystem::path p(path);
    if (p.has_parent_path()) {
        std::error_code ec;
        // The error code keeps this from throwing; if the folder is missing, the write below fails
        // and is logged.
        std::filesystem::create_directories(p.parent_path(), ec);
    }
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped;
    const std::uint8_t* data = rgba.data();
    if (bottomUp) {
        flipped.resize(stride * height);
        for (int y = 0; y < height; ++y)
            std::copy_n(rgba.data() + (height - 1 - y) * stride, stride, flipped.data() + y * stride);
        data = flipped.data();
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, data, static_cast<int>(stride))) {
        Log::Write("screenshot '" + path + "' could not be written");
        return false;
    }
    return true;
}

}  // namespace platform::desktop
