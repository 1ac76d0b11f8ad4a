/*
 * Writes the state of the simulated world as plain text, split into named sections. A section name
 * is looked up in one table, and the entry at the same index in a second table is the member
 * function that prints it. Those functions share only the reference to the world, query it anew on
 * each call and write straight to the given stream. Where an object may be missing they print a
 * fixed word such as "absent", so the reader can tell a missing thing from an empty one.
 */
#include "simulator/Printer.h"

#include "app/AppDelegate.h"
#include "platform/Alert.h"
#include "platform/sim/SimButton.h"
#include "platform/sim/SimLabel.h"
#include "platform/sim/SimStackView.h"
#include "platform/sim/SimWindow.h"
#include "simulator/Formats.h"
#include "simulator/SetupWindowView.h"
#include "simulator/World.h"

#include <array>
#include <ostream>

namespace lumeno::simulator {

namespace {

using Displays = SetupState::Displays;

// The order matters twice: it is the order in which "all" prints, and each index must match the
// function at the same index in the table inside print.
constexpr std::array<std::string_view, 15> sectionNames{
    "state", "displays", "status", "menu",  "window",  "log", "io",   "workspace",
    "alerts", "about",   "defaults", "login", "updater", "tap", "time",
};

constexpr int brightnessPlaces = 4;

std::string_view displaysName(Displays value)
{
    switch (value) {
    case Displays::checking:
        return "checking";
    case Displays::available:
        return "available";
    case Displays::unavailable:
        return "unavailable";
    case Displays::serviceUnavailable:
        return "serviceUnavailable";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new enumerator lacks a case.
    return "checking";
}

std::string_view levelName(platform::LogLevel level)
{
    switch (level) {
    case platform::LogLevel::debug:
        return "debug";
    case platform::LogLevel::info:
        return "info";
    case platform::LogLevel::defaultLevel:
        return "default";
    case platform::LogLevel::error:
        return "error";
    case platform::LogLevel::fault:
        return "fault";
    }
    // A level outside the enumerators reads like the default level.
    return "default";
}

std::string_view loginStatusName(platform::LoginItemStatus status)
{
    switch (status) {
    case platform::LoginItemStatus::notRegistered:
        return "notRegistered";
    case platform::LoginItemStatus::enabled:
        return "enabled";
    case platform::LoginItemStatus::requiresApproval:
        return "requiresApproval";
    case platform::LoginItemStatus::notFound:
        return "notFound";
    }
    return "notRegistered";
}

// Takes the hidden flag, not a visible one, so callers pass isHidden() as it is: true gives
// "hidden".
std::string_view shown(bool hidden)
{
    return hidden ? "hidden" : "shown";
}

std::string displayList(const std::vector<platform::DisplayID>& ids)
{
    // A list that was read but has no members prints a word of its own, which keeps it apart from
    // the "error" that io prints for a failed listing.
    if (ids.empty()) {
        return "empty";
    }
    std::string text;
    for (const platform::DisplayID id : ids) {
        // The text is empty only before the first number, so displays 1 and 2 give "1,2" with no
        // comma at either end.
        text += (text.empty() ? "" : ",") + std::to_string(id);
    }
    return text;
}

} // namespace

std::span<const std::string_view> Printer::sections()
{
    return sectionNames;
}

bool Printer::print(std::string_view section, std::ostream& out) const
{
    using Section = void (Printer::*)(std::ostream&) const;
    // The array takes its size from sectionNames. An extra function here fails to compile, but a
    // missing one leaves a null pointer at the end, so a new section needs its name and its
    // function added together and in the same place.
    constexpr std::array<Section, sectionNames.size()> printers{
        &Printer::state,  &Printer::displays, &Printer::status,   &Printer::menu,  &Printer::window,
        &Printer::log,    &Printer::io,       &Printer::workspace, &Printer::alerts, &Printer::about,
        &Printer::defaults, &Printer::login,  &Printer::updater,  &Printer::tap,   &Printer::time,
    };
    for (std::size_t i = 0; i < sectionNames.size(); ++i) {
        if (section == "all" || section == sectionNames[i]) {
            (this->*printers[i])(out);
            // A single name can match only once, so the search ends here; "all" goes on through
            // the whole table.
            if (section != "all") {
                return true;
            }
        }
    }
    // The loop runs to its end for "all" and for an unknown name, and only the first of these
    // counts as printed.
    return section == "all";
}

void Printer::state(std::ostream& out) const
{
    const AppDelegate* app = world.delegate();
    if (app == nullptr) {
        out << "state: absent\n";
        return;
    }
    // One snapshot feeds all the lines below, so they describe the same moment.
    const AppDelegate::Inspection s = app->inspect();
    out << "displayState: " << displaysName(s.displayState) << '\n'
        << "canControlDisplays: " << boolean(s.canControlDisplays) << '\n'
        << "isSleeping: " << boolean(s.isSleeping) << '\n'
        << "isTerminating: " << boolean(s.isTerminating) << '\n'
        << "refreshGeneration: " << s.refreshGeneration << '\n'
        << "permissionTimer: " << (s.permissionTimerRunning ? "running" : "none") << '\n'
        << "refreshWork: " << (s.refreshWorkPending ? "pending" : "none") << '\n'
        << "keyTap: " << (s.keyTapActive ? "active" : "inactive") << '\n'
        << "controller: " << (s.controllerPresent ? "present" : "absent") << '\n'
        << "statusItem: " << (s.statusItemPresent ? "present" : "absent") << '\n'
        << "setupWindow: " << (s.setupWindowPresent ? "present" : "absent") << '\n'
        << "lastSetupState: ";
    // The condition tests whether the optional holds a value, not what the value says. When it is
    // set, its four facts share one line; otherwise the line ends in "absent".
    if (const std::optional<SetupState>& last = s.lastSetupState) {
        out << "installed=" << boolean(last->installed) << " accessibilityTrusted=" << boolean(last->accessibilityTrusted)
            << " keyTapActive=" << boolean(last->keyTapActive) << " displays=" << displaysName(last->displays) << '\n';
    } else {
        out << "absent\n";
    }
}

void Printer::displays(std::ostream& out) const
{
    const platform::DisplayID mainID = world.sim.displays.mainDisplayID();
    for (const sim::SimDisplays::Display& d : world.sim.displays.displays()) {
        // Flags appear only when they tell something unusual, apart from "main". A readable and
        // writable main display at 0.4 with no writes prints as "display 1 brightness=0.4000 main
        // writes=0". With no displays the section is empty.
        out << "display " << d.id << " brightness=" << fixed(d.brightness, brightnessPlaces)
            << (d.id == mainID ? " main" : "") << (d.readable ? "" : " unreadable") << (d.writable ? "" : " unwritable")
            << " writes=" << d.writes << '\n';
    }
}

void Printer::status(std::ostream& out) const
{
    const sim::SimStatusItem* item = world.sim.statusBar.soleItem();
    const sim::SimStatusButton* button = item ? item->simButton() : nullptr;
    // A button can be found only through an item, so this one test also covers the item used
    // further down for its length.
    if (button == nullptr) {
        out << "status: absent\n";
        return;
    }
    const sim::SimImage* image = button->simImage();
    // An image without a description and a missing image both leave this empty, and both print
    // "none"; the image line above it tells the two apart.
    const std::optional<std::string> description = image ? image->accessibilityDescription() : std::nullopt;
    // Any image position other than imageOnly prints as imageLeading. A square item prints that
    // word in place of a number for its length.
    out << "status.title: " << quoted(button->title()) << '\n'
        << "status.image: " << (image ? image->symbolName() : "none") << '\n'
        << "status.imageDescription: " << (description ? quoted(*description) : "none") << '\n'
        << "status.imagePosition: "
        << (button->imagePosition() == platform::ImagePosition::imageOnly ? "imageOnly" : "imageLeading") << '\n'
        << "status.length: " << (item->isSquare() ? "square" : measure(item->length())) << '\n'
        << "status.toolTip: " << quoted(button->toolTip()) << '\n'
        << "status.accessibilityValue: " << quoted(button->accessibilityValue()) << '\n'
        << "status.appearsDisabled: " << boolean(button->appearsDisabled()) << '\n';
}

void Printer::menu(std::ostream& out) const
{
    const sim::SimStatusItem* item = world.sim.statusBar.soleItem();
    const sim::SimMenu* menu = item ? item->simMenu() : nullptr;
    if (menu == nullptr) {
        out << "menu: absent\n";
        return;
    }
    for (std::size_t i = 0; i < menu->size(); ++i) {
        const sim::SimMenuItem& entry = menu->entry(i);
        // Entries count from 1 and separators take a number too, so an entry that follows two
        // titles and a separator is menu.4.
        out << "menu." << i + 1 << ": ";
        if (entry.isSeparator()) {
            out << "separator\n";
            continue;
        }
        // Whether an entry shows as enabled is asked of the menu by index, not of the entry, so it
        // is the menu's answer that gets printed.
        out << quoted(entry.title()) << (menu->isShownEnabled(i) ? " enabled" : " disabled")
            << (entry.isChecked() ? " checked" : "");
        if (!entry.keyEquivalent().empty()) {
            out << " key=" << entry.keyEquivalent();
        }
        out << '\n';
    }
}

void Printer::window(std::ostream& out) const
{
    const sim::SimWindow* window = world.setupWindow();
    // Absent means that no window exists. A closed window goes on to print its title, size and
    // content like an open one.
    if (window == nullptr) {
        out << "window: absent\n";
        return;
    }
    out << "window: " << (window->isVisible() ? "open" : "closed") << '\n'
        << "window.title: " << quoted(window->title()) << '\n'
        << "window.size: " << measure(window->contentSize().width) << 'x' << measure(window->contentSize().height)
        << '\n';
    const std::optional<SetupWindowView> view = SetupWindowView::of(*window);
    // The labels and buttons below are reached only through the recognised view, so without one
    // the section ends after the window's own facts.
    if (!view) {
        out << "window.content: unrecognised\n";
        return;
    }
    // Texts are printed even for parts that are hidden, so the set of lines stays the same
    // whatever the window shows. A reader has to check the shown or hidden word before taking a
    // text as visible.
    out << "summary: " << quoted(view->summary.text()) << '\n'
        << "installationSection: " << shown(view->installation.stack.isHidden()) << '\n'
        << "permissionSection: " << shown(view->permission.stack.isHidden()) << '\n'
        << "keySection: " << shown(view->key.stack.isHidden()) << '\n'
        << "usageHint: " << shown(view->usageHint.isHidden()) << '\n'
        << "recoveryButton: " << shown(view->recoveryButton.isHidden()) << ' ' << quoted(view->recoveryButton.title())
        << '\n'
        << "recovery: " << shown(view->recovery.isHidden()) << '\n'
        << "checkAgainButton: " << shown(view->checkAgainButton.isHidden()) << '\n'
        << "settingsButton: " << (view->settingsButton.isEnabled() ? "enabled" : "disabled") << '\n'
        << "installationStatus: " << quoted(view->installation.status.text()) << '\n'
        << "installationDetail: " << quoted(view->installation.detail.text()) << '\n'
        << "permissionStatus: " << quoted(view->permission.status.text()) << '\n'
        << "permissionDetail: " << shown(view->permission.detail.isHidden()) << ' '
        << quoted(view->permission.detail.text()) << '\n'
        << "keyStatus: " << quoted(view->key.status.text()) << '\n'
        << "keyDetail: " << quoted(view->key.detail.text()) << '\n';
}

void Printer::log(std::ostream& out) const
{
    for (const sim::SimLog::Line& line : world.sim.log.lines()) {
        out << levelName(line.level) << ' ' << line.category << ": " << line.message << '\n';
    }
}

void Printer::io(std::ostream& out) const
{
    using Kind = sim::SimDisplays::IoEvent::Kind;
    for (const World::IoRecord& record : world.io()) {
        const sim::SimDisplays::IoEvent& e = record.event;
        // The time is rounded to milliseconds, so events less than a millisecond apart can carry
        // the same stamp; their order in the list still tells them apart.
        out << "t=" << seconds(record.time) << ' ';
        switch (e.kind) {
        case Kind::list:
            out << "list -> " << (e.ok ? displayList(e.ids) : "error");
            break;
        case Kind::read:
            // A failed read prints "fail" in place of a value, whereas a write prints its value
            // whether it succeeded or not, as in "write 2 0.5000 -> fail".
            out << "read " << e.display << " -> " << (e.ok ? fixed(e.value, brightnessPlaces) : "fail");
            break;
        case Kind::write:
            out << "write " << e.display << ' ' << fixed(e.value, brightnessPlaces) << " -> " << (e.ok ? "ok" : "fail");
            break;
        }
        out << '\n';
    }
}

void Printer::workspace(std::ostream& out) const
{
    using Kind = sim::SimOutwardAction::Kind;
    for (const sim::SimOutwardAction& action : world.outwardActions()) {
        // Only actions with a subject print one, in quotes. A new kind needs a case here, or its
        // line comes out blank.
        switch (action.kind) {
        case Kind::openURL:
            // An action with no recorded result counts as ok; only an explicit false prints
            // "fail".
            out << "openURL " << quoted(action.subject) << " -> " << (action.succeeded.value_or(true) ? "ok" : "fail");
            break;
        case Kind::openApplication:
            out << "openApplication " << quoted(action.subject);
            break;
        case Kind::reveal:
            out << "reveal " << quoted(action.subject);
            break;
        case Kind::openLoginItemsSettings:
            out << "openLoginItemsSettings";
            break;
        case Kind::accessibilityPrompt:
            out << "accessibilityPrompt";
            break;
        case Kind::activate:
            out << "activate";
            break;
        case Kind::activateIgnoringOtherApps:
            out << "activateIgnoringOtherApps";
            break;
        case Kind::terminate:
            out << "terminate";
            break;
        case Kind::checkForUpdates:
            out << "checkForUpdates";
            break;
        }
        out << '\n';
    }
}

void Printer::alerts(std::ostream& out) const
{
    for (const sim::ShownAlert& alert : world.sim.alerts.shown()) {
        out << "alert " << quoted(alert.messageText) << ' ' << quoted(alert.informativeText) << " buttons=";
        for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
            // The comma goes before every button but the first, so two buttons read as
            // "OK","Cancel" and an alert without buttons leaves nothing after the equals sign.
            out << (i == 0 ? "" : ",") << quoted(alert.buttons[i]);
        }
        // Answers are numbered from alertFirstButtonReturn, so subtracting it and adding 1 gives
        // the button's place in the list above: the first button prints 1, the second 2.
        out << " -> " << alert.answer - platform::alertFirstButtonReturn + 1 << '\n';
    }
}

void Printer::about(std::ostream& out) const
{
    const auto& ordered = world.sim.aboutPanel.ordered();
    out << "about: " << ordered.size() << '\n';
    // back() needs an element, so a panel that was never ordered prints only its count of 0.
    if (ordered.empty()) {
        return;
    }
    // The count covers every order, but the details describe only the latest.
    const platform::AboutPanelOptions& last = ordered.back();
    out << "about.applicationName: " << (last.applicationName ? quoted(*last.applicationName) : "none") << '\n';
    // Missing credits print no line at all, unlike a missing application name, which prints
    // "none".
    if (!last.credits) {
        return;
    }
    for (std::size_t i = 0; i < last.credits->size(); ++i) {
        const platform::TextRun& run = (*last.credits)[i];
        // Each run of text gets its own line, numbered from 1, and the link part appears only on
        // runs that carry one.
        out << "about.credits." << i + 1 << ": " << quoted(run.text);
        if (run.link) {
            out << " link=" << *run.link;
        }
        out << '\n';
    }
}

void Printer::defaults(std::ostream& out) const
{
    const std::optional<bool> value = world.sim.userDefaults.value("hasSeenSetup");
    // A setting that was never stored prints "absent", which keeps it apart from a stored false.
    out << "hasSeenSetup: " << (value ? boolean(*value) : "absent") << '\n';
}

void Printer::login(std::ostream& out) const
{
    const sim::SimLoginItems& items = world.sim.loginItems;
    // The counts stand beside the status because the status alone cannot show how many calls led
    // to it.
    out << "login.status: " << loginStatusName(items.status()) << '\n'
        << "login.registers: " << items.registerCount() << '\n'
        << "login.unregisters: " << items.unregisterCount() << '\n';
}

void Printer::updater(std::ostream& out) const
{
    const sim::SimUpdateFramework& framework = world.sim.updateFramework;
    // Derived from a count, so a second start looks the same as the first here.
    out << "updater.started: " << boolean(framework.startCount() > 0) << '\n'
        << "updater.automaticChecks: " << boolean(framework.automaticallyChecks()) << '\n'
        << "updater.automaticDownloads: " << boolean(framework.automaticallyDownloads()) << '\n'
        << "updater.checks: " << framework.checkCount() << '\n';
}

void Printer::tap(std::ostream& out) const
{
    const std::vector<sim::SimEventTaps::TapState> taps = world.sim.eventTaps.taps();
    out << "tap: ";
    // Only the last tap in the list is described. Validity is tested before the enabled flag, so
    // an invalid tap never prints as enabled or disabled.
    if (taps.empty()) {
        out << "none";
    } else if (!taps.back().valid) {
        out << "invalid";
    } else {
        out << (taps.back().enabled ? "enabled" : "disabled");
    }
    // The leading line break ends the "tap: " line, which each branch above leaves open.
    out << "\ntap.created: " << world.sim.eventTaps.createdTapCount() << '\n';
}

void Printer::time(std::ostream& out) const
{
    // This is the scheduler's virtual clock, the same one the interactive picture shows after
    // "t=".
    out << "time: " << seconds(world.sim.scheduler.now()) << '\n';
}

} // namespace lumeno::simulator
