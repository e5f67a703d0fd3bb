#include "platform/core/Application.h"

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
    auto starts = [&](const char* p) { return locale.rfind(p, 0) == 0; };
    if (starts("pt")) return SystemLanguage::Portuguese;
    if (starts("es")) return SystemLanguage::Spanish;
    if (starts("de")) return SystemLanguage::German;
    if (starts("it")) return SystemLanguage::Italian;
    return SystemLanguage::English;
}

SystemLanguage Application::systemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return LanguageFromLocale(v);
    }
    return SystemLanguage::English;
}

int Application::targetFrameRate() { return Engine::Get().targetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { Engine::Get().SetTargetFrameRate(fps); }
int Application::screenWidth() { return Engine::Get().screenWidth(); }
int Application::screenHeight() { return Engine::Get().screenHeight(); }
void Application::SetScreenSize(int w, int h) { Engine::Get().SetScreenSize(w, h); }
std::string Application::dataPath() { return Engine::Get().config().dataDir; }
void Application::ReportPause(bool paused) { Engine::Get().ReportPause(paused); }
bool Application::paused() { return Engine::Get().paused(); }

}  // namespace platform
