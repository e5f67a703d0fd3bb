/*
 * Keeps the per-engine lists of drawable components and steps the particles once per frame. Each
 * Add and Remove goes through two shared templates, which keep a list free of duplicates and clear
 * out dead handles.
 */
#include "platform/render/RenderScene.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace platform {
namespace {
template <typename T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    for (const auto& r : list)
        if (r == &item) return;
    list.emplace_back(item);
}
template <typename T>
void RemoveItem(std::vector<Ref<T>>& list, T& item) {
    // Handles that no longer resolve go too, so a removal also sweeps out items that vanished
    // without removing themselves.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return !r || r == &item; }), list.end());
}
}  // namespace

RenderScene& RenderScene::Get() { return Engine::Get().GetModule<RenderScene>(); }

RenderScene* RenderScene::Find() {
    Engine* e = Engine::Current();
    return e ? e->FindModule<RenderScene>() : nullptr;
}

void RenderScene::Add(MeshRenderer& r) { AddOnce(renderers_, r); }
void RenderScene::Remove(MeshRenderer& r) { RemoveItem(renderers_, r); }
void RenderScene::Add(Light& l) { AddOnce(lights_, l); }
void RenderScene::Remove(Light& l) { RemoveItem(lights_, l); }
void RenderScene::Add(ParticleSystem& p) { AddOnce(particles_, p); }
void RenderScene::Remove(ParticleSystem& p) { RemoveItem(particles_, p); }

void RenderScene::AfterLateUpdate(float delta) {
    // The size is read anew on each pass, so the index stays valid if a Simulate call changes the
    // list.
    for (std::size_t i = 0; i < particles_.size(); ++i)
        if (ParticleSystem* p = particles_[i].Get()) p->Simulate(delta);
}

}  // namespace platform
