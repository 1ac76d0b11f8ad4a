#include "platform/linux/x11/KeyGrabChannel.h"

#include "platform/linux/TapNoticeEvent.h"
#include "platform/linux/x11/X11KeyEvent.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include <xcb/xcb.h>
// xkb.h names a field `explicit`, which C++ reserves. Clang warns about a
// macro named like a keyword; here that is the point.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicitComponents
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

#include <cstdlib>
#include <string>

namespace lumeno::platform {

namespace {

struct FreeWithFree {
    void operator()(void* memory) const { std::free(memory); }
};

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeWithFree>;

// Detectable auto-repeat, so that a held key is presses and one release
// rather than press-release pairs, and the events that say the keyboard
// mapping changed. Absent when the server has no XKB: the tap still works,
// a held key then merely looks like repeated presses.
std::optional<std::uint8_t> setUpXkb(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!extension || !extension->present) {
        return std::nullopt;
    }
    const ReplyPtr<xcb_xkb_use_extension_reply_t> use(xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!use || !use->supported) {
        return std::nullopt;
    }
    constexpr std::uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const ReplyPtr<xcb_xkb_per_client_flags_reply_t> flags(xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, detectable, detectable, 0, 0, 0),
        nullptr));
    constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    constexpr std::uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                                       XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_VIRTUAL_MODS;
    const xcb_xkb_select_events_details_t noDetails{};
    xcb_xkb_select_events_aux(connection, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, mapParts, mapParts,
                              &noDetails);
    return extension->first_event;
}

} // namespace

void KeyGrabChannel::DeleteLater::operator()(QObject* object) const
{
    object->deleteLater();
}

KeyGrabChannel::OpenResult KeyGrabChannel::open(const std::optional<std::string>& displayName, TapReceiver receiver,
                                                Logger logger)
{
    std::optional<XcbConnection> connection = XcbConnection::open(displayName);
    if (!connection) {
        return KeyGrabFailure::noServer;
    }
    const std::optional<std::uint32_t> root = connection->rootWindow();
    if (!root) {
        return KeyGrabFailure::serverError;
    }
    const std::optional<std::uint8_t> xkbEventBase = setUpXkb(connection->get());
    std::optional<BrightnessKeyMap> keys = BrightnessKeyMap::read(connection->get());
    if (!keys) {
        return KeyGrabFailure::serverError;
    }
    BrightnessKeyGrab::Result grabbed = BrightnessKeyGrab::acquire(connection->get(), *root, std::move(*keys));
    if (const auto* failure = std::get_if<KeyGrabFailure>(&grabbed)) {
        return *failure;
    }
    auto channel = std::make_shared<KeyGrabChannel>(Passkey{}, std::move(*connection), *root, xkbEventBase,
                                                    std::move(std::get<BrightnessKeyGrab>(grabbed)), receiver,
                                                    std::move(logger));
    channel->watch();
    return channel;
}

KeyGrabChannel::KeyGrabChannel(Passkey, XcbConnection connection, std::uint32_t rootWindow,
                               std::optional<std::uint8_t> xkbEventBase, BrightnessKeyGrab grab,
                               TapReceiver receiver, Logger logger)
    : connection(std::move(connection)), rootWindow(rootWindow), xkbEventBase(xkbEventBase),
      grab(std::move(grab)), receiver(receiver), logger(std::move(logger))
{
}

KeyGrabChannel::~KeyGrabChannel()
{
    if (socketWatch) {
        socketWatch->setEnabled(false);
    }
    // The grab goes before the connection it was made on.
    grab.reset();
}

void KeyGrabChannel::watch()
{
    socketWatch.reset(new QSocketNotifier(connection.fileDescriptor(), QSocketNotifier::Read));
    loopHook.reset(new QObject);
    const std::weak_ptr<KeyGrabChannel> weak = weak_from_this();
    QObject::connect(socketWatch.get(), &QSocketNotifier::activated, socketWatch.get(), [weak] {
        if (const auto self = weak.lock()) {
            self->readEvents(true);
        }
    });
    // xcb reads ahead while it waits for a reply (a grab, a mapping), and
    // events it has read already never make the socket readable again.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, loopHook.get(), [weak] {
            if (const auto self = weak.lock()) {
                self->readEvents(false);
            }
        });
    }
}

void KeyGrabChannel::readEvents(bool fromSocket)
{
    // The program's callback may drop the last reference to this channel.
    const std::shared_ptr<KeyGrabChannel> keepAlive = shared_from_this();
    while (true) {
        xcb_connection_t* raw = connection.get();
        const ReplyPtr<xcb_generic_event_t> event(fromSocket ? xcb_poll_for_event(raw)
                                                             : xcb_poll_for_queued_event(raw));
        if (!event) {
            break;
        }
        handleEvent(*event);
    }
    if (valid && connection.hasError()) {
        loseServer();
    }
}

