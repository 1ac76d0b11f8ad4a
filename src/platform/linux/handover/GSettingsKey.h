#pragma once

#include "platform/linux/handover/DesktopSetting.h"
#include "platform/linux/handover/SettingsTool.h"

namespace lumeno::platform::handover {

// A key of a GSettings schema (GNOME's and Cinnamon's settings), through
// gsettings. Values are GVariant text, as gsettings prints and reads them. A
// relocatable schema carries its path after a colon, as gsettings takes it.
class GSettingsKey final : public DesktopSetting {
public:
    GSettingsKey(std::string schema, std::string key);

    std::optional<SavedValue> capture() override;
    bool write(const std::string& value) override;
    bool restore(const SavedValue& saved) override;
    std::string identifier() const override;
    std::string commandFor(const std::string& value) const override;

    std::optional<std::string> read() const;

private:
    bool reset();

    SettingsTool tool{"gsettings"};
    std::string schema;
    std::string key;
};

// A GVariant string literal of `text`, as gsettings reads it.
std::string gvariantString(const std::string& text);

} // namespace lumeno::platform::handover
