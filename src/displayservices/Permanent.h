#pragma once

#include <memory>
#include <utility>

namespace lumeno::displayservices {

// Holds a T that is made with it and deliberately never destroyed: for an
// object that threads may still be using while the process exits.
template <typename T>
class Permanent {
public:
    template <typename... Arguments>
    explicit Permanent(Arguments&&... arguments)
    {
        std::construct_at(&value, std::forward<Arguments>(arguments)...);
    }
    ~Permanent() {} // leaves `value` alone on purpose
    Permanent(const Permanent&) = delete;
    Permanent& operator=(const Permanent&) = delete;

    T& get() { return value; }

private:
    union {
        T value;
    };
};

} // namespace lumeno::displayservices
