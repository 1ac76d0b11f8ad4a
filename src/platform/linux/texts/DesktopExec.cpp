/*
 * Converts between a list of arguments and the command line of an Exec key. quote() writes
 * arguments so that split() gives the same list back, provided it is not empty. split() is a
 * single pass over the characters that collects one argument at a time, removes quoting and
 * replaces field codes from the given Expansion. It gives nullopt for a line it cannot read with
 * certainty, never a partial list. The string escapes of DesktopEntry are a separate layer that
 * neither method applies.
 */
#include "platform/linux/texts/DesktopExec.h"

namespace lumeno::platform {

namespace {

// A character from this set forces the whole argument into quotes. '%' is not among them, because
// doubling it works with or without quotes.
constexpr std::string_view reservedCharacters = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view escapedInQuotes = "\"`$\\";

bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

} // namespace

std::string DesktopExec::quote(std::span<const std::string> arguments)
{
    std::string commandLine;
    for (const std::string& argument : arguments) {
        if (!commandLine.empty()) {
            commandLine += ' ';
        }
        // An empty argument needs its quotes, or it would vanish between two spaces. The arguments
        // "/opt/my app" and "50%" become "/opt/my app" 50%%, with only the first in quotes.
        const bool quoted = argument.empty() || argument.find_first_of(reservedCharacters) != std::string::npos;
        if (quoted) {
            commandLine += '"';
        }
        for (char c : argument) {
            if (c == '%') {
                commandLine += "%%";
                continue;
            }
            if (quoted && escapedInQuotes.find(c) != std::string_view::npos) {
                commandLine += '\\';
            }
            commandLine += c;
        }
        if (quoted) {
            commandLine += '"';
        }
    }
    return commandLine;
}

std::optional<std::vector<std::string>> DesktopExec::split(std::string_view commandLine, const Expansion& expansion)
{
    std::vector<std::string> arguments;
    std::string current;
    // Set once anything, even an empty pair of quotes, makes an argument.
    bool inArgument = false;
    // Does nothing between arguments, so runs of separators do not produce empty ones.
    const auto finishArgument = [&] {
        if (inArgument) {
            arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
        }
    };

    std::size_t i = 0;
    const std::size_t size = commandLine.size();
    while (i < size) {
        const char c = commandLine[i];
        if (isSeparator(c)) {
            finishArgument();
            ++i;
        } else if (c == '"' || c == '\'') {
            // Double quotes are the format's; single quotes are not, but
            // launchers accept them shell-style (no escapes inside), and
            // files in the wild use them.
            inArgument = true;
            ++i;
            bool closed = false;
            while (i < size && !closed) {
                const char inside = commandLine[i];
                if (inside == c) {
                    closed = true;
                    ++i;
                } else if (c == '"' && inside == '\\' && i + 1 < size
                           && escapedInQuotes.find(commandLine[i + 1]) != std::string_view::npos) {
                    // Only the four characters escapable in quotes lose their backslash; before
                    // others it is kept as an ordinary character.
                    current += commandLine[i + 1];
                    i += 2;
                } else if (inside == '%') {
                    // Field codes inside quotes have no defined meaning.
                    if (i + 1 >= size || commandLine[i + 1] != '%') {
                        return std::nullopt;
                    }
                    current += '%';
                    i += 2;
                } else {
                    current += inside;
                    ++i;
                }
            }
            if (!closed) {
                return std::nullopt;
            }
        } else if (c == '\\' && i + 1 < size) {
            // Outside quotes a backslash makes the next character literal, a space included. One
            // at the very end of the line is kept as it is.
            inArgument = true;
            current += commandLine[i + 1];
            i += 2;
        } else if (c == '%') {
            if (i + 1 >= size) {
                return std::nullopt;
            }
            const char code = commandLine[i + 1];
            i += 2;
            // A dropped code does not set inArgument, so "app %U" gives just "app", without an
            // empty second argument.
            switch (code) {
            case '%':
                current += '%';
                inArgument = true;
                break;
            // Files and URLs: we launch without any. The rest are deprecated
            // codes, which the format says to drop.
            case 'f': case 'F': case 'u': case 'U':
            case 'd': case 'D': case 'n': case 'N': case 'v': case 'm':
                break;
            case 'i':
                // Two arguments of its own: only meaningful standing alone.
                if (inArgument || (i < size && !isSeparator(commandLine[i]))) {
                    return std::nullopt;
                }
                if (!expansion.icon.empty()) {
                    // Pushed directly, past current, which the check above has made sure is empty.
                    arguments.push_back("--icon");
                    arguments.push_back(expansion.icon);
                }
                break;
            case 'c':
                // Inserted as one piece: spaces in the name do not split the argument. An empty
                // name adds no argument of its own.
                current += expansion.name;
                inArgument = inArgument || !expansion.name.empty();
                break;
            case 'k':
                current += expansion.location;
                inArgument = inArgument || !expansion.location.empty();
                break;
            default:
                return std::nullopt;
            }
        } else {
            current += c;
            inArgument = true;
            ++i;
        }
    }
    finishArgument();
    // There is no program to start, as with a blank line or one that holds only dropped codes.
    if (arguments.empty()) {
        return std::nullopt;
    }
    return arguments;
}

} // namespace lumeno::platform
