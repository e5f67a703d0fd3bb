/*
 * Static front for the running engine: most calls forward to Engine::Get(), which throws
 * std::logic_error when no engine exists. The version and language functions need no engine; the
 * language comes from the environment first, then from the installed locale source.
 */
#include "platform/core/Application.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Engine.h"

#ifndef ZALVORA_VERSION
#define ZALVORA_VERSION "0.0.0"
#endif

namespace platform {

void Application::Quit() { Engine::Get().RequestQuit(); }
bool Application::quitRequested() { return Engine::Get().quitRequested(); }
std::string Application::version() { return ZALVORA_VERSION; }

SystemLanguage Application::LanguageFromLocale(const std::string& locale) {
    // A case-sensitive prefix test, so region and encoding do not matter: "pt_BR.UTF-8" starts
    // with "pt" and gives Portuguese, while "C" falls through to English.
    auto starts = [&](const char* p) { return locale.rfind(p, 0) == 0; };
    if (starts("pt")) return SystemLanguage::Portuguese;
    if (starts("es")) return SystemLanguage::Spanish;
    if (starts("de")) return SystemLanguage::German;
    if (starts("it")) return SystemLanguage::Italian;
    return SystemLanguage::English;
}

namespace {
Application::LocaleSource& Locales() {
    static Application::LocaleSource source;
    return source;
}
}  // namespace

void Application::SetPreferredLocales(LocaleSource source) { Locales() = std::move(source); }

SystemLanguage Application::systemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first non-empty variable decides alone: with LC_ALL=C and LANG=de_DE the answer is
        // English, and neither LANG nor the locale source is consulted.
        if (v && *v) return LanguageFromLocale(v);
    }
    // With no source installed the std::function is empty, and calling it would throw
    // std::bad_function_call.
    if (Locales())
        for (const std::string& l : Locales()())
            if (!l.empty()) return LanguageFromLocale(l);
    return SystemLanguage::English;
}

int Application::targetFrameRate() { return Engine::Get().targetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { Engine::Get().SetTargetFrameRate(fps); }
int Application::screenWidth() { return Engine::Get().screenWidth(); }
int Application::screenHeight() { return Engine::Get().screenHeight(); }
void Application::SetScreenSize(int w, int h) { Engine::Get().SetScreenSize(w, h); }
Application::Area Application::safeArea() {
    const Engine& e = Engine::Get();
    const ScreenInsets& in = e.safeInsets();
    const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    // Insets that would leave less than half the screen are not believed.
    const float l = std::clamp(static_cast<float>(in.left), 0.f, w / 4), r = std::clamp(static_cast<float>(in.right), 0.f, w / 4);
    const float t = std::clamp(static_cast<float>(in.top), 0.f, h / 4), b = std::clamp(static_cast<float>(in.bottom), 0.f, h / 4);
    // On a 1000 x 800 screen, insets of left 300 and top 40 give l = 250 and t = 40; with none
    // right or below, the area is {250, 40, 750, 760}.
    return {l, t, w - l - r, h - t - b};
}
std::string Application::dataPath() { return Engine::Get().config().dataDir; }
void Application::ReportPause(bool paused) { Engine::Get().ReportPause(paused); }
bool Application::paused() { return Engine::Get().paused(); }

}  // namespace platform
