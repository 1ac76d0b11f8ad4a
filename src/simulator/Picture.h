#pragma once

#include <iosfwd>

namespace lumeno::simulator {

class World;

// The compact picture the interactive mode draws after each command: the
// virtual time, Lumeno's menu-bar item with its percentage, each display with
// a bar and its value, and the setup window's headline.
class Picture {
public:
    explicit Picture(World& world) : world(world) {}

    void draw(std::ostream& out) const;

private:
    void menuBar(std::ostream& out) const;
    void displays(std::ostream& out) const;
    void window(std::ostream& out) const;

    World& world;
};

} // namespace lumeno::simulator
