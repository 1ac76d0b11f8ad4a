#pragma once

#include "platform/View.h"

namespace lumeno::platform {

enum class StackOrientation {
    horizontal, // arranged views side by side, first on the leading side
    vertical,   // arranged views one below the other, first at the top
};

// Where arranged views sit across the stack's direction when they are
// narrower (or, in a horizontal stack, shorter) than the stack.
enum class StackAlignment {
    leading, // left edge (top in a horizontal stack)
    centre,
    trailing,
};

// Lays its arranged views out in a row or a column, in the order they were
// added, with a fixed gap between neighbours. A new stack is centred, has a
// gap of 8 points and detaches hidden views.
class StackView : public View {
public:
    virtual void setAlignment(StackAlignment alignment) = 0;
    // Points between two neighbouring arranged views.
    virtual void setSpacing(double spacing) = 0;
    // When true, a hidden arranged view takes no space and no gap; when
    // false it keeps its place, drawn empty.
    virtual void setDetachesHiddenViews(bool detaches) = 0;
    virtual void addArrangedView(View& view) = 0;
    // Makes an arranged view of a vertical stack exactly as wide as the stack
    // instead of its own width: a wrapping label then wraps at the stack's
    // width. Has no effect on a view that is not arranged in this stack.
    virtual void matchWidth(View& arranged) = 0;
};

} // namespace lumeno::platform
