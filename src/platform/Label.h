#pragma once

#include "platform/SemanticColor.h"
#include "platform/Font.h"
#include "platform/View.h"

#include <string>

namespace lumeno::platform {

// Text the user reads but cannot edit or select. A single-line label is as
// wide as its text; a wrapping label breaks its text into as many lines as
// the width it is given needs. A new label uses the system font at the
// standard size in the ordinary label colour.
class Label : public View {
public:
    virtual void setText(std::string text) = 0;
    virtual void setFont(const Font& font) = 0;
    virtual void setTextColor(SemanticColor color) = 0;
};

} // namespace lumeno::platform
