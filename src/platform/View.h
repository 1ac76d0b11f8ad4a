#pragma once

namespace lumeno::platform {

// Something drawn inside a window: a label, a button or a stack of views.
//
// The program owns every view it makes (through std::unique_ptr). Windows and
// stacks only refer to the views placed in them and never destroy them; a
// view that is destroyed leaves the container it was placed in.
class View {
public:
    virtual ~View() = default;

    // A hidden view is not drawn and cannot be clicked; whether it still
    // takes space depends on its container.
    virtual void setHidden(bool hidden) = 0;
    virtual bool isHidden() const = 0;
};

} // namespace lumeno::platform
