#pragma once

#include "platform/Window.h"
#include "platform/sim/SimView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumeno::sim {

class SimButton;
class SimCheckbox;

// A window on a simulated screen. Everything a user could see or do with it
// is observable: its title, size, visibility, key status, how often it was
// centred and shown, and the texts its shown content holds.
class SimWindow final : public platform::Window {
public:
    using Registry = std::vector<SimWindow*>;

    SimWindow(platform::Size contentSize, platform::WindowStyle style, std::shared_ptr<Registry> registry);
    ~SimWindow() override;
    SimWindow(const SimWindow&) = delete;
    SimWindow& operator=(const SimWindow&) = delete;

    void setTitle(std::string value) override { currentTitle = std::move(value); }
    void setOnWillClose(std::function<void()> value) override { onWillClose = std::move(value); }
    void setContent(platform::View& root, double margin) override;
    platform::Size contentSize() const override { return size; }
    void setContentSize(platform::Size value) override
    {
        size = value;
        ++resizes;
    }
    // How often the content size was set after the window was made.
    int resizeCount() const { return resizes; }
    double fittingContentHeight() override;
    void center() override { ++centerings; }
    void show() override;
    void makeKeyAndOrderFront() override;
    bool isVisible() const override { return visible; }
    void close() override;

    const std::string& title() const { return currentTitle; }
    const platform::WindowStyle& style() const { return windowStyle; }
    SimView* content() const { return root; }
    double contentMargin() const { return margin; }
    bool isKey() const { return key; }
    int centerCount() const { return centerings; }
    int showCount() const { return shows; }
    int closeCount() const { return closes; }

    // The user clicks the frame's close button; answers whether the window
    // had one to click (closable and visible).
    bool clickCloseButton();

    // The shown labels and buttons, top to bottom (empty while the window
    // is not visible).
    std::vector<std::string> shownContent() const;
    // The first button with this title anywhere in the content, shown or not.
    SimButton* findButton(std::string_view title) const;
    // The first check box with this title anywhere in the content, shown or not.
    SimCheckbox* findCheckbox(std::string_view title) const;
    // A printable outline: the window line, then the shown content indented
    // by nesting.
    std::string describe() const;

private:
    friend class SimView;
    void forgetContent() { root = nullptr; }

    std::shared_ptr<Registry> registry;
    platform::WindowStyle windowStyle;
    platform::Size size;
    std::string currentTitle;
    std::function<void()> onWillClose = [] {};
    SimView* root = nullptr;
    double margin = 0.0;
    bool visible = false;
    bool key = false;
    bool closing = false;
    int centerings = 0;
    int shows = 0;
    int closes = 0;
    int resizes = 0;
};

} // namespace lumeno::sim
