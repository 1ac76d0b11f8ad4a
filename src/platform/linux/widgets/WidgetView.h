#pragma once

#include "platform/View.h"

#include <QWidget>

#include <memory>

namespace lumeno::platform {

// What every view on Qt Widgets shares: the widget it draws with, which it
// owns, and the hidden flag the program gave it.
//
// The program owns its views and may destroy them in any order, whereas a Qt
// parent deletes its child widgets. So no container lets a child widget live
// on past the container: a stack or window hands the widgets placed in it
// back (without a parent) before its own widget goes, and a view destroyed
// first simply deletes its widget, which Qt takes out of the parent's layout.
class WidgetView {
public:
    explicit WidgetView(std::unique_ptr<QWidget> widget);
    virtual ~WidgetView();
    WidgetView(const WidgetView&) = delete;
    WidgetView& operator=(const WidgetView&) = delete;

    // The widget view behind a view the desktop widgets made, or null for
    // any other view.
    static WidgetView* from(View& view);

    QWidget& widget() const { return *ownedWidget; }

    bool hiddenFlag() const { return hidden; }
    void setHiddenFlag(bool value);
    // Shows or hides the widget as the flag says once it lies in a
    // container. A widget on its own is left alone: showing it would open a
    // window of its own.
    void applyVisibility();

    // Takes the widget out of the stack or window that holds it.
    void leaveContainer();

private:
    std::unique_ptr<QWidget> ownedWidget;
    bool hidden = false;
};

// Joins a platform view interface to a widget of type `QtWidget`.
template <class Interface, class QtWidget>
class WidgetViewOf : public Interface, public WidgetView {
public:
    explicit WidgetViewOf(std::unique_ptr<QtWidget> widget) : WidgetView(std::move(widget)) {}

    void setHidden(bool value) override { setHiddenFlag(value); }
    bool isHidden() const override { return hiddenFlag(); }

    QtWidget& qtWidget() const { return static_cast<QtWidget&>(widget()); }
};

} // namespace lumeno::platform
