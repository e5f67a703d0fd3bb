#pragma once
// Reading the game's own files (its assets) and where they are. The backend
// installs how: on the desktop through SDL, which on Android also reads the
// files packaged in the app. Without a backend, plain file reads.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Files {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Reader = std::function<std::optional<Bytes>(const std::string& path)>;

    // The whole file, or none when it cannot be read.
    static std::optional<Bytes> Read(const std::string& path);
    // None: plain reads again.
    static void SetReader(Reader reader);

    // Folders that hold the game's assets, the first that has a file wins:
    // those the backend names, then the project's own assets folder of
    // this build (a run from the build tree). "" is the packaged assets'
    // root on Android (relative paths).
    static std::vector<std::string> AssetFolders();
    static void SetAssetFolders(std::vector<std::string> folders);
};

}  // namespace platform
