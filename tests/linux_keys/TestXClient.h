#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace lumeno::testing {

// Another client on the test's X server, playing both the user and the
// application in front: it types through XTest, owns the focused window and
// records the keys that window receives, and can grab keys or change the
// keyboard mapping the way a desktop would.
class TestXClient {
public:
    struct ReceivedKey {
        std::uint8_t keyCode;
        bool isPress;
        friend bool operator==(const ReceivedKey&, const ReceivedKey&) = default;
    };

    // Whether this client's window takes the keyboard focus.
    enum class Focus { take, leave };

    explicit TestXClient(const std::string& displayName, Focus focus = Focus::take);
    ~TestXClient();
    TestXClient(const TestXClient&) = delete;
    TestXClient& operator=(const TestXClient&) = delete;

    bool connected() const;

    // The first key code carrying `keysym` in the current mapping.
    std::optional<std::uint8_t> keyCodeOf(std::uint32_t keysym);

    void press(std::uint8_t keyCode);
    void release(std::uint8_t keyCode);
    void tap(std::uint8_t keyCode);

    // Reads what the focused window got so far; answers whether `key` is
    // among it.
    bool windowReceived(ReceivedKey key);
    const std::vector<ReceivedKey>& windowKeys();

    // A passive grab of our own, as a desktop's key daemon holds; false when
    // someone else has it already.
    bool grabKey(std::uint8_t keyCode, std::uint16_t modifiers);
    void ungrabKey(std::uint8_t keyCode, std::uint16_t modifiers);
    // Whether some other client holds a grab of this key and modifiers.
    bool keyIsGrabbedElsewhere(std::uint8_t keyCode, std::uint16_t modifiers);

    // Puts `keysym` (or nothing, with 0) on `keyCode` alone.
    void setKeySymbol(std::uint8_t keyCode, std::uint32_t keysym);

    // The modifier bits the server reports right now.
    std::uint16_t modifierState();

private:
    void readEvents();

    xcb_connection_t* connection = nullptr;
    std::uint32_t root = 0;
    std::uint32_t window = 0;
    std::vector<ReceivedKey> received;
};

// Keysyms the tests type (X11/keysymdef.h, X11/XF86keysym.h).
namespace keysym {
constexpr std::uint32_t monBrightnessUp = 0x1008FF02;
constexpr std::uint32_t monBrightnessDown = 0x1008FF03;
constexpr std::uint32_t letterA = 0x0061;
constexpr std::uint32_t capsLock = 0xFFE5;
constexpr std::uint32_t numLock = 0xFF7F;
} // namespace keysym

} // namespace lumeno::testing
