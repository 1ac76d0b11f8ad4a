/*
 * Splits an Exec value in a single pass over its characters, undoing quotes and expanding field
 * codes on the way, into the program followed by its arguments. Text gathers in one current
 * argument, which is closed at each separator outside quotes and once more at the end.
 */
#include "platform/linux/session/ExecCommand.h"

namespace lumeno::platform {

namespace {

bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool escapableInQuotes(char c)
{
    return c == '"' || c == '`' || c == '$' || c == '\\';
}

} // namespace

std::optional<std::vector<std::string>> ExecCommand::split(std::string_view exec, const Context& context)
{
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false;     // inside "…"
    bool hadQuotes = false;  // the current argument was quoted, so "" is a real (empty) argument
    bool inArgument = false;
    // An argument that a field code left empty disappears, a quoted empty one stays: "app %U"
    // gives only app, while app "" gives app and an empty argument.
    auto finish = [&] {
        if (inArgument && (!current.empty() || hadQuotes)) {
            arguments.push_back(current);
        }
        current.clear();
        hadQuotes = false;
        inArgument = false;
    };
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Between quotes, separators and '%' are ordinary text, so no field code is expanded
        // there. A backslash goes only before the four escapable characters; before others it is
        // kept.
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() && escapableInQuotes(exec[i + 1])) {
                current += exec[++i];
            } else {
                current += c;
            }
            continue;
        }
        if (isSeparator(c)) {
            finish();
            continue;
        }
        inArgument = true;
        if (c == '"') {
            quoted = true;
            hadQuotes = true;
            continue;
        }
        if (c != '%') {
            current += c;
            continue;
        }
        // A '%' with nothing after it names no field code, so the whole value is refused.
        if (i + 1 == exec.size()) {
            return std::nullopt;
        }
        switch (const char code = exec[++i]) {
        case '%': current += '%'; break;
        case 'f': case 'F': case 'u': case 'U': // no files or addresses are passed
        case 'd': case 'D': case 'n': case 'N': case 'v': case 'm': // deprecated: removed
            break;
        case 'c': current += context.name; break;
        case 'k': current += context.file; break;
        case 'i': {
            // "--icon NAME" as two arguments when standing alone, as the specification asks.
            const bool alone = current.empty() && (i + 1 == exec.size() || isSeparator(exec[i + 1]));
            // With the icon foo, "app %i" gives app, --icon and foo, while "x%i" gives xfoo.
            // Without an icon, a %i standing alone adds nothing, not even --icon.
            if (alone && !context.icon.empty()) {
                arguments.emplace_back("--icon");
                arguments.push_back(context.icon);
                inArgument = false;
            } else if (!alone) {
                current += context.icon;
            }
            break;
        }
        default:
            (void)code;
            return std::nullopt;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    finish();
    // The first argument is the program, so it must exist and not be empty. An empty value, only
    // blanks or a lone %f all end here.
    if (arguments.empty() || arguments.front().empty()) {
        return std::nullopt;
    }
    return arguments;
}

} // namespace lumeno::platform
