#pragma once
// Handles to scene objects and components.
//
// Anything kept beyond the current call (a field, a class-wide instance)
// is a Ref<T>: it reads as none once its target has been destroyed, so a
// stale reference can never be followed. Refs copied while a template is
// being instantiated are re-pointed into the copy when their target lies
// inside the copied tree (see SceneObject::Instantiate).
#include <cstdint>
#include <memory>
#include <type_traits>

namespace platform {

class Entity;

namespace detail {
// Set while a template copy is being made; Ref copies register themselves
// here so that they can be re-pointed once the whole copy exists.
struct CloneContext;
extern thread_local CloneContext* g_cloneContext;
void RegisterRefForRemap(void* ref, void (*remap)(void*, const CloneContext&));
Entity* RemapTarget(const CloneContext& ctx, Entity* original);
}  // namespace detail

// Base of everything a Ref can point at. Holds the liveness token.
class Entity {
public:
    Entity() : alive_(std::make_shared<char>(0)) {}
    Entity(const Entity&) : alive_(std::make_shared<char>(0)) {}
    Entity& operator=(const Entity&) { return *this; }
    virtual ~Entity() = default;

    std::weak_ptr<char> AliveToken() const { return alive_; }

protected:
    // Called when the target is finally destroyed: every Ref now reads none.
    void KillToken() { alive_.reset(); }

private:
    std::shared_ptr<char> alive_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    Ref(T& target) { Assign(&target); }

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Assign(other.Get());
    }

    Ref(const Ref& other) : ptr_(other.ptr_), token_(other.token_) { RegisterIfCloning(); }
    Ref& operator=(const Ref& other) {
        ptr_ = other.ptr_;
        token_ = other.token_;
        return *this;
    }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;

    T* Get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    void Assign(T* target) {
        ptr_ = target;
        if (target) token_ = static_cast<const Entity*>(target)->AliveToken();
        else token_.reset();
    }
    void RegisterIfCloning() {
        if (detail::g_cloneContext && ptr_) detail::RegisterRefForRemap(this, &Ref::RemapThunk);
    }
    static void RemapThunk(void* self, const detail::CloneContext& ctx) {
        auto* r = static_cast<Ref*>(self);
        T* current = r->Get();
        if (!current) return;
        Entity* mapped = detail::RemapTarget(ctx, static_cast<Entity*>(current));
        if (mapped && mapped != static_cast<Entity*>(current)) r->Assign(dynamic_cast<T*>(mapped));
    }

    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace platform
