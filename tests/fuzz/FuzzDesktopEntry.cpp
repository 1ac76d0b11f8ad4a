// Desktop Entry files: autostart entries, applications' desktop files and
// Lumeno's own defaults file, which all share the format.
#include "platform/linux/texts/DesktopEntry.h"

#include "FuzzCheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using lumeno::platform::DesktopEntry;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lumeno::platform::DesktopEntryParse parsed = DesktopEntry::parse(text);
    if (!parsed.entry) {
        FUZZ_REQUIRE(!parsed.error.empty());
        return 0;
    }
    const DesktopEntry& entry = *parsed.entry;
    for (const std::string& group : entry.groupNames()) {
        for (const std::string& key : entry.keys(group)) {
            entry.string(group, key);
            entry.boolean(group, key);
            entry.stringList(group, key);
            entry.localeString(group, key, "de_DE.UTF-8@euro");
        }
    }
    // What Lumeno writes back reads as the same entry.
    const lumeno::platform::DesktopEntryParse again = DesktopEntry::parse(entry.serialize());
    FUZZ_REQUIRE(again.entry && *again.entry == entry);
    // And so does a value it escapes.
    FUZZ_REQUIRE(DesktopEntry::unescapeString(DesktopEntry::escapeString(text)) == text);
    return 0;
}
