#pragma once

#include "platform/Window.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace lumeno::platform {

// A window on a top-level QWidget whose layout holds the root view inside
// the margins. A window that is not resizable has a fixed size, so the
// window manager offers no resizing either.
//
// Closing, by the program or by the frame's close box, only hides the
// window: it stays with its content and can be shown again. The will-close
// callback hears of it once the window is off screen.
class WidgetWindow final : public Window {
public:
    WidgetWindow(Size contentSize, WindowStyle style);
    // Hands the root view's widget back before the window's own goes.
    ~WidgetWindow() override;
    WidgetWindow(const WidgetWindow&) = delete;
    WidgetWindow& operator=(const WidgetWindow&) = delete;

    void setTitle(std::string title) override;
    void setOnWillClose(std::function<void()> onWillClose) override;
    void setContent(View& root, double margin) override;
    Size contentSize() const override;
    void setContentSize(Size size) override;
    double fittingContentHeight() override;
    void center() override;
    void show() override;
    void makeKeyAndOrderFront() override;
    bool isVisible() const override;
    void close() override;

    // The top-level widget, for pictures and tests.
    QWidget& widget() const;

private:
    class Frame;
    void placeInMiddleOfScreen();

    WindowStyle style;
    std::unique_ptr<Frame> frame;
    std::function<void()> onWillClose = [] {};
    bool closing = false;
    // Centred before it was first shown: fitting the height to the content
    // keeps it centred, so it comes up in the middle and not above it.
    bool centredUntilShown = false;
};

} // namespace lumeno::platform
