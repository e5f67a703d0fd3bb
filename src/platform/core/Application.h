#pragma once
// The application as the game sees it: quit, version, system language,
// target frame rate, screen size, foreground/background reports.
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class SystemLanguage { English, Portuguese, Spanish, German, Italian };

class Application {
public:
    static void Quit();
    static bool quitRequested();
    // The project version set by the build.
    static std::string version();
    // From LC_ALL, then LC_MESSAGES, then LANG (the first one set and not
    // empty; a desktop's own order), else the device's first preferred
    // locale (SDL's list: a phone sets no variables): pt* Portuguese, es*
    // Spanish, de* German, it* Italian, anything else or nothing English.
    static SystemLanguage systemLanguage();
    // The device's preferred locales, most preferred first ("pt_BR", "de").
    using LocaleSource = std::function<std::vector<std::string>()>;
    static void SetPreferredLocales(LocaleSource source);
    static SystemLanguage LanguageFromLocale(const std::string& locale);

    // Frames per second the frame pacer aims at (the options record sets it).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Screen (window) size in pixels; the backend keeps it current.
    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int width, int height);

    // The part of the screen nothing hides (no notch, no rounded corner), in
    // pixels from the top-left; the whole screen where nothing is hidden.
    struct Area {
        float x = 0, y = 0, width = 0, height = 0;
    };
    static Area safeArea();

    // Folder where everything the game writes lives.
    static std::string dataPath();

    // Reported by the backend: the application lost or regained the
    // foreground. Every awake component's OnApplicationPause runs.
    static void ReportPause(bool paused);
    static bool paused();
};

}  // namespace platform
