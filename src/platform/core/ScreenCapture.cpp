/*
 * Resolves a screenshot's file name and queues the request on the engine's ScreenCaptureQueue;
 * nothing is captured here. Without a current engine the request is dropped with no log line.
 */
#include "platform/core/ScreenCapture.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

std::string ScreenCapture::ResolvePath(const std::string& fileName) {
    const std::filesystem::path p(fileName);
    // Only a bare name is moved: with dataDir "d", "a.png" becomes d/screenshots/a.png, while
    // "x/a.png" stays as given.
    if (p.is_absolute() || p.has_parent_path()) return fileName;
    Engine* e = Engine::Current();
    const std::string dir = e ? e->config().dataDir : std::string();
    if (dir.empty()) return fileName;
    return (std::filesystem::path(dir) / "screenshots" / p).string();
}

void ScreenCapture::CaptureScreenshot(const std::string& fileName, int superSize) {
    Engine* e = Engine::Current();
    if (!e) return;
    if (fileName.empty()) {
        Log::Write("screenshot skipped: empty file name");
        return;
    }
    if (superSize != 1) {
        Log::Write("screenshot scale " + std::to_string(superSize) + " not supported, using 1");
        superSize = 1;
    }
    ScreenshotRequest r{ResolvePath(fileName), superSize};
    auto& q = e->GetModule<ScreenCaptureQueue>();
    // Remember comes first, because the move into Add may leave r emptied.
    q.Remember(r);
    q.Add(std::move(r));
}

}  // namespace platform
