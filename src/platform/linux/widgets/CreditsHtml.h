#pragma once

#include "platform/AboutPanel.h"

#include <QPalette>
#include <QString>

namespace lumeno::platform {

class QtFonts;

// The credits as Qt rich text: one paragraph per line, each aligned as the
// first run in it asks, every run a span with its font and colour and, when
// it links somewhere, an anchor. Texts and addresses are escaped, so no
// run can add markup of its own. Colours are read from `palette`.
QString creditsHtml(const AttributedText& credits, const QtFonts& fonts, const QPalette& palette);

} // namespace lumeno::platform
