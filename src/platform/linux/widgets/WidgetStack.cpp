/*
 * Arranges the widgets of views in a box layout without owning them. The layout's last item is a
 * stretch and new widgets go in just before it, so the order of adding is the order on screen.
 * Alignment, the space kept for a hidden view and full width are set per widget in place(), which
 * the setters run again for every arranged widget so that a later change reaches views already
 * added.
 */
#include "platform/linux/widgets/WidgetStack.h"

#include <algorithm>
#include <cmath>

namespace lumeno::platform {

namespace {

constexpr double defaultSpacing = 8.0;

// Maps an alignment to the axis across the stack's direction: trailing is the far side of a column
// but the bottom of a row.
Qt::Alignment crossAlignment(StackOrientation orientation, StackAlignment alignment)
{
    const bool vertical = orientation == StackOrientation::vertical;
    switch (alignment) {
    case StackAlignment::leading:
        return vertical ? Qt::AlignLeading : Qt::AlignTop;
    case StackAlignment::centre:
        return vertical ? Qt::AlignHCenter : Qt::AlignVCenter;
    case StackAlignment::trailing:
        return vertical ? Qt::AlignTrailing : Qt::AlignBottom;
    }
    return {};
}

} // namespace

WidgetStack::WidgetStack(StackOrientation orientation)
    : WidgetViewOf(std::make_unique<QWidget>()), orientation(orientation)
{
    auto* box = new QBoxLayout(orientation == StackOrientation::vertical ? QBoxLayout::TopToBottom
                                                                        : QBoxLayout::LeftToRight,
                               &qtWidget()); // owned by the widget, as Qt requires
    box->setContentsMargins(0, 0, 0, 0);
    // The views sit at the leading end; room to spare goes after the last.
    box->addStretch(1);
    setSpacing(defaultSpacing);
}

WidgetStack::~WidgetStack()
{
    // The list is a copy, so taking items out of the layout does not disturb the loop. Without a
    // parent the widgets are not deleted along with the stack's own widget; their views still own
    // them.
    for (QWidget* arranged : arrangedWidgets()) {
        layout().removeWidget(arranged);
        arranged->setParent(nullptr);
    }
}

QBoxLayout& WidgetStack::layout() const
{
    // The cast holds because the constructor installs a QBoxLayout on the widget.
    return static_cast<QBoxLayout&>(*qtWidget().layout());
}

std::vector<QWidget*> WidgetStack::arrangedWidgets() const
{
    std::vector<QWidget*> widgets;
    for (int index = 0; index < layout().count(); ++index) {
        // The stretch is an item without a widget and is passed over.
        if (QWidget* arranged = layout().itemAt(index)->widget()) {
            widgets.push_back(arranged);
        }
    }
    return widgets;
}

void WidgetStack::setAlignment(StackAlignment value)
{
    alignment = value;
    for (QWidget* arranged : arrangedWidgets()) {
        place(*arranged);
    }
}

void WidgetStack::setSpacing(double spacing)
{
    // Qt takes whole pixels: a spacing of 7.5 becomes 8.
    layout().setSpacing(static_cast<int>(std::lround(spacing)));
}

void WidgetStack::setDetachesHiddenViews(bool value)
{
    detaches = value;
    for (QWidget* arranged : arrangedWidgets()) {
        place(*arranged);
    }
}

void WidgetStack::addArrangedView(View& view)
{
    WidgetView* added = WidgetView::from(view);
    // A stack cannot hold itself or a stack around it.
    if (added == nullptr || added == this || added->widget().isAncestorOf(&widget())) {
        return;
    }
    // A view lies in one container at a time: adding it moves it here, to
    // the end.
    added->leaveContainer();
    QWidget& arranged = added->widget();
    // A view added again starts without its earlier width match. Entries whose widget has been
    // deleted read as null and are cleared on the way.
    std::erase_if(widthMatched,
                  [&](const QPointer<QWidget>& matched) { return matched.isNull() || matched == &arranged; });
    // Keeps the stretch last: with two views and the stretch, count() is 3 and the new widget goes
    // in at index 2.
    layout().insertWidget(layout().count() - 1, &arranged);
    place(arranged);
    // Comes after the insertion, which gives the widget the parent that applyVisibility()
    // requires.
    added->applyVisibility();
}

void WidgetStack::matchWidth(View& view)
{
    WidgetView* matched = WidgetView::from(view);
    // Does nothing in a row, for a view that does not lie directly in this stack, or for one
    // already matched.
    if (orientation != StackOrientation::vertical || matched == nullptr ||
        matched->widget().parentWidget() != &widget() || matchesWidth(matched->widget())) {
        return;
    }
    widthMatched.emplace_back(&matched->widget());
    place(matched->widget());
}

bool WidgetStack::matchesWidth(const QWidget& arranged) const
{
    return std::any_of(widthMatched.begin(), widthMatched.end(),
                       [&](const QPointer<QWidget>& matched) { return matched == &arranged; });
}

void WidgetStack::place(QWidget& arranged)
{
    // No alignment lets the layout give the widget the stack's full width.
    layout().setAlignment(&arranged, matchesWidth(arranged) ? Qt::Alignment{} : crossAlignment(orientation, alignment));
    // sizePolicy() returns a copy, so the change counts only once it is set back.
    QSizePolicy policy = arranged.sizePolicy();
    policy.setRetainSizeWhenHidden(!detaches);
    arranged.setSizePolicy(policy);
}

} // namespace lumeno::platform
