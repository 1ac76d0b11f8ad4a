/*
 * Works out what the setup window can offer about the brightness keys and carries out the button
 * the person clicks. offer() decides from the session, the running holder, the portal check and
 * the kept preferences; its actions call back into this object, so it must outlive them. The
 * changes themselves are made by KeysHandover, while this code adds the confirmation, the log
 * lines and the alerts. Nothing about a hand-over is remembered here: whether one is in force is
 * read from the preferences each time.
 */
#include "platform/linux/handover/DesktopKeysAssistance.h"

#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/linux/handover/KeysHandover.h"
#include "platform/linux/texts/KeyFileUserDefaults.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace lumeno::platform::handover {

namespace {

constexpr std::string_view swayIntro =
    "Add these lines to sway’s configuration (~/.config/sway/config), then run “swaymsg reload”:";
constexpr std::string_view copyTitle = "Copy Lines";
constexpr std::string_view handOverTitle = "Use Brightness Keys with Lumeno";
constexpr std::string_view giveBackTitle = "Give Brightness Keys Back";

std::string_view holderName(KeysHandover::Holder holder)
{
    switch (holder) {
    case KeysHandover::Holder::gnome:
        return "GNOME’s media keys";
    case KeysHandover::Holder::cinnamon:
        return "Cinnamon’s media keys";
    case KeysHandover::Holder::xfcePowerManager:
        return "Xfce’s Power Manager";
    }
    return {};
}

// Replaces the first occurrence only; text without the placeholder, such as a translation that
// dropped it, comes back unchanged.
std::string replaced(std::string text, std::string_view placeholder, const std::string& value)
{
    if (const std::size_t at = text.find(placeholder); at != std::string::npos) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

} // namespace

// Inside single quotes a shell takes everything literally except the quote itself, which is
// closed, escaped and reopened. So /opt/lumeno stays as it is, /opt/my app/lumeno becomes '/opt/my
// app/lumeno', it's becomes 'it'\''s', and an empty path becomes '' so that it still counts as a
// word.
std::string shellQuoted(const std::string& path)
{
    const bool plain = !path.empty() && std::ranges::all_of(path, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
               c == '_' || c == '-' || c == '+';
    });
    if (plain) {
        return path;
    }
    std::string quoted = "'";
    for (const char c : path) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

DesktopKeysAssistance::DesktopKeysAssistance(Setup setup, const Localization& texts, Alerts& alerts,
                                             KeyFileUserDefaults& preferences, Logger logger)
    : setup(std::move(setup)), texts(texts), alerts(alerts), preferences(preferences), logger(std::move(logger))
{
}

std::string DesktopKeysAssistance::localized(std::string_view english) const
{
    return texts.localized(english);
}

std::string DesktopKeysAssistance::stepCommand() const
{
    return shellQuoted(setup.launcherPath);
}

// A running holder outranks what the session calls itself. For KDE and MATE the answer is empty on
// purpose: KeysHandover::forDesktop matches no desktop in it, so no hand-over is offered even if
// the session's name would suggest one. Only without a holder does the session's own name decide,
// and an unset one is empty too.
std::string DesktopKeysAssistance::handingDesktop() const
{
    if (const std::optional<KeysHolder> running = setup.holder()) {
        switch (*running) {
        case KeysHolder::gnome:
            return "GNOME";
        case KeysHolder::cinnamon:
            return "X-Cinnamon";
        case KeysHolder::xfcePowerManager:
            return "XFCE";
        case KeysHolder::kde:
        case KeysHolder::matePowerManager:
            return {};
        }
    }
    return setup.session.currentDesktop.value_or("");
}

// With the launcher at /opt/lumeno the first line reads "bindsym XF86MonBrightnessUp exec
// /opt/lumeno step up". There is no newline after the second.
std::string DesktopKeysAssistance::bindingLines() const
{
    if (!setup.session.isSway()) {
        return {};
    }
    // sway(5): bindsym <key combo> <command>, and exec runs its rest
    // through the shell.
    return "bindsym XF86MonBrightnessUp exec " + stepCommand() + " step up\n" + "bindsym XF86MonBrightnessDown exec " +
           stepCommand() + " step down";
}

KeysAssistance::Offer DesktopKeysAssistance::offer(bool keysReachProgram)
{
    Offer offer;
    // True only on Wayland without the portal, where the desktop itself has to run the step
    // command. It gates the sway lines here and the added GNOME shortcuts in forDesktop.
    const bool compositorBinds = setup.session.isWayland() && setup.lacksGlobalShortcuts();
    if (!keysReachProgram && compositorBinds) {
        if (const std::string lines = bindingLines(); !lines.empty()) {
            offer.text = localized(swayIntro) + "\n" + lines;
            offer.actions.push_back({localized(copyTitle), [this] { copyBindingLines(); }});
        }
    }
    // Looks at every desktop's settings, not just the current one's, so keys taken in a GNOME
    // session can still be given back from another. This comes before the keysReachProgram test
    // because a successful hand-over may be the very reason the keys arrive.
    if (KeysHandover::everything().isHandedOver(preferences)) {
        offer.actions.push_back({localized(giveBackTitle), [this] { giveBack(); }});
    } else if (!keysReachProgram &&
               KeysHandover::forDesktop(handingDesktop(), compositorBinds, stepCommand())) {
        offer.actions.push_back({localized(handOverTitle), [this] { handOver(); }});
    }
    return offer;
}

void DesktopKeysAssistance::copyBindingLines() const
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(QString::fromStdString(bindingLines()));
    }
}

