#include "platform/linux/widgets/WidgetWindow.h"

#include "platform/linux/widgets/WidgetView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace lumeno::platform {

namespace {

Qt::WindowFlags windowFlags(const WindowStyle& style)
{
    if (!style.titled) {
        return Qt::Window | Qt::FramelessWindowHint;
    }
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style.closable) {
        flags |= Qt::WindowCloseButtonHint;
    }
    if (style.miniaturizable) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (style.resizable) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

int pixels(double points)
{
    return static_cast<int>(std::lround(points));
}

// Qt caches sizes along the layout tree and refreshes them through events,
// which a window that was never shown does not get. Dropping every cache
// makes the next question about heights see the content as it is now.
void dropLayoutCaches(QWidget& top)
{
    for (QWidget* child : top.findChildren<QWidget*>()) {
        child->updateGeometry();
    }
    for (QLayout* layout : top.findChildren<QLayout*>()) {
        layout->invalidate();
    }
}

} // namespace

// Routes the frame's close box through the window's own close, so that the
// window is hidden first and the program hears "will close" exactly once.
class WidgetWindow::Frame final : public QWidget {
public:
    explicit Frame(WidgetWindow& owner) : owner(owner) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Hiding is the window's own business; Qt would close for good.
        event->ignore();
        if (owner.style.closable) {
            owner.close();
        }
    }

private:
    WidgetWindow& owner;
};

WidgetWindow::WidgetWindow(Size contentSize, WindowStyle style) : style(style), frame(std::make_unique<Frame>(*this))
{
    frame->setWindowFlags(windowFlags(style));
    auto* content = new QVBoxLayout(frame.get()); // owned by the frame, as Qt requires
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    // The program sets the size; the layout must not impose one of its own.
    content->setSizeConstraint(QLayout::SetNoConstraint);
    setContentSize(contentSize);
}

WidgetWindow::~WidgetWindow()
{
    QLayout& content = *frame->layout();
    while (QLayoutItem* item = content.takeAt(0)) {
        if (QWidget* root = item->widget()) {
            root->setParent(nullptr);
        }
        delete item;
    }
}

QWidget& WidgetWindow::widget() const
{
    return *frame;
}

void WidgetWindow::setTitle(std::string title)
{
    frame->setWindowTitle(QString::fromStdString(title));
}

void WidgetWindow::setOnWillClose(std::function<void()> value)
{
    onWillClose = std::move(value);
}

void WidgetWindow::setContent(View& view, double margin)
{
    QLayout& content = *frame->layout();
    while (QLayoutItem* item = content.takeAt(0)) {
        if (QWidget* previous = item->widget()) {
            previous->setParent(nullptr);
        }
        delete item;
    }
    const int inset = pixels(margin);
    content.setContentsMargins(inset, inset, inset, inset);
    WidgetView* root = WidgetView::from(view);
    if (root == nullptr) {
        return;
    }
    root->leaveContainer();
    content.addWidget(&root->widget());
    root->applyVisibility();
}

Size WidgetWindow::contentSize() const
{
    return Size{static_cast<double>(frame->width()), static_cast<double>(frame->height())};
}

void WidgetWindow::setContentSize(Size size)
{
    const QSize pixelSize(pixels(size.width), pixels(size.height));
    if (style.resizable) {
        frame->resize(pixelSize);
    } else {
        frame->setFixedSize(pixelSize);
    }
    if (centredUntilShown) {
        placeInMiddleOfScreen();
    }
}

double WidgetWindow::fittingContentHeight()
{
    QLayout& content = *frame->layout();
    if (content.count() == 0) {
        return 0.0;
    }
    dropLayoutCaches(*frame);
    const int height = content.hasHeightForWidth() ? content.totalHeightForWidth(frame->width())
                                                   : content.totalSizeHint().height();
    return static_cast<double>(height);
}

void WidgetWindow::center()
{
    placeInMiddleOfScreen();
    centredUntilShown = !frame->isVisible();
}

void WidgetWindow::placeInMiddleOfScreen()
{
    const QScreen* screen = frame->screen() != nullptr ? frame->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect placed(QPoint(), frame->size());
    placed.moveCenter(screen->availableGeometry().center());
    frame->move(placed.topLeft());
}

void WidgetWindow::show()
{
    centredUntilShown = false;
    if (frame->isMinimized()) {
        frame->showNormal();
    } else {
        frame->show();
    }
}

void WidgetWindow::makeKeyAndOrderFront()
{
    show();
    frame->raise();
    frame->activateWindow();
}

bool WidgetWindow::isVisible() const
{
    return frame->isVisible();
}

void WidgetWindow::close()
{
    // The will-close callback may ask to close again; that is the same close.
    if (closing) {
        return;
    }
    closing = true;
    frame->hide();
    auto notify = onWillClose;
    notify();
    closing = false;
}

} // namespace lumeno::platform
