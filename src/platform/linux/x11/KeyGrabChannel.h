#pragma once

#include "platform/EventTaps.h"
#include "platform/Logging.h"
#include "platform/linux/x11/BrightnessKeyGrab.h"
#include "platform/linux/x11/XcbConnection.h"

#include <QObject>

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

class QSocketNotifier;

namespace lumeno::platform {

// Where a tap's events go: the program's callback, its user info and the
// event types it asked for.
struct TapReceiver {
    EventTapCallback callback = nullptr;
    void* userInfo = nullptr;
    EventMask mask = 0;
    // A listener only watches: every press goes on to the focused window.
    bool filters = true;
};

// The live half of an X11 event tap: its own connection, the key grab and
// the Qt loop's watch on the connection. Shared by the tap and its run-loop
// sources, so that a source left on the loop keeps feeding the tap, as the
// event-tap contract has it.
//
// Every press the grab freezes the keyboard for is answered exactly once:
// swallowed (AsyncKeyboard) or replayed to the focused window. A press that
// arrives while nobody listens (disabled, no source on the loop, invalid) is
// replayed at once, so the keyboard never stays frozen on our account.
class KeyGrabChannel final : public std::enable_shared_from_this<KeyGrabChannel> {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    using OpenResult = std::variant<std::shared_ptr<KeyGrabChannel>, KeyGrabFailure>;

    static OpenResult open(const std::optional<std::string>& displayName, TapReceiver receiver, Logger logger);

    KeyGrabChannel(Passkey, XcbConnection connection, std::uint32_t rootWindow, std::optional<std::uint8_t> xkbEventBase,
                   BrightnessKeyGrab grab, TapReceiver receiver, Logger logger);
    ~KeyGrabChannel();
    KeyGrabChannel(const KeyGrabChannel&) = delete;
    KeyGrabChannel& operator=(const KeyGrabChannel&) = delete;

    bool isValid() const { return valid; }
    // Enabled means grabbed: a disabled tap lets go of the keys entirely.
    bool isEnabled() const { return valid && grab.has_value(); }
    void enable(bool enabled);
    // For good: the keys are let go and nothing is heard any more.
    void invalidate();

    void addSource() { ++sourcesOnLoop; }
    void removeSource() { --sourcesOnLoop; }

private:
    // Frees the watch later: it may be the very object whose signal is
    // running when the last reference to the channel goes.
    struct DeleteLater {
        void operator()(QObject* object) const;
    };

    void watch();
    void readEvents(bool fromSocket);
    void handleEvent(const xcb_generic_event_t& event);
    void handleKey(bool isPress, std::uint8_t keyCode, std::uint32_t time);
    void handleMappingChange();
    bool receives(EventType type) const;
    std::optional<KeyGrabFailure> grabKeys();
    void tellDisabled();
    void loseServer();

    XcbConnection connection;
    std::uint32_t rootWindow;
    std::optional<std::uint8_t> xkbEventBase;
    std::optional<BrightnessKeyGrab> grab;
    TapReceiver receiver;
    Logger logger;
    bool valid = true;
    int sourcesOnLoop = 0;
    std::optional<KeyGrabFailure> lastGrabFailure;
    std::unique_ptr<QSocketNotifier, DeleteLater> socketWatch;
    std::unique_ptr<QObject, DeleteLater> loopHook;
};

} // namespace lumeno::platform
