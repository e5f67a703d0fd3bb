#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/Memory.h"

namespace platform {
namespace {
// A new scene's first drawn frames compile the driver's shader variants
// for it; two cover those seen here.
constexpr int kTrimFramesAfterLoad = 2;
Engine* g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

Engine& Engine::Get() {
    if (!g_current) throw std::logic_error("no engine is running: create a platform::Engine first");
    return *g_current;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    // Two engines would share the class-wide access to "the" engine: objects
    // made for one would land in the other.
    if (g_current) throw std::logic_error("an engine is already running: one engine at a time");
    g_current = this;
    screenW_ = config_.screenWidth;
    screenH_ = config_.screenHeight;
    Log::SetStderr(config_.logToStderr);
    if (!config_.dataDir.empty()) {
        // The folder's log belongs to the run that holds its store: a run
        // refused because another one plays there says why on standard error
        // only, and leaves that run's log as it is. The lines written before
        // the lock is known go to the file once it is open.
        Log::KeepUntilFile();
        std::error_code ec;
        std::filesystem::create_directories(config_.dataDir, ec);
        if (ec) Log::Write("data folder '" + config_.dataDir + "' cannot be created (" + ec.message() + ")");
        // Its attempts to reopen a file that failed are paced by the engine's
        // own clock (wall time, as the frames are given it).
        store_.SetRetryClock([this] { return time_.realTime; });
        store_.Open(config_.dataDir + "/" + config_.storeFileName);
        if (store_.lockedOut()) {
            Log::DropKept();
        } else if (!Log::SetFile(config_.dataDir + "/zalvora.log")) {
            Log::DropKept();
            Log::Write("log file cannot be opened in '" + config_.dataDir + "', logging to standard error only");
        }
    }
}

Engine::~Engine() {
    // Normal shutdown: every object's last steps, then the store reaches disk.
    // The roots are gathered first: a last step may still create objects.
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (!o->parent_) roots.push_back(o.get());
    for (SceneObject* r : roots) r->MarkDestroyed();
    for (SceneObject* r : roots) r->FinalDestroy();
    sequences_.StopAll();
    for (auto& list : steps_) list.clear();
    for (auto& list : pendingSteps_) list.clear();
    objects_.clear();
    store_.Save();
    moduleOrder_.clear();
    // None is found while they go: the types looked up last go first.
    auto owned = std::move(modules_);
    modules_.clear();
    while (!owned.empty()) owned.pop_back();
    Log::SetFile("");
    g_current = nullptr;
}

std::size_t Engine::NextModuleSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Engine::AddModule(std::size_t slot, std::unique_ptr<EngineModule> m) {
    RemoveModule(slot);  // a second install replaces the first, never leaves it in the walk
    EngineModule* raw = m.get();
    if (modules_.size() <= slot) modules_.resize(slot + 1);
    modules_[slot] = std::move(m);
    moduleOrder_.push_back(raw);
    std::stable_sort(moduleOrder_.begin(), moduleOrder_.end(),
                     [](const EngineModule* a, const EngineModule* b) { return a->order() < b->order(); });
}

void Engine::RemoveModule(std::size_t slot) {
    if (slot >= modules_.size() || !modules_[slot]) return;
    const std::unique_ptr<EngineModule> gone = std::move(modules_[slot]);
    moduleOrder_.erase(std::remove(moduleOrder_.begin(), moduleOrder_.end(), gone.get()), moduleOrder_.end());
}

SceneObject& Engine::NewObject(const std::string& name) {
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, name)));
    objects_.back()->creationIndex_ = nextCreation_++;
    return *objects_.back();
}

// ---- scenes ----------------------------------------------------------------------

void Engine::RegisterScene(int index, const std::string& name, SceneBuilder builder) {
    scenes_.push_back({index, name, std::move(builder)});
}

bool Engine::LoadScene(int index) {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].index == index) {
            pendingLoad_ = static_cast<int>(i);
            return true;
        }
    Log::Write("scene " + std::to_string(index) + " is not registered");
    return false;
}

bool Engine::LoadScene(const std::string& name) {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) {
            pendingLoad_ = static_cast<int>(i);
            return true;
        }
    Log::Write("scene '" + name + "' is not registered");
    return false;
}

