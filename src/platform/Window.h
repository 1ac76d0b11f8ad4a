#pragma once

#include "platform/Size.h"
#include "platform/View.h"

#include <functional>
#include <string>

namespace lumeno::platform {

// Which decorations a window's frame has. A window without `resizable`
// keeps the size the program gives it.
struct WindowStyle {
    bool titled = true;
    bool closable = false;
    bool miniaturizable = false;
    bool resizable = false;

    friend bool operator==(const WindowStyle&, const WindowStyle&) = default;
};

// A top-level window. It belongs to whoever made it: closing only orders it
// out, and the same window, with the same content, can be shown again.
class Window {
public:
    virtual ~Window() = default;

    virtual void setTitle(std::string title) = 0;

    // Called on the main thread when the window closes, whether the program
    // or the user (the frame's close button) closes it. The window is already
    // off screen then: isVisible() answers false.
    virtual void setOnWillClose(std::function<void()> onWillClose) = 0;

    // Places `root` in the content area, `margin` points inside each of its
    // four edges. The root view fills the content area's width less the
    // margins.
    virtual void setContent(View& root, double margin) = 0;

    // The size of the area inside the frame.
    virtual Size contentSize() const = 0;
    virtual void setContentSize(Size size) = 0;

    // Lays the content out at the current content width and answers the
    // content area's height that fits it exactly: what the visible content
    // needs plus the margins.
    virtual double fittingContentHeight() = 0;

    // Moves the window to the middle of the screen.
    virtual void center() = 0;

    // Orders the window in, as a window controller does when asked to show
    // its window.
    virtual void show() = 0;
    // Makes the window the one that receives keyboard input and puts it in
    // front of the application's other windows.
    virtual void makeKeyAndOrderFront() = 0;
    virtual bool isVisible() const = 0;

    // Orders the window out, then tells the will-close callback.
    virtual void close() = 0;
};

} // namespace lumeno::platform
