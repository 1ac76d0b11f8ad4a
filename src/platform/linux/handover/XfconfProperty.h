#pragma once

#include "platform/linux/handover/DesktopSetting.h"
#include "platform/linux/handover/SettingsTool.h"

namespace lumeno::platform::handover {

// A property of an Xfconf channel (Xfce's settings), through xfconf-query.
// A property that does not exist is the program's default; putting that
// back removes the property again.
class XfconfProperty final : public DesktopSetting {
public:
    // `type` as xfconf-query names it ("bool", "int", "string" …), for
    // creating the property when it does not exist yet.
    XfconfProperty(std::string channel, std::string property, std::string type);

    std::optional<SavedValue> capture() override;
    bool write(const std::string& value) override;
    bool restore(const SavedValue& saved) override;
    std::string identifier() const override;
    std::string commandFor(const std::string& value) const override;

private:
    SettingsTool tool{"xfconf-query"};
    std::string channel;
    std::string property;
    std::string type;
};

} // namespace lumeno::platform::handover