void Engine::ApplySceneLoad() {
    if (pendingLoad_ < 0) return;
    const SceneEntry& entry = scenes_[static_cast<std::size_t>(pendingLoad_)];
    pendingLoad_ = -1;

    // Unload: everything but the keep-alive trees (templates included).
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (!o->parent_ && !o->keepAlive_) roots.push_back(o.get());
    for (SceneObject* r : roots) r->MarkDestroyed();
    for (SceneObject* r : roots) r->FinalDestroy();
    ApplyDestroys();
    ForEachModule([](EngineModule* m) { m->OnSceneUnloaded(); });

    // Build; creation steps run once the whole scene exists.
    active_ = {entry.index, entry.name};
    building_ = true;
    GuardedCall("scene builder", entry.name, entry.builder);
    building_ = false;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject* o = objects_[i].get();
        if (!o->destroyRequested_ && o->activeInHierarchy()) o->RunEnableSteps();
    }
    ForEachModule([](EngineModule* m) { m->OnSceneLoaded(); });
    // The old scene and the builders' temporaries are free now, and so
    // are, after the scene's first drawn frames, the renderer's: handed
    // back before more is allocated on top, so the peak stays lower.
    ReturnFreeMemory();
    trimFrames_ = kTrimFramesAfterLoad;
}

// ---- step lists -----------------------------------------------------------------------

void Engine::RegisterSteps(Component& c) {
    c.stepOrder_ = nextComponentOrder_++;
    const SceneObject& o = *c.owner_;
    if (o.template_) return;  // never stepped; its copies register themselves
    const StepEntry e{&c, o.creationIndex_, c.stepOrder_};
    const std::uint8_t bits[kStepLists] = {Component::kUpdateStep, Component::kLateUpdateStep,
                                           Component::kGuiStep};
    for (int i = 0; i < kStepLists; ++i) {
        if (!(c.steps_ & bits[i])) continue;
        if (inStep_) pendingSteps_[i].push_back(e);
        else InsertStep(steps_[i], e);
    }
}

void Engine::InsertStep(std::vector<StepEntry>& list, const StepEntry& e) {
    // Nearly always an append: new components mostly sit on new objects.
    auto pos = list.end();
    while (pos != list.begin() && e < *std::prev(pos)) --pos;
    list.insert(pos, e);
}

void Engine::PurgeDestroyedSteps() {
    if (!purgeSteps_) return;
    purgeSteps_ = false;
    auto gone = [](const StepEntry& e) { return e.component->destroyRequested_; };
    for (auto* lists : {steps_, pendingSteps_})
        for (int i = 0; i < kStepLists; ++i)
            lists[i].erase(std::remove_if(lists[i].begin(), lists[i].end(), gone), lists[i].end());
}

template <typename Fn>
void Engine::RunStep(StepIndex step, Fn&& fn) {
    inStep_ = true;
    const auto& list = steps_[step];
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].component;
        if (!c->enabled_ || c->destroyRequested_ || !c->startCalled_) continue;
        const SceneObject* o = c->owner_;
        if (o->destroyRequested_ || !o->activeInHierarchy()) continue;
        GuardedCall(step == kUpdateList ? "Update" : step == kLateUpdateList ? "LateUpdate" : "OnGUI", c->name(),
                    [&] { fn(*c); });
    }
    inStep_ = false;
    for (int i = 0; i < kStepLists; ++i) {
        for (const StepEntry& e : pendingSteps_[i]) InsertStep(steps_[i], e);
        pendingSteps_[i].clear();
    }
}

// ---- destruction ---------------------------------------------------------------------

void Engine::ApplyDestroys() {
    // OnDestroy may ask for more destroys: drain until nothing is left.
    // Step lists drop the destroyed components before any of them is freed.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        PurgeDestroyedSteps();
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            SceneObject* o = c->owner_;
            if (o->destroyRequested_) continue;  // goes with its object
            c->RunDestroy();
            auto& list = o->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (SceneObject* o : objs) o->FinalDestroy();
        for (SceneObject* o : objs)
            if (o->parent_) {
                auto& sib = o->parent_->children_;
                sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
                o->parent_ = nullptr;
            }
    }
    if (!freeObjects_) return;
    freeObjects_ = false;
    PurgeDestroyedSteps();
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyRequested_; }),
                   objects_.end());
}

// ---- the frame -----------------------------------------------------------------------

