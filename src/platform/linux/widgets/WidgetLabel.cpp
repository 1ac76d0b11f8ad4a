#include "platform/linux/widgets/WidgetLabel.h"

#include "platform/linux/widgets/TextStyle.h"

namespace lumeno::platform {

WidgetLabel::WidgetLabel(std::string text, Wrapping wrapping) : WidgetViewOf(std::make_unique<QLabel>())
{
    QLabel& label = qtWidget();
    label.setTextFormat(Qt::PlainText);
    label.setTextInteractionFlags(Qt::NoTextInteraction);
    // A label given more room than it needs keeps its text at the top
    // leading corner, where the eye expects the next line.
    label.setAlignment(Qt::AlignLeading | Qt::AlignTop);
    label.setWordWrap(wrapping == Wrapping::wrapping);
    label.setFont(qtFont(Font{}));
    label.setForegroundRole(paletteRole(SemanticColor::label));
    setText(std::move(text));
}

void WidgetLabel::setText(std::string text)
{
    qtWidget().setText(QString::fromStdString(text));
}

void WidgetLabel::setFont(const Font& font)
{
    qtWidget().setFont(qtFont(font));
}

void WidgetLabel::setTextColor(SemanticColor color)
{
    qtWidget().setForegroundRole(paletteRole(color));
}

} // namespace lumeno::platform
