/*
 * Reads, sets and resets one GSettings key by running the gsettings tool with separate arguments.
 * capture() finds out what the key held by resetting it and comparing, restore() later writes that
 * value or resets again, and identifier() and commandFor() only build text.
 */
#include "platform/linux/handover/GSettingsKey.h"

namespace lumeno::platform::handover {

namespace {

// A shell word for the confirmation text only; nothing runs through a shell.
std::string shellWord(const std::string& text)
{
    // These four characters keep a meaning inside double quotes, so each gets a backslash; the
    // single quotes of a GVariant string pass through unchanged.
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\' || c == '$' || c == '`') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

// Backslashes and single quotes are escaped, so it's becomes 'it\'s' and cannot end the literal
// early.
std::string gvariantString(const std::string& text)
{
    std::string literal = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') {
            literal += '\\';
        }
        literal += c;
    }
    return literal + "'";
}

GSettingsKey::GSettingsKey(std::string schema, std::string key) : schema(std::move(schema)), key(std::move(key)) {}

std::optional<std::string> GSettingsKey::read() const
{
    SettingsTool::Outcome outcome = tool.run({"get", schema, key});
    if (!outcome.succeeded) {
        return std::nullopt;
    }
    return std::move(outcome.output);
}

std::optional<SavedValue> GSettingsKey::capture()
{
    // gsettings cannot say whether a key has a value of its own; a key that
    // reads the same after a reset had none worth keeping.
    const std::optional<std::string> current = read();
    if (!current || !reset()) {
        return std::nullopt;
    }
    const std::optional<std::string> fallback = read();
    // The key stays reset on return, so the caller must write or restore it next. A value set
    // explicitly but equal to the default counts as none of its own. If the second read fails, the
    // two differ and the current value is kept.
    if (fallback == current) {
        return SavedValue{};
    }
    return SavedValue{current};
}

bool GSettingsKey::write(const std::string& value)
{
    return tool.run({"set", schema, key, value}).succeeded;
}

bool GSettingsKey::reset()
{
    return tool.run({"reset", schema, key}).succeeded;
}

bool GSettingsKey::restore(const SavedValue& saved)
{
    return saved.value ? write(*saved.value) : reset();
}

// The colon and slashes of a relocatable schema become dots: schema a:/b/ with key name gives
// gsettings.a..b..name. Kept values are stored under this name, so changing its form would strand
// them.
std::string GSettingsKey::identifier() const
{
    std::string name = "gsettings." + schema + "." + key;
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.';
        if (!plain) {
            c = '.';
        }
    }
    return name;
}

std::string GSettingsKey::commandFor(const std::string& value) const
{
    return "gsettings set " + schema + " " + key + " " + shellWord(value);
}

} // namespace lumeno::platform::handover
