/*
 * Reads the skipped version and the two flags from key=value lines and writes them back into the
 * same lines. Construction loads the file once: readLines keeps each line and takes the values
 * from those it knows, while setAside deals with a file that cannot be used. After that, a setter
 * that changes a value calls save, which rebuilds the whole text from the kept lines and the
 * current values. The file is not read again, so a save replaces edits made to it meanwhile.
 */
#include "UpdatePreferences.h"

#include "platform/linux/texts/TextFile.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace lumeno::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view skippedKey = "skipped-version";
constexpr std::string_view checksKey = "automatically-checks";
constexpr std::string_view downloadsKey = "automatically-downloads";
// A few lines at most; anything bigger is not ours.
constexpr std::size_t largestFile = 4096;
// Of a line quoted in the log.
constexpr std::size_t quotedLength = 80;

// Exact match only: "True", "1" or an empty value give nullopt, which readLines counts as a line
// not understood.
std::optional<bool> parseBool(std::string_view text)
{
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    return std::nullopt;
}

// The result is a view into the same characters, so the caller's text must outlive it. Carriage
// returns count as space, so a file with CRLF line ends parses like any other.
std::string_view trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Text a person could have written: UTF-8 without control characters
// other than tabs and line ends.
bool isText(const std::string& contents)
{
    const bool hasControl = std::any_of(contents.begin(), contents.end(), [](char c) {
        // Where char is signed, the bytes of multi-byte UTF-8 are negative; without the cast they
        // would compare below 0x20 and count as control characters.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7f;
    });
    if (hasControl) {
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded = decoder.decode(QByteArrayView(contents.data(), qsizetype(contents.size())));
    return !decoder.hasError();
}

struct Setting {
    std::string_view key;
    std::string_view value;
};

// Splits at the first equals sign, so "a = b=c" gives the key "a" and the value "b=c". Both views
// point into the line, which must outlive the setting.
std::optional<Setting> settingOf(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        return std::nullopt;
    }
    return Setting{trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1))};
}

bool isCommentOrBlank(std::string_view line)
{
    line = trimmed(line);
    return line.empty() || line.front() == '#';
}

} // namespace

UpdatePreferences::UpdatePreferences(QString file, Logger logger)
    : path(QFile::encodeName(file).toStdString()), logger(std::move(logger))
{
    // Runs after the members have their defaults, so whatever the file does not set stays at no
    // skipped version and false.
    load();
}

QString UpdatePreferences::defaultPath(const QString& bundleIdentifier)
{
    // GenericConfigLocation follows $XDG_CONFIG_HOME.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           bundleIdentifier + QStringLiteral("/updates.conf");
}

void UpdatePreferences::load()
{
    const TextFile::Read read = TextFile::read(path);
    switch (read.outcome) {
    case TextFile::Read::Outcome::missing:
        return;
    case TextFile::Read::Outcome::failed:
        setAside(read.error);
        return;
    case TextFile::Read::Outcome::read:
        break;
    }
    if (read.contents.size() > largestFile) {
        setAside("cannot use " + path.string() + ": larger than " + std::to_string(largestFile) + " bytes");
    } else if (!isText(read.contents)) {
        setAside("cannot use " + path.string() + ": it is not text");
    } else {
        readLines(read.contents);
    }
}

void UpdatePreferences::setAside(const std::string& problem)
{
    // Set only here, during construction: if the file could not be moved, save refuses for as long
    // as this object lives.
    mayWrite = TextFile::setAsideUnusable(path, "Update preferences", problem, logger);
}

