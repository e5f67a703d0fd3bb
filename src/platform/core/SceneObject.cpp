#include "platform/core/SceneObject.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

// ---- template copies: re-pointing references ---------------------------------

namespace detail {
struct CloneContext {
    std::unordered_map<const Entity*, Entity*> map;
    std::vector<std::pair<void*, void (*)(void*, const CloneContext&)>> pending;
};
thread_local CloneContext* g_cloneContext = nullptr;

void RegisterRefForRemap(void* ref, void (*remap)(void*, const CloneContext&)) {
    g_cloneContext->pending.emplace_back(ref, remap);
}

Entity* RemapTarget(const CloneContext& ctx, Entity* original) {
    auto it = ctx.map.find(original);
    return it == ctx.map.end() ? original : it->second;
}
}  // namespace detail

// ---- construction ----------------------------------------------------------------

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->owner_ = this;
    t->awakeCalled_ = t->startCalled_ = true;  // the transform has no steps of its own
    t->steps_ = 0;
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(const std::string& name, SceneObject* parent) {
    SceneObject& o = Engine::Get().NewObject(name);
    if (parent) {
        o.template_ = parent->template_;
        o.SetParent(parent, false);
    }
    return o;
}

SceneObject& SceneObject::CreateTemplate(const std::string& name) {
    SceneObject& o = Engine::Get().NewObject(name);
    o.template_ = true;
    return o;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component* raw = c.get();
    // Added to an object on its way out: it goes with it, unstepped.
    if (destroyRequested_) raw->destroyRequested_ = true;
    components_.push_back(std::move(c));
    if (!destroyRequested_) engine_->RegisterSteps(*raw);
    if (template_ || destroyRequested_ || engine_->building() || !activeInHierarchy()) return;
    engine_->NoteStartPending();
    raw->RunAwake();
    raw->RunEnable();
}

// ---- activity ----------------------------------------------------------------------

bool SceneObject::activeInHierarchy() const {
    if (template_) return false;
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

bool SceneObject::keepAlive() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->keepAlive_;
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void SceneObject::RunEnableSteps() {
    engine_->NoteStartPending();
    // By index: a step may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (destroyRequested_ || !activeInHierarchy()) return;
        Component* c = components_[i].get();
        if (c->destroyRequested_) continue;
        c->RunAwake();
        c->RunEnable();
    }
}

void SceneObject::RunDisableSteps() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        engine_->sequences().StopAllOf(*c);
        c->RunDisable();
    }
}

namespace {
void CollectTree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (SceneObject* c : o.children()) CollectTree(*c, out);
}
}  // namespace

std::vector<SceneObject*> SceneObject::ActiveTree() {
    std::vector<SceneObject*> tree, active;
    CollectTree(*this, tree);
    for (SceneObject* o : tree)
        if (o->activeInHierarchy()) active.push_back(o);
    return active;
}

// The tree is gathered first: an enable step may create or move objects.
void SceneObject::EnableTree() {
    for (SceneObject* o : ActiveTree())
        if (o->activeInHierarchy() && !o->destroyRequested_) o->RunEnableSteps();
}

void SceneObject::SetActive(bool active) {
    if (active == active_ || destroyRequested_) return;
    const std::vector<SceneObject*> wasActive = active ? std::vector<SceneObject*>() : ActiveTree();
    active_ = active;
    if (template_ || engine_->building()) return;
    if (active) EnableTree();
    else
        for (SceneObject* o : wasActive) o->RunDisableSteps();
}

// ---- hierarchy ---------------------------------------------------------------------

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Write("SetParent refused: '" + newParent->name_ + "' is a descendant of '" + name_ + "'");
            return;
        }
    const glm::vec3 worldPos = transform_->position();
    const glm::quat worldRot = transform_->rotation();
    const glm::vec3 worldScale = transform_->lossyScale();
    // Moving under an inactive parent (or out from under one) changes the
    // activity of the whole subtree, just as SetActive does.
    const std::vector<SceneObject*> wasActive = ActiveTree();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        transform_->SetPosition(worldPos);
        transform_->SetRotation(worldRot);
        const glm::vec3 ps = parent_ ? parent_->transform_->lossyScale() : glm::vec3(1.0f);
        transform_->SetLocalScale(worldScale / ps);
    }
    // Under an object on its way out: goes with it (it is freed with it).
    if (parent_ && parent_->destroyRequested_ && !destroyRequested_) {
        Destroy(*this);
        return;
    }
    // Destroyed and leaving its dying tree in a last step: it still goes, on
    // its own (its last steps, then out of its new parent's children).
    if (destroyRequested_) engine_->QueueDestroy(*this);
    if (destroyRequested_ || engine_->building()) return;
    const bool nowActive = activeInHierarchy();
    if (!wasActive.empty() && !nowActive) {
        for (SceneObject* o : wasActive) o->RunDisableSteps();
    } else if (wasActive.empty() && nowActive) {
        EnableTree();
    }
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (SceneObject* c : children_) {
        if (c->name_ == name) return c;
        if (SceneObject* d = c->FindChild(name)) return d;
    }
    return nullptr;
}

