#pragma once

#include "platform/linux/widgets/WidgetView.h"

#include <QAbstractButton>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace lumeno::platform {

// What a push button and a check box share on Qt Widgets: the title, the
// enabled flag and the action a click runs. A check box is such a button
// that keeps a state as well.
template <class Interface, class QtButton>
class WidgetButtonOf : public WidgetViewOf<Interface, QtButton> {
public:
    void setTitle(std::string title) override { showTitle(title); }
    void setAction(std::function<void()> value) override { action = std::move(value); }
    void setEnabled(bool enabled) override { this->qtWidget().setEnabled(enabled); }

protected:
    WidgetButtonOf(std::unique_ptr<QtButton> button, const std::string& title, std::function<void()> action)
        : WidgetViewOf<Interface, QtButton>(std::move(button)), action(std::move(action))
    {
        showTitle(title);
        // The widget is the context: the connection ends with it, and so
        // before this view is gone.
        QObject::connect(&this->qtWidget(), &QAbstractButton::clicked, &this->qtWidget(), [this] {
            // A copy: the action may replace itself while it runs.
            auto run = this->action;
            if (run) {
                run();
            }
        });
    }

private:
    void showTitle(const std::string& title)
    {
        // An ampersand in a title is text, not a keyboard mnemonic.
        this->qtWidget().setText(QString::fromStdString(title).replace(QLatin1Char('&'), QLatin1String("&&")));
    }

    std::function<void()> action;
};

} // namespace lumeno::platform
