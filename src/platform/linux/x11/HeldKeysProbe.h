#pragma once

#include <cstdint>
#include <optional>

namespace lumeno::platform {

class XServerLink;

// Watches brightness keys that another client holds, with the least the
// server can be asked: one key combination that was refused is remembered,
// and each look grabs just that one on the standing connection. While it is
// still held the answer is a single error; once it comes free, the grab is
// let go again at once and the full grab is worth a try.
class HeldKeysProbe {
public:
    explicit HeldKeysProbe(XServerLink& link) : link(link) {}

    // The keys were found taken: learns one combination someone else holds.
    // Costs a grab (and its release) per combination until the held one.
    void noteTaken();

    // Whether the remembered combination is still held by another client.
    // False when nothing is remembered, or the keyboard mapping changed since.
    bool stillTaken();

    void forget() { held.reset(); }

private:
    struct Combination {
        std::uint8_t keyCode = 0;
        std::uint16_t modifiers = 0;
        std::uint64_t mapping = 0; // the link's mapping count when learned
    };

    enum class GrabAnswer { granted, taken, failed };
    GrabAnswer tryGrab(std::uint8_t keyCode, std::uint16_t modifiers);

    XServerLink& link;
    std::optional<Combination> held;
};

} // namespace lumeno::platform
