#pragma once

#include "platform/StackView.h"
#include "platform/sim/SimView.h"

#include <set>
#include <vector>

namespace lumeno::sim {

// A vertical stack is as high as its counted views plus the gaps between
// them, each laid out at the stack's width when it matches that width and at
// its natural width (at most the stack's) otherwise. A horizontal stack lays
// its views out at their natural widths and is as high as the highest.
// Hidden views count only when the stack does not detach them.
class SimStackView final : public SimViewOf<platform::StackView> {
public:
    explicit SimStackView(platform::StackOrientation orientation);
    ~SimStackView() override;

    void setAlignment(platform::StackAlignment value) override { currentAlignment = value; }
    void setSpacing(double value) override { currentSpacing = value; }
    void setDetachesHiddenViews(bool value) override { detaches = value; }
    void addArrangedView(platform::View& view) override;
    void matchWidth(platform::View& arranged) override;

    platform::StackOrientation orientation() const { return currentOrientation; }
    platform::StackAlignment alignment() const { return currentAlignment; }
    double spacing() const { return currentSpacing; }
    bool detachesHiddenViews() const { return detaches; }
    const std::vector<SimView*>& arrangedViews() const { return arranged; }
    bool matchesWidth(const SimView& view) const { return widthMatched.contains(&view); }
    // The width an arranged view is laid out at in a stack `stackWidth` wide.
    double arrangedWidth(const SimView& view, double stackWidth) const;

    // The arranged view at `index` as a `T`, or null when there is none.
    template <class T>
    T* arrangedAt(std::size_t index) const
    {
        return index < arranged.size() ? arranged[index]->as<T>() : nullptr;
    }

    double naturalWidth() const override;
    double heightAt(double width) const override;
    void collectShown(std::vector<SimShownItem>& items, int depth) const override;

private:
    friend class SimView;
    void forget(const SimView& view);
    std::vector<const SimView*> countedViews() const;

    platform::StackOrientation currentOrientation;
    platform::StackAlignment currentAlignment = platform::StackAlignment::centre;
    double currentSpacing = 8.0;
    bool detaches = true;
    std::vector<SimView*> arranged;
    std::set<const SimView*> widthMatched;
};

} // namespace lumeno::sim
