/*
 * Wires up the brightness keys for the kind of session it finds: key grabs over an X server link,
 * or the portal's shortcuts on Wayland, whose presses and releases run from the client into
 * portalTaps. Wrappers are stacked over plain parts, and the accessors hand out the outermost one
 * that exists. A wrapper refers to the parts beneath it, so it is declared after them and
 * destroyed before them. The two actions sit in the instance's table and are taken out before the
 * members go.
 */
#include "platform/linux/program/KeysFacilities.h"

#include "platform/BuildSettings.h"
#include "platform/linux/bus/SessionConnection.h"
#include "platform/linux/program/BrightnessStepAction.h"
#include "platform/linux/program/GiveBackKeysAction.h"
#include "platform/linux/desktop/DesktopFacilities.h"
#include "platform/linux/desktop/SingleInstance.h"
#include "platform/linux/handover/KeysHolderTexts.h"
#include "platform/linux/handover/KeysHolderWorkspace.h"
#include "platform/linux/handover/NoPortalTexts.h"
#include "platform/linux/handover/StepBindingKeys.h"
#include "platform/linux/texts/KeyFileUserDefaults.h"
#include "platform/linux/portal/PortalAccessibility.h"
#include "platform/linux/portal/ShortcutsLocalization.h"
#include "platform/linux/x11/X11Accessibility.h"
#include "platform/linux/x11/X11EventTaps.h"

