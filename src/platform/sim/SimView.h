#pragma once

#include "platform/View.h"

#include <string>
#include <vector>

namespace lumeno::sim {

class SimStackView;
class SimWindow;

// One line of what a window shows: a label's text, or a button as
// "[Title]" ("[Title] (disabled)" when it cannot be clicked). `depth` counts
// the stacks around it below the window's root.
struct SimShownItem {
    int depth = 0;
    std::string text;
};

// What every simulated view shares: its place in the view tree and its part
// in the text-metrics layout model, in which a hidden view of a detaching
// stack takes no space and a wrapping label grows a line at a time.
class SimView {
public:
    SimView() = default;
    SimView(const SimView&) = delete;
    SimView& operator=(const SimView&) = delete;
    // Leaves the stack or window it was placed in.
    virtual ~SimView();

    // The simulated view behind a view the simulated widgets made, or null
    // for any other view.
    static SimView* from(platform::View& view);

    virtual bool isHidden() const = 0;
    // The width the view wants on its own (a wrapping label: its text on one line).
    virtual double naturalWidth() const = 0;
    // The height the view needs when laid out `width` points wide.
    virtual double heightAt(double width) const = 0;
    // Appends what the view shows, assuming it is shown itself.
    virtual void collectShown(std::vector<SimShownItem>& items, int depth) const = 0;

    // Drawn on screen: neither the view nor a stack around it is hidden and,
    // when it lies in a window, the window is visible.
    bool isShown() const;

    SimStackView* container() const { return containerStack; }
    SimWindow* window() const;

    template <class T>
    T* as()
    {
        return dynamic_cast<T*>(this);
    }
    template <class T>
    const T* as() const
    {
        return dynamic_cast<const T*>(this);
    }

private:
    friend class SimStackView;
    friend class SimWindow;

    SimStackView* containerStack = nullptr;
    SimWindow* hostWindow = nullptr; // set on a window's root view only
};

// Joins a platform view interface to the simulated tree; the hidden flag
// serves both.
template <class Interface>
class SimViewOf : public Interface, public SimView {
public:
    void setHidden(bool value) override { hidden = value; }
    bool isHidden() const override { return hidden; }

private:
    bool hidden = false;
};

} // namespace lumeno::sim
