/*
 * Reads, writes and removes one Xfconf property by running xfconf-query, and tells three states
 * apart: a value, never set, and unknown. What capture() yields is what restore() takes, so a
 * property that was unset is removed again rather than given a value.
 */
#include "platform/linux/handover/XfconfProperty.h"

namespace lumeno::platform::handover {

XfconfProperty::XfconfProperty(std::string channel, std::string property, std::string type)
    : channel(std::move(channel)), property(std::move(property)), type(std::move(type))
{
}

std::optional<SavedValue> XfconfProperty::capture()
{
    SettingsTool::Outcome outcome = tool.run({"-c", channel, "-p", property});
    if (outcome.succeeded) {
        return SavedValue{std::move(outcome.output)};
    }
    // Its one way of saying "never set"; any other failure (no xfconfd on
    // the bus) leaves the setting unknown.
    if (outcome.errors.find("does not exist") != std::string::npos) {
        return SavedValue{};
    }
    return std::nullopt;
}

bool XfconfProperty::write(const std::string& value)
{
    return tool.run({"-c", channel, "-p", property, "--create", "-t", type, "-s", value}).succeeded;
}

bool XfconfProperty::restore(const SavedValue& saved)
{
    if (saved.value) {
        return write(*saved.value);
    }
    // If the removal fails, the property is read again: only a clear "never set" counts as
    // success, an unknown state does not.
    if (tool.run({"-c", channel, "-p", property, "-r"}).succeeded) {
        return true;
    }
    // Already gone is as good as removed.
    return capture() == SavedValue{};
}

std::string XfconfProperty::identifier() const
{
    // The property's leading slash becomes the dot after the channel: "a-b" with "/c/d_e" gives
    // "xfconf.a-b.c.d.e".
    std::string name = "xfconf." + channel + property;
    for (char& c : name) {
        if (c == '/' || c == '_') {
            c = '.';
        }
    }
    return name;
}

std::string XfconfProperty::commandFor(const std::string& value) const
{
    return "xfconf-query -c " + channel + " -p " + property + " --create -t " + type + " -s " + value;
}

} // namespace lumeno::platform::handover