namespace lumeno::platform {

namespace {

// Whether the person approved the portal's shortcuts in an earlier run: a
// new session then binds them again at launch without asking first.
constexpr const char* approvedKey = "portalShortcutsApproved";

Logger categoryLog(const FacilityContext& context, std::string category)
{
    return Logger(*context.desktop.logSink, build::bundleIdentifier, std::move(category));
}

} // namespace

KeysFacilities::KeysFacilities(const FacilityContext& context, Localization& texts, KeyFileUserDefaults& defaults,
                               Alerts& alerts, Workspace& workspace)
    : session(SessionEnvironment::fromProcess()), texts(texts), desktopWorkspace(workspace), instance(context.instance)
{
    if (instance) {
        // The handler gets an Answer to pass on instead of returning an outcome itself, so
        // perform() decides when the caller hears back.
        instance->actions().addDeferred(
            BrightnessStepAction::name,
            [this, &application = context.desktop.application](const QVariantList& parameter,
                                                               ApplicationActions::Answer answer) {
                // Null on X11, and also until the Wayland branch below has run, because the action
                // is added first.
                if (stepBinding) {
                    stepBinding->noteStepRequest();
                }
                BrightnessStepAction::perform(application, parameter, std::move(answer));
            });
    }
    // Just one branch runs and the members of the other stay null; the accessors and lacksPortal()
    // tell the sessions apart by that.
    if (!session.isWayland()) {
        xServer = std::make_unique<XServerLink>(session.display);
        x11Taps = std::make_unique<X11EventTaps>(session.display, *xServer, categoryLog(context, "x11"));
        trust = std::make_unique<X11Accessibility>(session, *xServer);
        // Inside this lambda `session` is the context's bus connection, not the member of the same
        // name. current() is asked at each call, so a connection replaced later is picked up.
        holders = std::make_unique<handover::KeysHolderFinder>(
            [&session = context.session] { return session.current(); });
        holderTexts = std::make_unique<handover::KeysHolderTexts>(texts, [this] { return holders->find(); });
        holderWorkspace =
            std::make_unique<handover::KeysHolderWorkspace>(workspace, [this] { return holders->find(); });
    } else {
        // approvedBefore is read from the key that onApprovalChanged writes below, so an approval
        // given in one run reaches the client in the next.
        shortcuts = std::make_unique<portal::GlobalShortcutsClient>(
            context.sessionBus,
            portal::GlobalShortcutsClient::Settings{
                .applicationId = QString::fromLatin1(build::bundleIdentifier),
                .upDescription = QString::fromStdString(texts.localized("Increase the brightness of every display")),
                .downDescription = QString::fromStdString(texts.localized("Decrease the brightness of every display")),
                .approvedBefore = defaults.boolForKey(approvedKey),
            },
            categoryLog(context, "portal"));
        // Begins with the fallback repeat rate, which holds until repeatSettings reports one
        // through setRepeatRate().
        portalTaps = std::make_unique<portal::PortalEventTaps>(*shortcuts, context.desktop.timers,
                                                               portal::fallbackKeyRepeat, categoryLog(context, "portal"));
        shortcuts->onActivated = [this](BrightnessDirection direction) { portalTaps->press(direction); };
        shortcuts->onDeactivated = [this](BrightnessDirection direction) { portalTaps->release(direction); };
        shortcuts->onStateChanged = [this](portal::ShortcutsState state) { portalTaps->shortcutsStateChanged(state); };
        shortcuts->onApprovalChanged = [&defaults](bool approved) { defaults.setBool(approvedKey, approved); };
        trust = std::make_unique<portal::PortalAccessibility>(*shortcuts);
        waylandTexts = std::make_unique<portal::ShortcutsLocalization>(
            texts, [client = shortcuts.get()] { return client->state(); });
        repeatSettings = std::make_unique<portal::KeyRepeatSettings>(context.sessionBus);
        repeatSettings->follow([this](portal::KeyRepeatRate rate) { portalTaps->setRepeatRate(rate); });
        // The lambda borrows a raw pointer, since the unique_ptr member keeps ownership while the
        // settings move to the fresh connection.
        context.session.follow(*repeatSettings, [settings = repeatSettings.get()](QDBusConnection fresh) {
            settings->moveTo(std::move(fresh));
        });
        // lacksPortal() is passed as a function, not as a value, because the client starts only
        // further down and its state can change after that.
        stepBinding = std::make_unique<handover::StepBinding>(defaults, handover::StepBinding::sessionKindOf(session),
                                                             [this] { return lacksPortal(); });
        // stepTaps and stepTrust share one stepBinding, so a step request noted by the action
        // above counts for the key events and the trust alike.
        stepTaps = std::make_unique<handover::StepBindingEventTaps>(*portalTaps, *stepBinding);
        stepTrust = std::make_unique<handover::StepBindingAccessibility>(*trust, *stepBinding);
        noPortalTexts = std::make_unique<handover::NoPortalTexts>(*waylandTexts, [this] { return lacksPortal(); });
        // Started only once the callbacks and wrappers are in place, so that the first change of
        // state or approval finds its listeners.
        shortcuts->start();
        shortcuts->follow(context.session);
    }
    // Serves both kinds of session, so its two questions cope with the missing half: on X11
    // lacksPortal() is false because there is no client, on Wayland the holder is nullopt because
    // there is no finder.
    desktopAssistance = std::make_unique<handover::DesktopKeysAssistance>(
        handover::DesktopKeysAssistance::Setup{.session = session,
                                               .launcherPath = context.desktop.bundle.location(),
                                               .lacksGlobalShortcuts = [this] { return lacksPortal(); },
                                               .holder = [this] {
                                                   return holders ? holders->find() : std::nullopt;
                                               }},
        texts, alerts, defaults, categoryLog(context, "handover"));
    // Has to wait until here, because the action keeps a reference to the assistance just built.
    if (instance) {
        GiveBackKeysAction::install(instance->actions(), *desktopAssistance);
    }
}

bool KeysFacilities::lacksPortal() const
{
    return shortcuts && shortcuts->state() == portal::ShortcutsState::noPortal;
}

KeysFacilities::~KeysFacilities()
{
    // The action refers to the application, which goes with the desktop area.
    if (instance) {
        // Both handlers reach into this object while the table belongs to the instance, which
        // lives on. Removing them in the destructor's body ends that before the members are
        // destroyed.
        instance->actions().remove(BrightnessStepAction::name);
        instance->actions().remove(GiveBackKeysAction::name);
    }
}

} // namespace lumeno::platform
