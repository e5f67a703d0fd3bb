#include "platform/backend/desktop/SdlDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/DeviceBridge.h"

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace platform::desktop {

std::optional<std::string> PreferredDataFolder(const char* app) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && !*xdg) return std::nullopt;
    char* p = SDL_GetPrefPath(nullptr, app);
    if (!p) return std::nullopt;
    std::string folder = p;
    SDL_free(p);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty()) return std::nullopt;
    return folder;
}

std::optional<Files::Bytes> ReadWithSdl(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    Files::Bytes data;
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) data.reserve(static_cast<std::size_t>(size));
    // Read to the end whatever the size said (some streams cannot tell).
    Uint8 chunk[64 * 1024];
    bool failed = false;
    for (;;) {
        const std::size_t n = SDL_RWread(rw, chunk, 1, sizeof chunk);
        if (n == 0) {
            // SDL 2 tells the end from an error only by its error text.
            failed = size >= 0 && static_cast<Sint64>(data.size()) < size;
            break;
        }
        data.insert(data.end(), chunk, chunk + n);
    }
    SDL_RWclose(rw);
    if (failed) return std::nullopt;
    return data;
}

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return out;
    for (const SDL_Locale* l = list; l->language; ++l) {
        std::string s = l->language;
        if (l->country) s += std::string("_") + l->country;
        out.push_back(std::move(s));
    }
    SDL_free(list);
    return out;
}

std::vector<std::string> AssetFoldersNearBinary() {
#if defined(__ANDROID__)
    return {""};  // relative paths name the packaged assets
#else
    std::vector<std::string> out;
    if (char* base = SDL_GetBasePath()) {
        const std::string b = base;
        SDL_free(base);
        out.push_back(b + "assets");
        out.push_back(b + "../share/zalvora/assets");
    }
    return out;
#endif
}

namespace {
#if defined(__ANDROID__)
// The TV question asked of Android through SDL, which reaches its Java side.
class SdlDeviceBridge final : public DeviceBridge {
public:
    std::optional<int> CurrentModeType() override {
        return SDL_IsAndroidTV() ? kModeTypeTelevision : kModeTypeNormal;
    }
};
#endif
}  // namespace

void InstallSdlDevice() {
    Files::SetReader(&ReadWithSdl);
    Files::SetAssetFolders(AssetFoldersNearBinary());
    Application::SetPreferredLocales(&PreferredLocales);
#if defined(__ANDROID__)
    DeviceBridge::Install(std::make_shared<SdlDeviceBridge>());
    // Standard error goes nowhere on a phone; its log is where one looks.
    Log::SetSink([](std::string_view line) {
        __android_log_write(ANDROID_LOG_INFO, "Zalvora", std::string(line).c_str());
    });
#endif
}

}  // namespace platform::desktop
