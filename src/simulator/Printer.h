#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace lumeno::simulator {

class World;

// Prints the sections of `show`, one fact a line, in the documented formats.
// It only looks, though some of the queries it makes are not const ones.
class Printer {
public:
    explicit Printer(World& world) : world(world) {}

    // Every section `show` knows, in the order `show all` prints them.
    static std::span<const std::string_view> sections();

    // False for an unknown section name ("all" prints every section).
    bool print(std::string_view section, std::ostream& out) const;

private:
    void state(std::ostream& out) const;
    void displays(std::ostream& out) const;
    void status(std::ostream& out) const;
    void menu(std::ostream& out) const;
    void window(std::ostream& out) const;
    void log(std::ostream& out) const;
    void io(std::ostream& out) const;
    void workspace(std::ostream& out) const;
    void alerts(std::ostream& out) const;
    void about(std::ostream& out) const;
    void defaults(std::ostream& out) const;
    void login(std::ostream& out) const;
    void updater(std::ostream& out) const;
    void tap(std::ostream& out) const;
    void time(std::ostream& out) const;

    World& world;
};

} // namespace lumeno::simulator
