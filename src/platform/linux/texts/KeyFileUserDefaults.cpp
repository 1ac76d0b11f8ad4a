/*
 * Keeps preferences in an in-memory key file that the constructor loads and that is written back
 * whole after a setter changes a value. Getters answer from memory alone, so an edit made to the
 * file meanwhile is not seen and the next save replaces it. Setters change memory first and save
 * second, so a failed write still leaves the new value in effect.
 */
#include "platform/linux/texts/KeyFileUserDefaults.h"

#include "platform/linux/texts/TextFile.h"

namespace lumeno::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view header = "# Lumeno's preferences. Quit Lumeno before changing them by hand.\n";

} // namespace

KeyFileUserDefaults::KeyFileUserDefaults(fs::path file, Logger logger) : file(std::move(file)), logger(std::move(logger))
{
    load();
}

KeyFileUserDefaults KeyFileUserDefaults::inConfigFolder(const fs::path& configHome, const std::string& bundleIdentifier,
                                                        Logger logger)
{
    return KeyFileUserDefaults(configHome / bundleIdentifier / std::string(fileName), std::move(logger));
}

void KeyFileUserDefaults::load()
{
    const TextFile::Read read = TextFile::read(file);
    std::string problem;
    if (read.outcome == TextFile::Read::Outcome::missing) {
        // mayWrite stays true, so the first change creates the file.
        return;
    }
    if (read.outcome == TextFile::Read::Outcome::failed) {
        problem = read.error;
    } else {
        DesktopEntryParse parsed = DesktopEntry::parse(read.contents);
        if (parsed.entry) {
            values = std::move(*parsed.entry);
            return;
        }
        problem = "cannot use " + file.string() + ": " + parsed.error;
    }
    // Reached after a failed read or a failed parse, with values still empty: a later save would
    // replace the person's file with almost nothing, so saving stays allowed only if the file was
    // moved away.
    mayWrite = TextFile::setAsideUnusable(file, "Preferences", problem, logger);
}

bool KeyFileUserDefaults::boolForKey(const std::string& key) const
{
    return storedBool(key).value_or(false);
}

std::optional<bool> KeyFileUserDefaults::storedBool(const std::string& key) const
{
    return values.boolean(group, key);
}

void KeyFileUserDefaults::setBool(const std::string& key, bool value)
{
    if (!DesktopEntry::isValidKey(key)) {
        logger.error("Preference key \"" + key + "\" cannot be stored; ignored");
        return;
    }
    // An absent key equals neither true nor false, so a first false is stored, and storedBool can
    // then tell it from a key never set.
    if (values.boolean(group, key) == value) {
        return;
    }
    values.setBoolean(group, key, value);
    save();
}

std::optional<std::string> KeyFileUserDefaults::stringForKey(const std::string& key) const
{
    return values.string(group, key);
}

void KeyFileUserDefaults::setString(const std::string& key, const std::optional<std::string>& value)
{
    if (!DesktopEntry::isValidKey(key)) {
        logger.error("Preference key \"" + key + "\" cannot be stored; ignored");
        return;
    }
    // Removing a key that has no value compares absent with absent and writes nothing.
    if (values.string(group, key) == value) {
        return;
    }
    if (value) {
        values.setString(group, key, *value);
    } else {
        values.remove(group, key);
    }
    save();
}

void KeyFileUserDefaults::save()
{
    if (!mayWrite) {
        return;
    }
    const Result<void, std::string> written =
        TextFile::writeAtomically(file, std::string(header) + values.serialize(), fs::perms::owner_read | fs::perms::owner_write);
    if (written) {
        // A success rearms the message, so a later run of failures is logged once more.
        reportedWriteFailure = false;
        return;
    }
    // Every later change would fail the same way; one line says it all.
    if (!reportedWriteFailure) {
        reportedWriteFailure = true;
        logger.error("Preferences not saved (" + written.error() + "); they are kept in memory until Lumeno quits");
    }
}

} // namespace lumeno::platform
