#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace lumeno {

template <typename T>
class WeakPtrFactory;

// A reference to an object with one owner that knows when the object is
// gone: a callback that may outlive its target holds one of these instead
// of a raw pointer, and does nothing once the target went.
//
// Copied and passed along on any thread, but read only on the main thread,
// where the owner's factory invalidates it: that confinement is what makes a
// plain flag enough.
template <typename T>
class WeakPtr {
public:
    WeakPtr() = default;

    // Null once the target is gone.
    T* get() const { return alive && *alive ? target : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    friend class WeakPtrFactory<T>;
    WeakPtr(std::shared_ptr<const bool> alive, T* target) : alive(std::move(alive)), target(target) {}

    std::shared_ptr<const bool> alive;
    T* target = nullptr;
};

// A callable that calls `method` on the target while it exists; once the
// target is gone it does nothing, or answers the result type's default
// (false, an empty optional).
template <typename T, typename Method>
auto weakly(WeakPtr<T> target, Method method)
{
    return [target = std::move(target), method](auto... args) {
        using Result = std::invoke_result_t<Method, T&, decltype(args)...>;
        if (T* self = target.get()) {
            return std::invoke(method, *self, args...);
        }
        if constexpr (!std::is_void_v<Result>) {
            return Result{};
        }
    };
}

// Hands out WeakPtrs to its owner and invalidates them all when it goes.
// Declared as the owner's last member, so that it goes first: no callback
// reaches an owner whose other members are already being torn down.
template <typename T>
class WeakPtrFactory {
public:
    explicit WeakPtrFactory(T& owner) : owner(owner) {}
    ~WeakPtrFactory() { *alive = false; }
    WeakPtrFactory(const WeakPtrFactory&) = delete;
    WeakPtrFactory& operator=(const WeakPtrFactory&) = delete;

    WeakPtr<T> weakPtr() const { return WeakPtr<T>(alive, &owner); }

    // The owner's callback for `method`, as `lumeno::weakly` makes it.
    template <typename Method>
    auto weakly(Method method) const
    {
        return lumeno::weakly(weakPtr(), std::move(method));
    }

private:
    T& owner;
    const std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace lumeno
