/*
 * Works out where a view stands by climbing from stack to stack to the root, the one view with a
 * window pointer, and clears the links to a dying view.
 */
#include "platform/sim/SimView.h"

#include "platform/sim/SimStackView.h"
#include "platform/sim/SimWindow.h"

namespace lumeno::sim {

SimView::~SimView()
{
    if (containerStack != nullptr) {
        containerStack->forget(*this);
    }
    if (hostWindow != nullptr) {
        hostWindow->forgetContent();
    }
}

SimView* SimView::from(platform::View& view)
{
    return dynamic_cast<SimView*>(&view);
}

bool SimView::isShown() const
{
    const SimView* view = this;
    while (true) {
        if (view->isHidden()) {
            return false;
        }
        if (view->containerStack == nullptr) {
            break;
        }
        view = view->containerStack;
    }
    // After the climb `view` is the root. A tree placed in no window counts as shown.
    return view->hostWindow == nullptr || view->hostWindow->isVisible();
}

SimWindow* SimView::window() const
{
    const SimView* view = this;
    while (view->containerStack != nullptr) {
        view = view->containerStack;
    }
    return view->hostWindow;
}

} // namespace lumeno::sim
