#pragma once

#include "platform/Font.h"
#include "platform/SemanticColor.h"

#include <optional>
#include <string>
#include <vector>

namespace lumeno::platform {

enum class TextAlignment { natural, left, center, right };

// A stretch of text with the same attributes. An absent attribute is left to
// the text's surroundings.
struct TextRun {
    std::string text;
    std::optional<Font> font;
    std::optional<SemanticColor> color;
    // An address the run links to (a web address or a file location).
    std::optional<std::string> link;
    // The paragraph's alignment.
    std::optional<TextAlignment> alignment;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

using AttributedText = std::vector<TextRun>;

struct AboutPanelOptions {
    // Absent: the name from the bundle's information.
    std::optional<std::string> applicationName;
    // Absent: the bundle's own credits, if any.
    std::optional<AttributedText> credits;

    friend bool operator==(const AboutPanelOptions&, const AboutPanelOptions&) = default;
};

// The platform's standard About panel; everything the options leave out
// (icon, version, copyright) comes from the bundle.
class AboutPanel {
public:
    virtual ~AboutPanel() = default;

    // Opens the panel, or brings it to the front with the new contents.
    virtual void orderFrontStandardAboutPanel(const AboutPanelOptions& options) = 0;
};

} // namespace lumeno::platform
