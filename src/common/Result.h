#pragma once

#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace lumeno {

// The error side of a Result, spelled out at the return so that a failure
// never reads like a value: `return Failure(reason);`.
template <typename E>
struct Failure {
    // A constructor rather than an aggregate: clang before 16 cannot
    // initialise an aggregate from parentheses.
    explicit Failure(E error) : error(std::move(error)) {}
    E error;
};
template <typename E>
Failure(E) -> Failure<E>;

// A value, or the reason there is none. What a caller gets back from an
// operation that can fail for a reason worth telling; "absent" with no reason
// stays std::optional. Reading the side that is not there is a programming
// error (checked in debug builds).
template <typename T, typename E>
class [[nodiscard]] Result {
public:
    Result(T value) : state(std::in_place_index<0>, std::move(value)) {}
    template <typename F, typename = std::enable_if_t<std::is_constructible_v<E, F&&>>>
    Result(Failure<F> failure) : state(std::in_place_index<1>, std::move(failure.error))
    {
    }

    bool ok() const { return state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const&
    {
        assert(ok());
        return *std::get_if<0>(&state);
    }
    T& value() &
    {
        assert(ok());
        return *std::get_if<0>(&state);
    }
    T&& value() &&
    {
        assert(ok());
        return std::move(*std::get_if<0>(&state));
    }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    const E& error() const
    {
        assert(!ok());
        return *std::get_if<1>(&state);
    }

    template <typename U>
    T valueOr(U&& fallback) const&
    {
        return ok() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

    friend bool operator==(const Result&, const Result&) = default;

private:
    // By index: T and E may be the same type.
    std::variant<T, E> state;
};

// Done, or the reason it could not be done.
template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    template <typename F, typename = std::enable_if_t<std::is_constructible_v<E, F&&>>>
    Result(Failure<F> failure) : reason(std::in_place, std::move(failure.error))
    {
    }

    bool ok() const { return !reason; }
    explicit operator bool() const { return ok(); }

    const E& error() const
    {
        assert(!ok());
        return *reason;
    }

    friend bool operator==(const Result&, const Result&) = default;

private:
    std::optional<E> reason;
};

} // namespace lumeno
