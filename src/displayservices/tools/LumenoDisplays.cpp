// lumeno-displays: what Lumeno sees of this machine's displays, for people
// setting it up.
//
//   lumeno-displays             lists the active displays
//   lumeno-displays set VALUE   sets every one of them to VALUE
//
// Exit status: 0 when every display could be read (or written), 1 when some
// could not, 2 when no display was found, 64 on wrong usage.

#include "displayservices/BrightnessLibrary.h"
#include "displayservices/MainDisplay.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace lumeno::displayservices;

constexpr int exitSuccess = 0;
constexpr int exitSomeFailed = 1;
constexpr int exitNoDisplays = 2;
constexpr int exitUsage = 64;
// Detection takes about a second; a slow monitor answers within a few.
constexpr std::chrono::seconds settleTimeout(10);

// The caller picks the stream: standard output when help was asked for, standard error on wrong
// usage.
void printUsage(std::ostream& out)
{
    out << "usage: lumeno-displays            list the active displays and their brightness\n"
           "       lumeno-displays set VALUE  set every display to VALUE (0 to 1, or a percentage such as 40%)\n";
}

// Gives a fraction from 0 to 1, or nothing. "40%" loses its sign, parses as 40 and becomes 0.4,
// while a bare "40" is out of range and refused.
std::optional<float> parseValue(std::string text)
{
    const bool percent = !text.empty() && text.back() == '%';
    if (percent) {
        text.pop_back();
    }
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "0.5x" ends early and is refused.
    // A lone "%" leaves an empty text.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (percent) {
        value /= 100.0;
    }
    // from_chars also accepts "inf" and "nan", and a NaN would slip through both range
    // comparisons.
    if (!std::isfinite(value) || value < 0.0 || value > 1.0) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

std::string percentage(float value)
{
    // Rounds to the nearest whole percent: 0.404 shows as 40%, 0.996 as 100%.
    return std::to_string(static_cast<int>(std::lround(value * 100.0f))) + "%";
}

std::string hexID(lumeno::platform::DisplayID id)
{
    // The prefix, eight digits and the terminator take 11 characters.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", id);
    return text;
}

std::string describeControl(const DisplayInspection& display)
{
    switch (display.kind) {
    case ControlKind::backlight:
        return "built-in panel, backlight " + display.backlight;
    case ControlKind::ddc:
        return display.bus ? "monitor, DDC/CI on i2c-" + std::to_string(*display.bus) : "monitor, DDC/CI found by EDID";
    case ControlKind::none:
        // Without a control, the connector's kind is all that is left to describe.
        break;
    }
    return display.connector.kind == ConnectorKind::internal ? "built-in panel" : "monitor";
}

// Falls back to a general phrase when no bus number is known, so that bus is not dereferenced
// while empty.
std::string device(const DisplayInspection& display)
{
    return display.bus ? "/dev/i2c-" + std::to_string(*display.bus) : "its I2C device";
}

// Why a display cannot be read or written, in words that say what to do.
std::string explainProblem(const DisplayInspection& display, const DisplaySettings& settings)
{
    // A recorded DDC problem comes before the general status because it is more specific and often
    // names the remedy. Without one, a DDC display is explained by its status like the others.
    if (display.kind == ControlKind::ddc && display.ddcProblem) {
        switch (*display.ddcProblem) {
        case DdcProblem::probing:
            return "monitor is still being detected (try again)";
        case DdcProblem::libraryMissing:
            return "cannot load " + settings.ddcLibrary + ": install libddcutil";
        case DdcProblem::noDevice:
            return "no " + device(display) + ": load the i2c-dev module";
        case DdcProblem::noPermission:
            return "no permission for " + device(display) + ": install the udev rule";
        case DdcProblem::noAnswer:
            return "monitor does not answer DDC/CI";
        case DdcProblem::badValue:
            return "monitor reports no usable brightness";
        case DdcProblem::disconnected:
            return "monitor was unplugged";
        }
    }
    switch (display.status) {
    case BrightnessStatus::success:
        return {};
    case BrightnessStatus::noControl:
        return display.connector.kind == ConnectorKind::internal ? "no backlight device for this panel"
                                                                 : "no DDC/CI bus and no EDID to find the monitor by";
    case BrightnessStatus::unreadable:
        return "backlight " + display.backlight + " gives no usable value";
    case BrightnessStatus::writeFailed:
        if (display.logindFailure) {
            return "backlight " + display.backlight + " refused the value, and so did logind (" +
                   display.logindFailure->describe() + ")";
        }
        return "backlight " + display.backlight + " refused the value";
    case BrightnessStatus::unknownDisplay:
        return "display went away";
    default:
        break;
    }
    // Any status without words of its own ends here and still shows its number.
    return "cannot be used (status " + std::to_string(static_cast<int>(display.status)) + ")";
}

// One line of the table; rows may differ in their number of cells.
struct Row {
    std::vector<std::string> cells;
};

