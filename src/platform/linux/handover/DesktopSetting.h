#pragma once

#include <optional>
#include <string>

namespace lumeno::platform::handover {

// What a setting of another program held before Lumeno changed it: a value
// in its tool's own syntax, or none of its own (the program's default
// applied), which is put back by resetting rather than by writing the
// default's value.
struct SavedValue {
    std::optional<std::string> value;

    friend bool operator==(const SavedValue&, const SavedValue&) = default;
};

// One setting of another program, reached only through that program's own
// tool.
class DesktopSetting {
public:
    virtual ~DesktopSetting() = default;

    // What the setting holds now; absent when the tool cannot tell (its
    // daemon is not running, the schema is not installed). May reset the
    // setting on the way to find out whether it had a value of its own, so
    // it is taken only right before the setting is changed.
    virtual std::optional<SavedValue> capture() = 0;
    virtual bool write(const std::string& value) = 0;
    // Puts `saved` back exactly.
    virtual bool restore(const SavedValue& saved) = 0;

    // A stable name for the preferences: letters, digits, '.', '-'.
    virtual std::string identifier() const = 0;
    // The command a person would type to set `value`, for the confirmation
    // and the log.
    virtual std::string commandFor(const std::string& value) const = 0;
};

} // namespace lumeno::platform::handover