// A hook may create a module (the first collider made inside a button
// handler brings the physics world): walk a copy of the list, so the new one
// joins from the next hook on and the walk is never invalidated.
template <typename Fn>
void Engine::ForEachModule(Fn&& fn) {
    moduleSnapshot_.assign(moduleOrder_.begin(), moduleOrder_.end());
    for (std::size_t i = 0; i < moduleSnapshot_.size(); ++i) fn(moduleSnapshot_[i]);
}

// By index: a hook may create objects (they join the walk).
template <typename Fn>
void Engine::SendToAllComponents(std::string_view step, Fn&& fn) {
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->SendToComponents(step, fn);
}

// Start of every enabled component that is awake and has not had it yet;
// walked only when some component has woken or been enabled since.
void Engine::RunStarts() {
    if (!startPending_) return;
    startPending_ = false;
    SendToAllComponents("Start", [](Component& c) {
        if (!c.enabled_ || c.startCalled_) return;
        c.startCalled_ = true;
        c.Start();
    });
}

void Engine::Frame(double wallDelta) {
    if (wallDelta < 0) wallDelta = 0;
    ++time_.frame;
    time_.unscaledDelta = static_cast<float>(wallDelta);
    time_.realTime += wallDelta;
    time_.delta = std::min(static_cast<float>(wallDelta), Time::kMaxDelta) * time_.scale;
    time_.time += time_.delta;
    sequences_.SetClock(time_.time, time_.frame);

    // 1. scene load
    ApplySceneLoad();
    // 2. input
    input_.BeginFrame();
    // 3. Start
    RunStarts();
    // 4. physics
    time_.fixedAccumulator += time_.delta;
    while (time_.fixedAccumulator + 1e-7 >= Time::fixedDeltaTime) {
        time_.fixedAccumulator -= Time::fixedDeltaTime;
        ForEachModule([&](EngineModule* m) { m->FixedStep(Time::fixedDeltaTime); });
    }
    ForEachModule([&](EngineModule* m) { m->AfterPhysics(); });
    // 5. pointer
    bool consumed = false;
    ForEachModule([&](EngineModule* m) { m->Pointer(consumed); });
    // 6. Update
    RunStep(kUpdateList, [](Component& c) { c.Update(); });
    // 7. sequences: next frame and seconds
    sequences_.ResumeFrame();
    // 8. animations
    ForEachModule([&](EngineModule* m) { m->Animate(time_.delta); });
    // 9. LateUpdate
    RunStep(kLateUpdateList, [](Component& c) { c.LateUpdate(); });
    ForEachModule([&](EngineModule* m) { m->AfterLateUpdate(time_.delta); });
    // 10. render, then the GUI passes
    ForEachModule([&](EngineModule* m) { m->Render(); });
    ForEachModule([&](EngineModule* m) { m->BeginGui(); });
    RunStep(kGuiList, [](Component& c) { c.OnGUI(); });
    ForEachModule([&](EngineModule* m) { m->EndGui(); });
    // 11. sequences: end of frame
    sequences_.ResumeEndOfFrame();
    // 12. destroys, present
    ApplyDestroys();
    ForEachModule([&](EngineModule* m) { m->Present(); });
    if (trimFrames_ > 0 && wallDelta > 0) {
        --trimFrames_;
        ReturnFreeMemory();
    }
}

void Engine::ReportPause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    SendToAllComponents("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
}

// ---- static access -----------------------------------------------------------------------

void SceneManager::LoadScene(int index) { Engine::Get().LoadScene(index); }
void SceneManager::LoadScene(const std::string& name) { Engine::Get().LoadScene(name); }
SceneInfo SceneManager::GetActiveScene() { return Engine::Get().activeScene(); }

float Time::deltaTime() { return Engine::Get().time().delta; }
float Time::unscaledDeltaTime() { return Engine::Get().time().unscaledDelta; }
float Time::timeScale() { return Engine::Get().time().scale; }
// Negative, not a number or infinite: time stands still. A NaN would stay in
// the clock for good, and an infinite scale would never drain the physics steps.
void Time::SetTimeScale(float s) { Engine::Get().time().scale = s >= 0 && std::isfinite(s) ? s : 0; }
double Time::time() { return Engine::Get().time().time; }
double Time::realtimeSinceStartup() { return Engine::Get().time().realTime; }
std::uint64_t Time::frameCount() { return Engine::Get().time().frame; }

}  // namespace platform
