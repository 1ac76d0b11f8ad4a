/*
 * Simulates a window as a set of flags, counters and a pointer to the root of its view tree.
 * Neither side owns the other: window and root point at each other, and whichever goes first
 * clears the other's pointer. Queries about what is shown depend on visibility, while searches for
 * a control do not.
 */
#include "platform/sim/SimWindow.h"
#include "platform/sim/SimStackView.h"
#include "platform/sim/SimButton.h"
#include "platform/sim/SimCheckbox.h"

#include <algorithm>
#include <sstream>

namespace lumeno::sim {

SimWindow::SimWindow(platform::Size contentSize, platform::WindowStyle style, std::shared_ptr<Registry> registry)
    : registry(std::move(registry)), windowStyle(style), size(contentSize)
{
    // `this->` is needed: the plain name means the parameter, which has already been moved from.
    this->registry->push_back(this);
}

SimWindow::~SimWindow()
{
    std::erase(*registry, this);
    if (root != nullptr) {
        root->hostWindow = nullptr;
    }
}

void SimWindow::setContent(platform::View& view, double contentMargin)
{
    // The old root must let go first, or its destructor would later clear the content that
    // replaced it.
    if (root != nullptr) {
        root->hostWindow = nullptr;
    }
    // Null for a view that is not simulated; the window then counts as having no content.
    root = SimView::from(view);
    if (root != nullptr) {
        root->hostWindow = this;
    }
    margin = contentMargin;
}

double SimWindow::fittingContentHeight()
{
    if (root == nullptr) {
        return 0.0;
    }
    // The margin lies on both sides: a width of 560 with a margin of 24 leaves 512. A margin too
    // wide for the window gives 0, not a negative width.
    const double rootWidth = std::max(0.0, size.width - 2.0 * margin);
    return root->heightAt(rootWidth) + 2.0 * margin;
}

void SimWindow::show()
{
    ++shows;
    visible = true;
}

void SimWindow::makeKeyAndOrderFront()
{
    visible = true;
    key = true;
}

void SimWindow::close()
{
    // The will-close callback may ask to close again; that is the same close.
    if (closing) {
        return;
    }
    closing = true;
    ++closes;
    // Off screen first: whoever hears "will close" sees a window that is no
    // longer visible, as the program expects of every platform.
    visible = false;
    key = false;
    // Called through a copy, so the callback may replace onWillClose while it runs.
    auto notify = onWillClose;
    notify();
    closing = false;
}

bool SimWindow::clickCloseButton()
{
    if (!windowStyle.closable || !visible) {
        return false;
    }
    close();
    return true;
}

namespace {

std::vector<SimShownItem> shownItems(const SimView* root, bool visible)
{
    std::vector<SimShownItem> items;
    // The root's own hidden flag is tested here because collectShown assumes that its view is
    // shown.
    if (visible && root != nullptr && !root->isHidden()) {
        root->collectShown(items, 0);
    }
    return items;
}

} // namespace

std::vector<std::string> SimWindow::shownContent() const
{
    std::vector<std::string> texts;
    for (auto& item : shownItems(root, visible)) {
        texts.push_back(std::move(item.text));
    }
    return texts;
}

namespace {

template <class Control>
Control* findIn(SimView* view, std::string_view title)
{
    if (!view) {
        return nullptr;
    }
    // Depth first, a view before its children, so the first match in layout order wins. Hidden
    // views are searched too.
    if (auto* control = view->as<Control>(); control && control->title() == title) {
        return control;
    }
    if (auto* stack = view->as<SimStackView>()) {
        for (SimView* arranged : stack->arrangedViews()) {
            if (Control* found = findIn<Control>(arranged, title)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

SimButton* SimWindow::findButton(std::string_view title) const
{
    return findIn<SimButton>(root, title);
}

SimCheckbox* SimWindow::findCheckbox(std::string_view title) const
{
    return findIn<SimCheckbox>(root, title);
}

std::string SimWindow::describe() const
{
    std::ostringstream out;
    out << "window \"" << currentTitle << "\" " << size.width << "x" << size.height
        << (visible ? " visible" : " hidden") << (key ? " key" : "") << '\n';
    for (const auto& item : shownItems(root, visible)) {
        // Two spaces for each level: an item at depth 2 starts after four.
        out << std::string(static_cast<std::size_t>(item.depth) * 2, ' ') << item.text << '\n';
    }
    return out.str();
}

} // namespace lumeno::sim
