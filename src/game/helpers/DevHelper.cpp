/*
 * Takes a screenshot when the H key goes down. Update starts TakeScreenshot, which names the file
 * by the current time, captures it and logs the resolved path.
 */
#include "game/helpers/DevHelper.h"

#include <chrono>

#include "platform/core/Log.h"
#include "platform/core/ScreenCapture.h"
#include "platform/input/Input.h"

namespace zalvora {

void DevHelper::Update() {
    if (platform::Input::GetKeyDown(platform::Key::H)) StartSequence(TakeScreenshot());
}

std::string DevHelper::NomeDoArquivo(std::uint64_t fileTime) {
    std::string nome = "screen";
    nome += std::to_string(fileTime);
    nome += ".png";
    return nome;
}

std::uint64_t DevHelper::FileTimeAgora() {
    // 1601-01-01 lies 11644473600 s before the Unix epoch.
    constexpr std::uint64_t kEpocaUnix = 11644473600ull * 10000000ull;
    const auto desdeUnix = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // Counts 100 ns ticks since 1601, hence the division of nanoseconds by 100. One second after
    // the Unix epoch gives 116444736000000000 + 10000000 = 116444736010000000.
    return kEpocaUnix + static_cast<std::uint64_t>(desdeUnix.count() / 100);
}

platform::Sequence DevHelper::TakeScreenshot() {
    // Built once and reused, so the logged path matches the captured file even though the clock
    // moves on.
    const std::string nome = NomeDoArquivo(FileTimeAgora());
    platform::ScreenCapture::CaptureScreenshot(nome, 1);
    std::string linha = "screenshot ";
    linha += platform::ScreenCapture::ResolvePath(nome);
    platform::Log::Write(linha);
    co_await platform::EndOfFrame();
}

}  // namespace zalvora
