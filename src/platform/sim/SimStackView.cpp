/*
 * Keeps an ordered list of views it does not own and works out the stack's size from them. Each
 * arranged view points back at its stack through containerStack, and list and pointer must change
 * together. Sizing starts from countedViews() and asks each view for its natural width or its
 * height at a given width.
 */
#include "platform/sim/SimStackView.h"

#include <algorithm>

namespace lumeno::sim {

SimStackView::SimStackView(platform::StackOrientation orientation) : currentOrientation(orientation) {}

SimStackView::~SimStackView()
{
    // The views may live on, so none may keep a pointer to this stack.
    for (SimView* view : arranged) {
        view->containerStack = nullptr;
    }
}

void SimStackView::addArrangedView(platform::View& view)
{
    SimView* added = SimView::from(view);
    // A stack holding itself would measure itself without end.
    if (added == nullptr || added == this) {
        return;
    }
    // A view lies in one container at a time: adding it moves it here.
    if (added->containerStack != nullptr) {
        // Adding a view again to the same stack moves it to the end and drops its width match.
        added->containerStack->forget(*added);
    }
    arranged.push_back(added);
    added->containerStack = this;
}

void SimStackView::matchWidth(platform::View& view)
{
    const SimView* matched = SimView::from(view);
    // Only a view already arranged here can match, so addArrangedView() comes first.
    if (matched != nullptr && matched->containerStack == this) {
        widthMatched.insert(matched);
    }
}

void SimStackView::forget(const SimView& view)
{
    std::erase(arranged, &view);
    widthMatched.erase(&view);
}

std::vector<const SimView*> SimStackView::countedViews() const
{
    std::vector<const SimView*> counted;
    for (const SimView* view : arranged) {
        if (!(detaches && view->isHidden())) {
            counted.push_back(view);
        }
    }
    return counted;
}

double SimStackView::arrangedWidth(const SimView& view, double stackWidth) const
{
    if (currentOrientation == platform::StackOrientation::vertical && matchesWidth(view)) {
        return stackWidth;
    }
    // In a stack 200 wide, a view of natural width 120 gets 120 and one of 300 gets 200.
    return std::min(view.naturalWidth(), stackWidth);
}

double SimStackView::naturalWidth() const
{
    const auto counted = countedViews();
    double width = 0.0;
    for (const SimView* view : counted) {
        if (currentOrientation == platform::StackOrientation::vertical) {
            width = std::max(width, view->naturalWidth());
        } else {
            width += view->naturalWidth();
        }
    }
    if (currentOrientation == platform::StackOrientation::horizontal && !counted.empty()) {
        // Views of 40, 60 and 50 with spacing 8 give 150 + 16 = 166. The empty case is excluded
        // above because the unsigned size minus one would wrap.
        width += currentSpacing * static_cast<double>(counted.size() - 1);
    }
    return width;
}

double SimStackView::heightAt(double width) const
{
    const auto counted = countedViews();
    double height = 0.0;
    for (const SimView* view : counted) {
        if (currentOrientation == platform::StackOrientation::vertical) {
            height += view->heightAt(arrangedWidth(*view, width));
        } else {
            height = std::max(height, view->heightAt(view->naturalWidth()));
        }
    }
    if (currentOrientation == platform::StackOrientation::vertical && !counted.empty()) {
        height += currentSpacing * static_cast<double>(counted.size() - 1);
    }
    return height;
}

void SimStackView::collectShown(std::vector<SimShownItem>& items, int depth) const
{
    // Walks all arranged views, not the counted ones: a hidden view is left out here even when it
    // still takes up space.
    for (const SimView* view : arranged) {
        if (!view->isHidden()) {
            view->collectShown(items, depth + 1);
        }
    }
}

} // namespace lumeno::sim