SceneObject* SceneObject::Find(std::string_view name) {
    for (const auto& o : Engine::Get().objects())
        if (o->name_ == name && !o->destroyRequested_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    for (const auto& o : Engine::Get().objects())
        if (o->tag_ == tag && !o->destroyRequested_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void SceneObject::KeepAlive(SceneObject& object) {
    if (object.parent_) object.SetParent(nullptr, true);
    object.keepAlive_ = true;
}

// ---- copies --------------------------------------------------------------------------

namespace {
SceneObject& CopyTree(const SceneObject& src, SceneObject* parent, detail::CloneContext& ctx) {
    SceneObject& dst = SceneObject::Create(src.name(), nullptr);
    ctx.map[&src] = &dst;
    ctx.map[&src.transform()] = &dst.transform();
    dst.SetTag(src.tag());
    if (parent) dst.SetParent(parent, false);
    dst.transform().SetLocalPosition(src.transform().localPosition());
    dst.transform().SetLocalRotation(src.transform().localRotation());
    dst.transform().SetLocalScale(src.transform().localScale());
    for (SceneObject* child : src.children()) CopyTree(*child, &dst, ctx);
    return dst;
}
}  // namespace

SceneObject& SceneObject::Instantiate(const SceneObject& original, SceneObject* parent) {
    return InstantiateImpl(original, parent, nullptr, nullptr);
}

SceneObject& SceneObject::Instantiate(const SceneObject& original, const glm::vec3& position,
                                      const glm::quat& rotation) {
    return InstantiateImpl(original, nullptr, &position, &rotation);
}

SceneObject& SceneObject::InstantiateImpl(const SceneObject& original, SceneObject* parent,
                                          const glm::vec3* position, const glm::quat* rotation) {
    Engine& engine = Engine::Get();
    detail::CloneContext ctx;
    // Objects first (inactive until the copy is complete), then components.
    // Placed under its parent only once the tree is copied: the parent may
    // lie inside the original tree, which must not copy the copy.
    SceneObject& copy = CopyTree(original, nullptr, ctx);
    if (parent) copy.SetParent(parent, false);
    // The pose is set before the copy wakes so that Awake sees where it is.
    if (position) copy.transform().SetPosition(*position);
    if (rotation) copy.transform().SetRotation(*rotation);
    std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
    for (const auto& [from, to] : ctx.map)
        if (auto* so = dynamic_cast<const SceneObject*>(from)) pairs.emplace_back(so, static_cast<SceneObject*>(to));
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return a.first->creationIndex() < b.first->creationIndex(); });
    for (auto& [from, to] : pairs) to->active_ = false;

    detail::g_cloneContext = &ctx;
    for (auto& [from, to] : pairs) {
        for (std::size_t i = 1; i < from->components_.size(); ++i) {  // 0 is the transform
            const Component& c = *from->components_[i];
            if (c.destroyRequested_) continue;
            if (!c.cloner_) {
                Log::Write("Instantiate: a component of '" + from->name_ + "' cannot be copied, skipped");
                continue;
            }
            std::unique_ptr<Component> cc = c.cloner_(c);
            cc->cloner_ = c.cloner_;
            ctx.map[&c] = cc.get();
            cc->owner_ = to;
            // Under an object on its way out (as Attach does): goes with it, unstepped.
            if (to->destroyRequested_) cc->destroyRequested_ = true;
            else engine.RegisterSteps(*cc);
            to->components_.push_back(std::move(cc));
        }
    }
    detail::g_cloneContext = nullptr;
    for (auto& [ref, remap] : ctx.pending) remap(ref, ctx);

    // Now bring the copy to life with the activity flags of the original.
    for (auto& [from, to] : pairs) to->active_ = from->active_;
    if (!engine.building()) copy.EnableTree();
    return copy;
}

// ---- destruction ---------------------------------------------------------------------

void SceneObject::MarkDestroyed() {
    if (destroyRequested_) return;
    const bool wasActive = activeInHierarchy();
    destroyRequested_ = true;
    engine_->NoteDestroyRequested();
    // By index: a last step may add components or children to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        engine_->sequences().StopAllOf(*c);
        c->destroyRequested_ = true;
        if (wasActive) c->RunDisable();
    }
    // A copy of the list: a child may leave it in its last steps; one added
    // meanwhile is destroyed by SetParent.
    const std::vector<SceneObject*> children = children_;
    for (SceneObject* child : children) child->MarkDestroyed();
}

void SceneObject::FinalDestroy() {
    const std::vector<SceneObject*> children = children_;  // as in MarkDestroyed
    for (SceneObject* child : children) child->FinalDestroy();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c != transform_) c->RunDestroy();
    }
}

void SceneObject::Destroy(SceneObject& object) {
    if (object.destroyRequested_) return;
    object.MarkDestroyed();
    object.engine_->QueueDestroy(object);
}

void SceneObject::Destroy(Component& component) {
    if (&component == component.owner_->transform_) {
        Log::Write("Destroy refused: the transform of '" + component.owner_->name_ + "' cannot be removed");
        return;
    }
    if (component.destroyRequested_) return;
    SceneObject& o = *component.owner_;
    o.engine_->sequences().StopAllOf(component);
    component.destroyRequested_ = true;
    o.engine_->NoteDestroyRequested();
    component.RunDisable();
    o.engine_->QueueDestroy(component);
}

}  // namespace platform
