/*
 * Owns a widget and keeps the hidden flag apart from Qt's own visibility, so that a flag set on a
 * view without a container takes effect when applyVisibility() runs after it is placed.
 */
#include "platform/linux/widgets/WidgetView.h"

#include <QLayout>

namespace lumeno::platform {

WidgetView::WidgetView(std::unique_ptr<QWidget> widget) : ownedWidget(std::move(widget)) {}

WidgetView::~WidgetView() = default;

WidgetView* WidgetView::from(View& view)
{
    return dynamic_cast<WidgetView*>(&view);
}

void WidgetView::setHiddenFlag(bool value)
{
    hidden = value;
    applyVisibility();
}

void WidgetView::applyVisibility()
{
    if (ownedWidget->parentWidget() != nullptr) {
        ownedWidget->setVisible(!hidden);
    }
}

void WidgetView::leaveContainer()
{
    QWidget* container = ownedWidget->parentWidget();
    if (container == nullptr) {
        return;
    }
    if (QLayout* layout = container->layout()) {
        layout->removeWidget(ownedWidget.get());
    }
    // Qt also hides a widget when its parent changes, so a container that takes it next has to
    // call applyVisibility().
    ownedWidget->setParent(nullptr);
}

} // namespace lumeno::platform
