#pragma once

#include "platform/StackView.h"
#include "platform/linux/widgets/WidgetView.h"

#include <QBoxLayout>
#include <QPointer>

#include <vector>

namespace lumeno::platform {

// A stack on a QBoxLayout, its views packed at the leading end. A detaching
// stack lets a hidden view take neither space nor a gap (Qt's layouts skip
// hidden widgets); any other stack keeps a hidden view's place.
class WidgetStack final : public WidgetViewOf<StackView, QWidget> {
public:
    explicit WidgetStack(StackOrientation orientation);
    // Hands the arranged widgets back before the stack's own widget goes.
    ~WidgetStack() override;

    void setAlignment(StackAlignment alignment) override;
    void setSpacing(double spacing) override;
    void setDetachesHiddenViews(bool detaches) override;
    void addArrangedView(View& view) override;
    void matchWidth(View& arranged) override;

private:
    QBoxLayout& layout() const;
    std::vector<QWidget*> arrangedWidgets() const;
    bool matchesWidth(const QWidget& widget) const;
    // The widget's alignment and whether it keeps its place when hidden.
    void place(QWidget& widget);

    StackOrientation orientation;
    StackAlignment alignment = StackAlignment::centre;
    bool detaches = true;
    std::vector<QPointer<QWidget>> widthMatched;
};

} // namespace lumeno::platform