void UpdatePreferences::readLines(const std::string& contents)
{
    std::string_view rest = contents;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // Without a newline, end is npos and substr takes all that is left. A final newline adds
        // no empty line: "a\nb\n" gives just "a" and "b".
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }

    std::size_t notUnderstood = 0;
    std::string firstNotUnderstood;
    for (const std::string& line : lines) {
        if (isCommentOrBlank(line)) {
            continue;
        }
        const std::optional<Setting> setting = settingOf(line);
        bool understood = false;
        // A key given twice takes its value from the later line.
        if (setting && setting->key == skippedKey) {
            skipped = AppcastVersion::parse(setting->value);
            understood = skipped.has_value();
        } else if (setting && setting->key == checksKey) {
            const auto flag = parseBool(setting->value);
            checks = flag.value_or(false);
            understood = flag.has_value();
        } else if (setting && setting->key == downloadsKey) {
            const auto flag = parseBool(setting->value);
            downloads = flag.value_or(false);
            understood = flag.has_value();
        }
        // The count goes up only for lines not understood, and the first of them finds it at 0.
        if (!understood && notUnderstood++ == 0) {
            firstNotUnderstood = line.substr(0, quotedLength);
        }
    }
    if (notUnderstood > 0) {
        logger.error("Update preferences in " + path.string() + ": " + std::to_string(notUnderstood) +
                     (notUnderstood == 1 ? " line" : " lines") + " not understood and left as written (the first: \"" +
                     firstNotUnderstood + "\")");
    }
}

bool UpdatePreferences::setSkippedVersion(const AppcastVersion& version)
{
    if (skipped && *skipped == version) {
        return true;
    }
    skipped = version;
    return save();
}

bool UpdatePreferences::setAutomaticallyChecks(bool value)
{
    if (checks == value) {
        return true;
    }
    checks = value;
    return save();
}

bool UpdatePreferences::setAutomaticallyDownloads(bool value)
{
    if (downloads == value) {
        return true;
    }
    downloads = value;
    return save();
}

// Walks the kept lines and swaps in the current values, then appends those that found no line.
// With the lines "# mine" and "automatically-checks=true", checks now false and no skipped
// version, the result is "# mine", "automatically-checks=false" and
// "automatically-downloads=false".
std::string UpdatePreferences::serialize() const
{
    const auto boolText = [](bool value) { return std::string(value ? "true" : "false"); };
    std::array<std::pair<std::string_view, std::optional<std::string>>, 3> ours{{
        {skippedKey, skipped ? std::optional<std::string>(skipped->text()) : std::nullopt},
        {checksKey, boolText(checks)},
        {downloadsKey, boolText(downloads)},
    }};
    // Runs parallel to ours: written[i] says that the value of ours[i] is already in the text.
    std::array<bool, 3> written{};

    std::string contents;
    for (const std::string& line : lines) {
        const std::optional<Setting> setting = isCommentOrBlank(line) ? std::nullopt : settingOf(line);
        // An entry without a value matches no line, so while no version is skipped, a
        // skipped-version line that could not be parsed is kept as it was.
        const auto mine = std::find_if(ours.begin(), ours.end(), [&](const auto& entry) {
            return setting && setting->key == entry.first && entry.second;
        });
        if (mine == ours.end()) {
            contents += line + '\n';
            continue;
        }
        // One line per key: the first takes the value, later ones would only
        // contradict it.
        auto& done = written[static_cast<std::size_t>(mine - ours.begin())];
        if (!done) {
            done = true;
            contents += std::string(mine->first) + '=' + *mine->second + '\n';
        }
    }
    for (std::size_t index = 0; index < ours.size(); ++index) {
        if (!written[index] && ours[index].second) {
            contents += std::string(ours[index].first) + '=' + *ours[index].second + '\n';
        }
    }
    return contents;
}

bool UpdatePreferences::save()
{
    if (!mayWrite) {
        logger.error("Update preferences not saved: " + path.string() + " could not be moved aside");
        return false;
    }
    // The whole text is built before the write starts. Only the owner may read or write the file
    // (mode 0600).
    if (const Result<void, std::string> written =
            TextFile::writeAtomically(path, serialize(), fs::perms::owner_read | fs::perms::owner_write);
        !written) {
        logger.error("Could not store the update preferences: " + written.error());
        return false;
    }
    return true;
}

} // namespace lumeno::platform
