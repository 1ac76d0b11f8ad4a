#include "platform/linux/widgets/WidgetButton.h"

namespace lumeno::platform {

WidgetButton::WidgetButton(std::string title, std::function<void()> action)
    : WidgetViewOf(std::make_unique<QPushButton>()), action(std::move(action))
{
    QPushButton& button = qtWidget();
    button.setAutoDefault(false);
    QSizePolicy policy = button.sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Fixed);
    button.setSizePolicy(policy);
    setTitle(std::move(title));
    QObject::connect(&button, &QPushButton::clicked, &button, [this] {
        // A copy: the action may replace itself while it runs.
        auto run = this->action;
        if (run) {
            run();
        }
    });
}

void WidgetButton::setTitle(std::string title)
{
    // An ampersand in a title is text, not a keyboard mnemonic.
    qtWidget().setText(QString::fromStdString(title).replace(QLatin1Char('&'), QLatin1String("&&")));
}

void WidgetButton::setBezelStyle(BezelStyle style)
{
    qtWidget().setFlat(style == BezelStyle::recessed);
}

void WidgetButton::setAction(std::function<void()> value)
{
    action = std::move(value);
}

void WidgetButton::setEnabled(bool enabled)
{
    qtWidget().setEnabled(enabled);
}

} // namespace lumeno::platform
