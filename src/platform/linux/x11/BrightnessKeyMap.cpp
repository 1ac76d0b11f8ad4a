/*
 * Turns the server's keyboard mapping into the key codes and modifier masks that a brightness key
 * grab needs. Reading first collects the key codes of the two brightness keysyms, then finds the
 * NumLock bit by searching the modifier table for NumLock's own key codes. The result is a
 * snapshot: the lookups below work on it without asking the server, so a changed mapping needs a
 * fresh read.
 */
#include "platform/linux/x11/BrightnessKeyMap.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace lumeno::platform {

namespace {

// From X11/XF86keysym.h and X11/keysymdef.h.
constexpr xcb_keysym_t monBrightnessUpKeysym = 0x1008FF02;
constexpr xcb_keysym_t monBrightnessDownKeysym = 0x1008FF03;
constexpr xcb_keysym_t numLockKeysym = 0xFF7F;

struct FreeKeySymbols {
    void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
};
using KeySymbols = std::unique_ptr<xcb_key_symbols_t, FreeKeySymbols>;

struct FreeWithFree {
    void operator()(void* memory) const { std::free(memory); }
};

// The list from xcb ends at XCB_NO_SYMBOL, and a null list yields an empty result. Repeated codes
// are dropped and the order is kept.
std::vector<std::uint8_t> keyCodesOf(xcb_key_symbols_t* symbols, xcb_keysym_t keysym)
{
    std::vector<std::uint8_t> found;
    const std::unique_ptr<xcb_keycode_t, FreeWithFree> codes(xcb_key_symbols_get_keycode(symbols, keysym));
    for (const xcb_keycode_t* code = codes.get(); code && *code != XCB_NO_SYMBOL; ++code) {
        if (std::find(found.begin(), found.end(), *code) == found.end()) {
            found.push_back(*code);
        }
    }
    return found;
}

// Absent means no reply came; zero means no modifier carries NumLock. With 4 slots per modifier, a
// match in slot 17 belongs to modifier 4 and gives 1 << 4 = 0x10.
std::optional<std::uint16_t> readNumLockMask(xcb_connection_t* connection, const std::vector<std::uint8_t>& numLockKeys)
{
    const std::unique_ptr<xcb_get_modifier_mapping_reply_t, FreeWithFree> reply(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!reply) {
        return std::nullopt;
    }
    // Eight modifiers (Shift, Lock, Control, Mod1 … Mod5), each with the same
    // number of key code slots.
    const xcb_keycode_t* slots = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int slot = 0; slot < perModifier; ++slot) {
            const xcb_keycode_t code = slots[modifier * perModifier + slot];
            // Unused slots hold 0, which is not a key code.
            if (code != 0 && std::find(numLockKeys.begin(), numLockKeys.end(), code) != numLockKeys.end()) {
                return static_cast<std::uint16_t>(1U << modifier);
            }
        }
    }
    return std::uint16_t{0};
}

} // namespace

std::optional<BrightnessKeyMap> BrightnessKeyMap::read(xcb_connection_t* connection)
{
    const KeySymbols symbols(xcb_key_symbols_alloc(connection));
    if (!symbols) {
        return std::nullopt;
    }
    BrightnessKeyMap map;
    map.upKeyCodes = keyCodesOf(symbols.get(), monBrightnessUpKeysym);
    map.downKeyCodes = keyCodesOf(symbols.get(), monBrightnessDownKeysym);
    const std::optional<std::uint16_t> numLock = readNumLockMask(connection, keyCodesOf(symbols.get(), numLockKeysym));
    // A broken connection can leave the key code lists empty, just like a layout without these
    // keys. Checking after the last request tells the two apart.
    if (!numLock || xcb_connection_has_error(connection) != 0) {
        return std::nullopt;
    }
    map.numLockMask = *numLock;
    return map;
}

std::optional<BrightnessDirection> BrightnessKeyMap::directionOf(std::uint8_t keyCode) const
{
    // A key code in both lists counts as up, since that list is searched first.
    if (std::find(upKeyCodes.begin(), upKeyCodes.end(), keyCode) != upKeyCodes.end()) {
        return BrightnessDirection::up;
    }
    if (std::find(downKeyCodes.begin(), downKeyCodes.end(), keyCode) != downKeyCodes.end()) {
        return BrightnessDirection::down;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> BrightnessKeyMap::allKeyCodes() const
{
    std::vector<std::uint8_t> codes = upKeyCodes;
    for (const std::uint8_t code : downKeyCodes) {
        // One key carrying both keysyms (on two levels) is grabbed once.
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) {
            codes.push_back(code);
        }
    }
    return codes;
}

std::vector<std::uint16_t> BrightnessKeyMap::lockModifierCombinations() const
{
    const std::uint16_t capsLock = XCB_MOD_MASK_LOCK;
    // Here the four-entry list would repeat itself, and the same combination would be grabbed
    // twice. A NumLock mask of 0x10 gives 0, 0x02, 0x10 and 0x12.
    if (numLockMask == 0 || numLockMask == capsLock) {
        return {0, capsLock};
    }
    return {0, capsLock, numLockMask, static_cast<std::uint16_t>(capsLock | numLockMask)};
}

} // namespace lumeno::platform
