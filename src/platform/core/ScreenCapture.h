#pragma once
// Screenshots to a file. The game asks; the backend that owns the pixels
// writes the file when it presents the frame being drawn (so a request made
// in Update or OnGUI captures that same frame). Without such a backend
// (headless) the request is only remembered and dropped at present.
#include <string>
#include <vector>

#include "platform/core/EngineModule.h"

namespace platform {

struct ScreenshotRequest {
    std::string path;   // absolute or relative to the working folder, resolved
    int superSize = 1;  // scale factor; only 1 is supported (others log and use 1)
};

class ScreenCapture {
public:
    // A relative name goes into the data folder's screenshots/ (created on
    // demand by the writer); an absolute path, or one with a folder, is kept.
    static void CaptureScreenshot(const std::string& fileName, int superSize = 1);
    // Where CaptureScreenshot(fileName) writes.
    static std::string ResolvePath(const std::string& fileName);
};

// Per-engine queue of requests; the backend takes them at present.
class ScreenCaptureQueue : public EngineModule {
public:
    // After every other module's Present: what no backend took is dropped.
    int order() const override { return module_order::kScreenCapture; }
    void Add(ScreenshotRequest r) { pending_.push_back(std::move(r)); }
    std::vector<ScreenshotRequest> Take() {
        auto out = std::move(pending_);
        pending_.clear();
        return out;
    }
    const std::vector<ScreenshotRequest>& pending() const { return pending_; }
    // Every request ever made (tests look at it).
    const std::vector<ScreenshotRequest>& history() const { return history_; }
    void Remember(const ScreenshotRequest& r) { history_.push_back(r); }
    void Present() override { pending_.clear(); }

private:
    std::vector<ScreenshotRequest> pending_;
    std::vector<ScreenshotRequest> history_;
};

}  // namespace platform
