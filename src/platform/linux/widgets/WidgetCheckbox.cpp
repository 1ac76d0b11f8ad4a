#include "platform/linux/widgets/WidgetCheckbox.h"

namespace lumeno::platform {

WidgetCheckbox::WidgetCheckbox(std::string title, std::function<void()> action)
    : WidgetViewOf(std::make_unique<QCheckBox>()), action(std::move(action))
{
    setTitle(std::move(title));
    QObject::connect(&qtWidget(), &QCheckBox::clicked, &qtWidget(), [this] {
        // A copy: the action may replace itself while it runs.
        auto run = this->action;
        if (run) {
            run();
        }
    });
}

void WidgetCheckbox::setTitle(std::string title)
{
    // An ampersand in a title is text, not a keyboard mnemonic.
    qtWidget().setText(QString::fromStdString(title).replace(QLatin1Char('&'), QLatin1String("&&")));
}

} // namespace lumeno::platform
