#pragma once
// The device's own answers, asked through SDL, so that one build serves a
// desktop and a phone: the data folder, reading packaged files, the
// preferred languages, whether the device is a TV, and where the log goes.
//
// On a Linux desktop the answers are what they always were there: the data
// folder $XDG_DATA_HOME/zalvora (else ~/.local/share/zalvora), files read
// from disk, the log on standard error, never a TV (unless --tv).
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Files.h"

namespace platform::desktop {

// SDL's folder for this app's own data (its pref path, made if missing),
// without the trailing '/'; none when SDL has none. An XDG_DATA_HOME set
// but empty counts as unset, as the XDG rules say (SDL would take it as "/").
std::optional<std::string> PreferredDataFolder(const char* app);
// The whole file through SDL_RWFromFile (on Android, also the app's assets).
std::optional<Files::Bytes> ReadWithSdl(const std::string& path);
// The device's preferred locales, most preferred first ("pt_BR", "de").
std::vector<std::string> PreferredLocales();
// Where the app's assets are: beside the binary (assets/, or
// ../share/zalvora/assets once installed); the packaged root on Android.
std::vector<std::string> AssetFoldersNearBinary();

// Installs all of the above in the engine layer (Files, Application's
// locales; on Android the TV bridge and the log sink). Once, early in main().
void InstallSdlDevice();

}  // namespace platform::desktop
