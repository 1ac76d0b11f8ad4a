#pragma once

namespace lumeno::platform {

class AboutPanel;
class Accessibility;
class Alerts;
class Application;
class Bundle;
class Dispatch;
class Displays;
class DynamicLibraries;
class EventTaps;
class Fonts;
class Images;
class KeysAssistance;
class LevelIndicator;
class Localization;
class LogSink;
class LoginItems;
class MainQueue;
class Menus;
class PercentFormatter;
class Processes;
class StatusBar;
class Timers;
class UpdateFramework;
class UserDefaults;
class Widgets;
class Workspace;

// Every facility of one platform, as the entry point hands it to the
// coordinator. The platform implementation owns them all and outlives the
// program's objects.
struct Platform {
    MainQueue& mainQueue;
    Dispatch& dispatch;
    Timers& timers;
    DynamicLibraries& dynamicLibraries;
    Displays& displays;
    LogSink& logSink;
    Localization& localization;
    Bundle& bundle;
    Application& application;
    Processes& processes;
    Workspace& workspace;
    UserDefaults& userDefaults;
    Fonts& fonts;
    EventTaps& eventTaps;
    Accessibility& accessibility;
    StatusBar& statusBar;
    Menus& menus;
    Images& images;
    PercentFormatter& percentFormatter;
    LevelIndicator& levelIndicator;
    Alerts& alerts;
    AboutPanel& aboutPanel;
    LoginItems& loginItems;
    UpdateFramework& updateFramework;
    Widgets& widgets;
    // Help with the keys the program cannot give itself; null where the
    // platform has none.
    KeysAssistance* keysAssistance;
};

} // namespace lumeno::platform
