#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace lumeno::platform {

class XServerLink;

// Watches brightness keys that another client holds, with the least the
// server can be asked: one key combination that was refused is remembered,
// and each look grabs just that one on the standing connection: one request,
// and while it is still held one error back. Once it comes free, the grab is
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

    // How long a look waits for the server to refuse its grab before it
    // asks outright. A refusal takes a round trip, well below this; the
    // keys being free is the case that waits it out, once.
    static constexpr std::chrono::milliseconds refusalWait{20};

    // Each answer definite, at the cost of a second request per grab.
    GrabAnswer tryGrab(std::uint8_t keyCode, std::uint16_t modifiers);
    // A held combination's grab, sent alone; as definite as tryGrab.
    GrabAnswer look(const Combination& combination);
    static void release(xcb_connection_t* raw, std::uint32_t root, std::uint8_t keyCode, std::uint16_t modifiers);

    XServerLink& link;
    std::optional<Combination> held;
};

} // namespace lumeno::platform
