#include "platform/core/Application.h"

#include <cstdlib>

#include "platform/core/Engine.h"

#ifndef ZALVORA_VERSION
#define ZALVORA_VERSION "0.0.0"
#endif

namespace platform {

void Application::Quit() { Engine::Current()->RequestQuit(); }
bool Application::quitRequested() { return Engine::Current()->quitRequested(); }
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

int Application::targetFrameRate() { return Engine::Current()->targetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { Engine::Current()->SetTargetFrameRate(fps); }
int Application::screenWidth() { return Engine::Current()->screenWidth(); }
int Application::screenHeight() { return Engine::Current()->screenHeight(); }
void Application::SetScreenSize(int w, int h) { Engine::Current()->SetScreenSize(w, h); }
std::string Application::dataPath() { return Engine::Current()->config().dataDir; }
void Application::ReportPause(bool paused) { Engine::Current()->ReportPause(paused); }
bool Application::paused() { return Engine::Current()->paused(); }

}  // namespace platform
