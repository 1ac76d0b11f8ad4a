/*
 * Builds the desktop's facilities in dependency order and hands them out as one Platform. The
 * order of the members in the class carries this: the context refers to the desktop and the
 * instance, the areas after it take the context, and keys draws on texts, widgets and the
 * workspace as well. Destruction runs the other way round, so moving a member can break both ends.
 */
#include "platform/linux/program/LinuxPlatform.h"

#include "platform/BuildSettings.h"
#include "platform/linux/program/BusConnections.h"

namespace lumeno::platform {

// `claimed` is empty once moved from, so everything after it reads the member `instance`, which
// may hold null.
LinuxPlatform::LinuxPlatform(const BusConnections& buses, std::unique_ptr<LogSink> logSink,
                             std::unique_ptr<SingleInstance> claimed)
    : instance(std::move(claimed)), desktop(std::move(logSink), build::bundleIdentifier, instance.get()),
      context{buses.session(), buses.system(), buses.sessionConnection(), desktop, instance.get()}, session(context), texts(context, session.workspace),
      tray(context), widgets(context, session.workspace, texts.fonts), keys(context, texts.localization, texts.userDefaults, widgets.alerts, session.workspace),
      updates(context, texts.localization, session.workspace),
      nothingOpens(widgets.alerts, keys.localization()),
      levelOnScreen(context.sessionBus, texts.userDefaults, keys.localization(),
                    {QStringLiteral("Lumeno"), QString::fromStdString(desktop.bundle.identifier())},
                    Logger(*desktop.logSink, desktop.bundle.identifier(), "osd"))
{
    // nothingOpens is built after the workspace, so the handler is attached here, where both
    // exist.
    session.workspace.onNothingOpens = [this](const QUrl& address) { nothingOpens.post(address); };
    levelOnScreen.follow(context.session);
    if (instance) {
        instance->follow(context.session);
    }
}

LinuxPlatform::~LinuxPlatform()
{
    // nothingOpens is destroyed before the workspace, so a late report must no longer reach it.
    session.workspace.onNothingOpens = [](const QUrl&) {};
    // Work still queued when the loop ended may hold the coordinator; it must
    // go while every facility it reaches (the display library's loader among
    // them) is still there.
    desktop.mainQueue.dropPendingWork();
}

// Texts, workspace, key events and trust are taken from keys, not from the areas beneath, so the
// program gets the wrapped versions where the session has them.
Platform LinuxPlatform::platform()
{
    return {
        .mainQueue = desktop.mainQueue,
        .dispatch = desktop.dispatch,
        .timers = desktop.timers,
        .dynamicLibraries = desktop.dynamicLibraries,
        .displays = session.displays,
        .logSink = *desktop.logSink,
        .localization = keys.localization(),
        .bundle = desktop.bundle,
        .application = desktop.application,
        .processes = desktop.processes,
        .workspace = keys.workspace(),
        .userDefaults = texts.userDefaults,
        .fonts = texts.fonts,
        .eventTaps = keys.eventTaps(),
        .accessibility = keys.accessibility(),
        .statusBar = tray.statusBar,
        .menus = tray.menus,
        .images = tray.images,
        .percentFormatter = desktop.percentFormatter,
        .levelIndicator = levelOnScreen,
        .alerts = widgets.alerts,
        .aboutPanel = widgets.aboutPanel,
        .loginItems = texts.loginItems,
        .updateFramework = updates.updateFramework,
        .widgets = widgets.widgets,
        .keysAssistance = &keys.assistance(),
    };
}

} // namespace lumeno::platform
