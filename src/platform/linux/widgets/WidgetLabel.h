#pragma once

#include "platform/Label.h"
#include "platform/linux/widgets/WidgetView.h"

#include <QLabel>

#include <string>

namespace lumeno::platform {

class QtFonts;

// A label on a QLabel. Its text is always plain: what the program shows is
// never read as markup. A wrapping label reports the height its text needs
// at a given width, which is how the window's height follows the text.
class WidgetLabel final : public WidgetViewOf<Label, QLabel> {
public:
    enum class Wrapping { singleLine, wrapping };

    WidgetLabel(const QtFonts& fonts, std::string text, Wrapping wrapping);

    void setText(std::string text) override;
    void setFont(const Font& font) override;
    void setTextColor(SemanticColor color) override;

private:
    const QtFonts& fonts;
};

} // namespace lumeno::platform
