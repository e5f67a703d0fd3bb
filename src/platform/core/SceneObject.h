#pragma once
// SceneObject: a named, tagged node of the scene with a Transform and
// components. The engine owns every object; code keeps Ref<SceneObject>.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Guarded.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {

class Engine;

class SceneObject final : public Entity {
public:
    // ---- Creating and destroying ------------------------------------------
    // A new empty object in the current scene (as a child of parent if given).
    // A child of a template is itself part of that template.
    static SceneObject& Create(const std::string& name, SceneObject* parent = nullptr);
    // A template: an object kept out of the world (no steps, no physics, not
    // drawn) to be copied with Instantiate. It belongs to the scene that made it.
    static SceneObject& CreateTemplate(const std::string& name);
    // Deep copy of an object, its children and components with their field
    // values. References inside the copied tree point into the copy; others
    // keep their targets. The copy is never a template.
    static SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    static SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position,
                                    const glm::quat& rotation);
    // Destroy at the end of the frame. From now on the object (and its
    // children) get no step but OnDisable now and OnDestroy at that point.
    static void Destroy(SceneObject& object);
    static void Destroy(Component& component);
    // Survive scene loads (applies to the object's whole tree; a child is
    // first made a root).
    static void KeepAlive(SceneObject& object);
    // First object with that name that is active in the hierarchy, or none.
    static SceneObject* Find(std::string_view name);
    // First object with that tag, active in the hierarchy, or none.
    static SceneObject* FindWithTag(std::string_view tag);

    // ---- Identity -------------------------------------------------------
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    bool isTemplate() const { return template_; }
    bool keepAlive() const;
    bool destroyRequested() const { return destroyRequested_; }
    std::uint64_t creationIndex() const { return creationIndex_; }

    // ---- Activity -------------------------------------------------------
    bool activeSelf() const { return active_; }
    // Active itself and every ancestor active (templates never are).
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // ---- Hierarchy ------------------------------------------------------
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // worldPositionStays keeps the world pose; otherwise the local pose is kept.
    void SetParent(SceneObject* newParent, bool worldPositionStays = true);
    // Descendant with that name (depth first), or none; inactive ones too.
    SceneObject* FindChild(std::string_view name) const;
    SceneObject& root();

    // ---- Components -----------------------------------------------------
    Transform& transform() const { return *transform_; }

    // Adds a component. At run time on an active object its Awake and
    // OnEnable run before this returns; inside a scene builder they run
    // once the builder has returned; on an inactive object, at activation.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->steps_ = detail::StepsOf<T>();
        if constexpr (std::is_copy_constructible_v<T>) {
            c->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(src));
            };
        }
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }

    template <typename T> T* GetComponent() const {
        for (const auto& c : components_)
            if (c->destroyRequested_) continue;
            else if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyRequested_) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (T* t = GetComponent<T>()) return t;
        for (const SceneObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <typename T> T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The one walk that delivers a hook to an object's components: fn runs
    // on every awake component (enabled or not) while the object is active
    // and not being destroyed, guarded under the step's name (see
    // GuardedCall). Stops early once a call deactivates or destroys the
    // object. The engine's Start and pause steps and the world layers'
    // contact, trigger and pointer hooks all go through it.
    template <typename Fn> void SendToComponents(std::string_view step, Fn&& fn) {
        if (destroyRequested_ || !activeInHierarchy()) return;
        for (std::size_t j = 1; j < components_.size(); ++j) {  // 0 is the transform
            Component* c = components_[j].get();
            if (!c->awakeCalled() || c->destroyRequested()) continue;
            GuardedCall(step, name_, [&] { fn(*c); });
            if (destroyRequested_ || !activeInHierarchy()) break;
        }
    }

    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

private:
    friend class Engine;
    friend class Component;
    explicit SceneObject(Engine& engine, std::string name);

    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy())
            for (T* t : GetComponents<T>()) out.push_back(t);
        for (const SceneObject* child : children_) child->template CollectInChildren<T>(out, includeInactive);
    }
    // c as a T, or null. A final type is matched by its exact type, which
    // costs a fraction of a dynamic_cast: components are looked up many
    // times a frame.
    template <typename T> static T* As(Component* c) {
        if constexpr (std::is_final_v<T>) return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else return dynamic_cast<T*>(c);
    }
    void Attach(std::unique_ptr<Component> component);
    static SceneObject& InstantiateImpl(const SceneObject& original, SceneObject* parent,
                                        const glm::vec3* position, const glm::quat* rotation);
    // Awake (if not yet) and OnEnable of each component, in attach order,
    // while the object stays active.
    void RunEnableSteps();
    // OnDisable of each component; their sequences stop.
    void RunDisableSteps();
    // The objects of this tree that are active in the hierarchy.
    std::vector<SceneObject*> ActiveTree();
    // Enable steps on every object of this tree that is active in the hierarchy.
    void EnableTree();
    void MarkDestroyed();
    void FinalDestroy();

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool template_ = false;
    bool keepAlive_ = false;
    bool destroyRequested_ = false;
    std::uint64_t creationIndex_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
};

template <typename T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }

}  // namespace platform