void printTable(const std::vector<Row>& rows)
{
    // The first pass finds each column's longest cell, counted in bytes. The max keeps a shorter
    // row from cutting off columns that an earlier row added.
    std::vector<std::size_t> widths;
    for (const Row& row : rows) {
        widths.resize(std::max(widths.size(), row.cells.size()));
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            widths[i] = std::max(widths[i], row.cells[i].size());
        }
    }
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            line += row.cells[i];
            if (i + 1 < row.cells.size()) {
                // No cell is longer than its column's width, so the subtraction cannot wrap. A
                // 3-character cell in a column 5 wide gets 4 spaces; the last cell gets none,
                // which avoids trailing blanks.
                line += std::string(widths[i] - row.cells[i].size() + 2, ' ');
            }
        }
        std::cout << line << '\n';
    }
}

// Returns the exit status. Arguments are checked before the library is built, so wrong usage ends
// without a display being looked at.
int run(const std::vector<std::string>& arguments)
{
    // Stays empty when listing; the steps below test it to tell listing from setting.
    std::optional<float> target;
    if (arguments.size() == 2 && arguments[0] == "set") {
        target = parseValue(arguments[1]);
        if (!target) {
            std::cerr << "lumeno-displays: " << arguments[1] << " is not a brightness (0 to 1, or 0% to 100%)\n";
            return exitUsage;
        }
    } else if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        printUsage(std::cout);
        return exitSuccess;
    } else if (!arguments.empty()) {
        printUsage(std::cerr);
        return exitUsage;
    }

    const DisplaySettings settings = DisplaySettings::fromEnvironment();
    // The library's own scan is the only one: it is most of the work of a
    // quick `set`.
    BrightnessLibrary library(settings);
    const std::filesystem::path drmFolder = SysfsRoot(settings.sysfsRoot).path() / "class" / "drm";
    const std::optional<std::vector<DrmConnector>> active = library.refresh();
    // No value means the scan failed; an empty list means it worked and found nothing. The two get
    // different messages and exit statuses.
    if (!active) {
        std::cout << "Cannot read " << drmFolder.string() << ".\n";
        return exitSomeFailed;
    }
    if (active->empty()) {
        std::error_code ignored;
        // The overload with an error code does not throw; a folder that cannot be examined counts
        // as absent.
        const bool hasDrm = std::filesystem::exists(drmFolder, ignored);
        std::cout << "No displays found: "
                  << (hasDrm ? "nothing is connected under " + drmFolder.string() + "."
                             : drmFolder.string() + " does not exist (no graphics driver is loaded).")
                  << '\n';
        return exitNoDisplays;
    }

    // Detection has to settle before values are set or shown. Each wait gets a fresh deadline, so
    // a set may wait up to ten seconds here and ten more after its writes.
    library.waitUntilSettled(std::chrono::steady_clock::now() + settleTimeout);
    std::map<lumeno::platform::DisplayID, BrightnessStatus> written;
    if (target) {
        for (const DrmConnector& connector : *active) {
            // The immediate result is kept per display and compared with what inspect() finds
            // later.
            written[connector.id] = library.setBrightness(connector.id, *target);
        }
        // A monitor's write is sent by its worker; wait for the outcome.
        library.waitUntilSettled(std::chrono::steady_clock::now() + settleTimeout);
    }

    // Chosen from the same list the rows are built from, which is not empty here, so the marker
    // matches a listed display.
    const lumeno::platform::DisplayID mainID = chooseMainDisplay(*active);
    std::vector<Row> rows;
    bool allWell = true;
    for (const DrmConnector& connector : *active) {
        std::optional<DisplayInspection> display = library.inspect(connector.id);
        // A write refused at once outranks what inspect() found: clearing the brightness makes the
        // display count as failed, and explainProblem() then works with the write's status. After
        // a success, inspect() has the last word.
        if (display && target && written[connector.id] != BrightnessStatus::success) {
            display->status = written[connector.id];
            display->brightness.reset();
        }
        // Having a brightness is what counts as well; the status serves only to explain its
        // absence.
        const bool isWell = display && display->brightness;
        std::string state;
        if (!display) {
            state = "display went away";
        } else if (!isWell) {
            state = explainProblem(*display, settings);
        } else {
            // A backlight reports the new value only once the panel has taken
            // it, so a write is shown as the value written.
            state = target ? "set to " + percentage(*target) : percentage(*display->brightness);
        }
        // One failed display settles the exit status, but the loop goes on so that the others
        // still get their rows.
        allWell = allWell && isWell;
        // A display that went away keeps its row, with "?" for its control. The main cell is left
        // empty rather than dropped, so that the state stays in the last column.
        rows.push_back({{hexID(connector.id), connector.directoryName(), display ? describeControl(*display) : "?",
                         connector.id == mainID ? "main" : "", state}});
    }
    printTable(rows);
    return allWell ? exitSuccess : exitSomeFailed;
}

} // namespace

int main(int argc, char** argv)
{
    // Leaves out the program name, so that run() finds "set" at index 0.
    return run(std::vector<std::string>(argv + 1, argv + argc));
}
