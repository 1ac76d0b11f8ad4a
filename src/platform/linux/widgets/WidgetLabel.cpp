#include "platform/linux/widgets/WidgetLabel.h"

#include "platform/linux/texts/QtFonts.h"
#include "platform/linux/widgets/SemanticColorRole.h"

namespace lumeno::platform {

WidgetLabel::WidgetLabel(const QtFonts& fonts, std::string text, Wrapping wrapping)
    : WidgetViewOf(std::make_unique<QLabel>()), fonts(fonts)
{
    QLabel& label = qtWidget();
    label.setTextFormat(Qt::PlainText);
    label.setTextInteractionFlags(Qt::NoTextInteraction);
    // A label given more room than it needs keeps its text at the top
    // leading corner, where the eye expects the next line.
    label.setAlignment(Qt::AlignLeading | Qt::AlignTop);
    label.setWordWrap(wrapping == Wrapping::wrapping);
    label.setForegroundRole(paletteRole(SemanticColor::label));
    setText(std::move(text));
}

void WidgetLabel::setText(std::string text)
{
    qtWidget().setText(QString::fromStdString(text));
}

void WidgetLabel::setFont(const Font& font)
{
    qtWidget().setFont(fonts.qtFont(font));
}

void WidgetLabel::setTextColor(SemanticColor color)
{
    qtWidget().setForegroundRole(paletteRole(color));
}

} // namespace lumeno::platform