// Works the hand-over out afresh instead of reusing what offer() saw, since the holder and the
// portal's answer can change between showing the button and clicking it. If none applies any more,
// the click does nothing.
void DesktopKeysAssistance::handOver()
{
    const bool compositorBinds = setup.session.isWayland() && setup.lacksGlobalShortcuts();
    std::optional<KeysHandover> handover =
        KeysHandover::forDesktop(handingDesktop(), compositorBinds, stepCommand());
    if (!handover) {
        return;
    }
    std::string commands;
    // The person sees the same list of changes that handOver will make, one command to a line.
    for (const std::string& command : handover->commands()) {
        commands += command + "\n";
    }
    const std::unique_ptr<Alert> confirmation = alerts.makeAlert();
    confirmation->setMessageText(localized("Use Brightness Keys with Lumeno?"));
    confirmation->setInformativeText(
        replaced(localized("Lumeno will change these settings of %1 with the desktop’s own settings tool:"), "%1",
                 localized(holderName(handover->holder()))) +
        "\n\n" + commands + "\n" +
        localized("To undo it, click “Give Brightness Keys Back” in Lumeno’s setup window, or run “lumeno keys "
                  "give-back” in a terminal."));
    confirmation->addButton(localized(handOverTitle));
    confirmation->addButton(localized("Cancel"));
    // Up to here nothing has been changed, so any answer but the first button leaves the desktop
    // and the preferences untouched. The order of the addButton calls above therefore matters.
    if (confirmation->runModal() != alertFirstButtonReturn) {
        return;
    }
    if (handover->handOver(preferences)) {
        logger.notice("Took the brightness keys over from " + std::string(holderName(handover->holder())) + ".");
    } else {
        logger.error("Could not take the brightness keys over from " + std::string(holderName(handover->holder())) +
                     "; what was changed is back.");
        tell("The Brightness Keys Were Not Changed",
             "Lumeno could not change the desktop’s setting and put back what it had changed. Make sure you are "
             "logged in to the desktop’s own session, then try again.");
    }
    // Reached after a failure as well, because the attempt may have altered which values are kept,
    // and offer() depends on those.
    onOfferChanged();
}

void DesktopKeysAssistance::giveBack()
{
    if (!putBack()) {
        tell("Some Settings Could Not Be Put Back",
             "Lumeno keeps what it still has to put back. Click “Give Brightness Keys Back” again, or run “lumeno "
             "keys give-back” in a terminal.");
    }
}

// With nothing kept this succeeds at once, without a log line or onOfferChanged, so calling it
// again after a complete give-back has no effect. It shows no alert itself; giveBack() adds that
// from the returned value.
bool DesktopKeysAssistance::putBack()
{
    KeysHandover everything = KeysHandover::everything();
    if (!everything.isHandedOver(preferences)) {
        return true;
    }
    const bool done = everything.giveBack(preferences);
    if (done) {
        logger.notice("Gave the brightness keys back to the desktop.");
    } else {
        logger.error("Could not put back every brightness-key setting; kept the rest for another try.");
    }
    onOfferChanged();
    return done;
}

void DesktopKeysAssistance::tell(std::string_view message, std::string_view detail)
{
    const std::unique_ptr<Alert> alert = alerts.makeAlert();
    alert->setMessageText(localized(message));
    alert->setInformativeText(localized(detail));
    alert->addButton(localized("OK"));
    alert->runModal();
}

} // namespace lumeno::platform::handover
