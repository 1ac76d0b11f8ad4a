#pragma once

namespace lumeno {

namespace platform {
class Application;
class Fonts;
class Localization;
class MainQueue;
class Widgets;
} // namespace platform

// What a window of Lumeno's own is built with: the controls, their fonts and
// texts, the main thread it lives on, and the application it brings to the
// front. Every facility must outlive the window.
struct WindowFacilities {
    const platform::MainQueue& mainQueue;
    platform::Widgets& widgets;
    const platform::Fonts& fonts;
    const platform::Localization& localization;
    platform::Application& application;
};

} // namespace lumeno
