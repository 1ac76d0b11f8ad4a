#pragma once

#include "common/WindowFacilities.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/StackView.h"
#include "platform/Window.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lumeno {

// The status menu as a window, for desktops that show no status item: the
// brightness and the setup state on top, then one button for each of the
// menu's actions. It shows what it is told and calls back for every action;
// the status item behind it decides what the entries say and do.
class StatusMenuWindow {
public:
    // What the window's buttons do, one for each entry of the menu.
    struct Actions {
        std::function<void()> showSetup;
        std::function<void()> showAbout;
        std::function<void()> toggleLoginItem;
        std::function<void()> checkForUpdates;
        std::function<void()> quit;
    };

    StatusMenuWindow(WindowFacilities facilities, Actions actions);
    StatusMenuWindow(const StatusMenuWindow&) = delete;
    StatusMenuWindow& operator=(const StatusMenuWindow&) = delete;

    // The texts and flags of the menu's entries, already localized.
    void setLevel(std::string text);
    void setStatus(std::string text);
    void setLoginItem(std::string title, bool checked);
    void setUpdateEnabled(bool enabled);

    // Brings the window up in front, its height fitted to the content.
    void show();

    platform::Window& window() { return *managedWindow; }
    const platform::Window& window() const { return *managedWindow; }

private:
    std::unique_ptr<platform::Button> makeButton(std::string_view title, std::function<void()> action);
    void fitToContent();

    WindowFacilities facilities;
    const std::unique_ptr<platform::Label> level;
    const std::unique_ptr<platform::Label> status;
    const std::unique_ptr<platform::Label> trayNote;
    const std::unique_ptr<platform::Button> setupButton;
    const std::unique_ptr<platform::Button> aboutButton;
    const std::unique_ptr<platform::Checkbox> loginCheckbox;
    const std::unique_ptr<platform::Button> updateButton;
    const std::unique_ptr<platform::Button> quitButton;
    // Containers after the views they hold, so that they go first.
    const std::unique_ptr<platform::StackView> rootStack;
    const std::unique_ptr<platform::Window> managedWindow;
};

} // namespace lumeno