void KeyGrabChannel::handleEvent(const xcb_generic_event_t& event)
{
    // The top bit only says the event was sent by another client.
    const std::uint8_t type = event.response_type & 0x7F;
    switch (type) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
        handleKey(type == XCB_KEY_PRESS, key.detail, key.time);
        return;
    }
    case XCB_MAPPING_NOTIFY: {
        const auto& mapping = reinterpret_cast<const xcb_mapping_notify_event_t&>(event);
        if (mapping.request == XCB_MAPPING_KEYBOARD || mapping.request == XCB_MAPPING_MODIFIER) {
            handleMappingChange();
        }
        return;
    }
    default:
        break;
    }
    if (xkbEventBase && type == *xkbEventBase) {
        // Every XKB event starts like this one: the XKB event type comes second.
        const auto& xkb = reinterpret_cast<const xcb_xkb_map_notify_event_t&>(event);
        if (xkb.xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkb.xkbType == XCB_XKB_MAP_NOTIFY) {
            handleMappingChange();
        }
    }
}

void KeyGrabChannel::handleKey(bool isPress, std::uint8_t keyCode, std::uint32_t time)
{
    const EventType type = isPress ? EventType::keyDown : EventType::keyUp;
    bool swallowed = false;
    const std::optional<BrightnessDirection> direction = grab ? grab->keys().directionOf(keyCode) : std::nullopt;
    const bool delivered = direction && receives(type);
    if (delivered) {
        X11KeyEvent event(*direction, isPress);
        const bool dropped = receiver.callback(nullptr, type, &event, receiver.userInfo) == nullptr;
        swallowed = dropped && receiver.filters;
    }
    // The keyboard is frozen until this goes out: nothing comes before it.
    // Outside a frozen grab (a swallowed press's repeats and release) it is
    // harmless.
    if (!connection.hasError()) {
        xcb_allow_events(connection.get(), swallowed ? XCB_ALLOW_ASYNC_KEYBOARD : XCB_ALLOW_REPLAY_KEYBOARD, time);
        connection.flush();
    }
    if (delivered && isPress && !swallowed && receives(EventType::keyUp)) {
        // A replayed press ends the grab, so its release goes to the focused
        // window and never comes back here. As far as the tap can tell, the
        // press is over; without this the program would wait for a release
        // that never comes and let every later press of the key go by.
        X11KeyEvent release(*direction, false);
        receiver.callback(nullptr, EventType::keyUp, &release, receiver.userInfo);
    }
}

void KeyGrabChannel::handleMappingChange()
{
    if (!isEnabled()) {
        // A disabled tap reads the mapping afresh when it is enabled again.
        return;
    }
    const std::optional<BrightnessKeyMap> keys = BrightnessKeyMap::read(connection.get());
    if (keys && *keys == grab->keys()) {
        return;
    }
    grab.reset();
    if (grabKeys()) {
        tellDisabled();
    }
}

bool KeyGrabChannel::receives(EventType type) const
{
    const auto bit = static_cast<std::uint32_t>(type);
    return isEnabled() && sourcesOnLoop > 0 && bit < 64 && (receiver.mask & eventMaskBit(type)) != 0;
}

std::optional<KeyGrabFailure> KeyGrabChannel::grabKeys()
{
    std::optional<BrightnessKeyMap> keys = BrightnessKeyMap::read(connection.get());
    std::optional<KeyGrabFailure> failure;
    if (!keys) {
        failure = KeyGrabFailure::serverError;
    } else {
        BrightnessKeyGrab::Result grabbed = BrightnessKeyGrab::acquire(connection.get(), rootWindow, std::move(*keys));
        if (auto* made = std::get_if<BrightnessKeyGrab>(&grabbed)) {
            grab.emplace(std::move(*made));
        } else {
            failure = std::get<KeyGrabFailure>(grabbed);
        }
    }
    // One line per change of fortune, not one per retry.
    if (failure && failure != lastGrabFailure) {
        logger.error(std::string("Cannot grab the brightness keys: ") + describe(*failure) + ".");
    } else if (!failure && lastGrabFailure) {
        logger.notice("Brightness keys grabbed again.");
    }
    lastGrabFailure = failure;
    return failure;
}

void KeyGrabChannel::enable(bool enabled)
{
    if (!valid || enabled == grab.has_value()) {
        return;
    }
    if (enabled) {
        grabKeys();
    } else {
        grab.reset();
    }
}

void KeyGrabChannel::invalidate()
{
    valid = false;
    grab.reset();
    if (socketWatch) {
        // Whatever the grab froze has been answered already; later events
        // are nobody's business any more.
        socketWatch->setEnabled(false);
    }
}

void KeyGrabChannel::tellDisabled()
{
    if (sourcesOnLoop <= 0) {
        return;
    }
    // Not the program's doing: the server took the keys away. The notice
    // lets it try again, and report when that fails.
    TapNoticeEvent notice(EventType::tapDisabledByUserInput);
    receiver.callback(nullptr, notice.type(), &notice, receiver.userInfo);
}

void KeyGrabChannel::loseServer()
{
    logger.error("Lost the connection to the X server; the brightness keys are no longer grabbed.");
    const bool wasListening = isEnabled();
    // No ungrab goes out on a dead connection: the server dropped the grab
    // along with it.
    invalidate();
    if (wasListening) {
        tellDisabled();
    }
}

} // namespace lumeno::platform
