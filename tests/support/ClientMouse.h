#pragma once
// The mouse on a window's client area as the window tests drive it: presses,
// moves, drags and double clicks at client points, delivered through the
// window as the window system delivers them.
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace test_support {

class ClientMouse
{
public:
    virtual ~ClientMouse() = default;

    // The offscreen platform has no window-system grab; the toolkit's own
    // grab, which routes the mouse, works all the same. Its note about that
    // is noise: a test suite drops it from its set-up to its tear-down.
    static void DropGrabNotes() { toolkitHandler() = qInstallMessageHandler(&withoutGrabNotes); }
    static void KeepGrabNotes() { qInstallMessageHandler(toolkitHandler()); }

protected:
    // The client area the points are in.
    virtual QWidget* mouseClient() const = 0;

    QPoint inWindow(QPoint clientPoint) const { return mouseClient()->mapTo(mouseClient()->window(), clientPoint); }
    QWindow* windowHandle() const { return mouseClient()->window()->windowHandle(); }
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(windowHandle(), button, {}, inWindow(at));
    }
    void moveTo(QPoint at) { QTest::mouseMove(windowHandle(), inWindow(at)); }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(windowHandle(), button, {}, inWindow(at));
    }
    // A hand moves the mouse in small steps: the frame keeps up with it.
    void drag(QPoint from, QPoint to)
    {
        press(from);
        const QPoint way = to - from;
        const int steps = std::max(1, std::max(std::abs(way.x()), std::abs(way.y())) / 4);
        for (int i = 1; i <= steps; ++i)
            moveTo(from + way * i / steps);
        release(to);
    }
    void doubleClick(QPoint at) { QTest::mouseDClick(windowHandle(), Qt::LeftButton, {}, inWindow(at)); }
    // A point on a widget of the client area, in client coordinates.
    QPoint on(QWidget* widget, QPoint local = QPoint(3, 3)) const { return widget->mapTo(mouseClient(), local); }

private:
    static QtMessageHandler& toolkitHandler()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void withoutGrabNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.startsWith(QLatin1String("This plugin does not support grabbing")))
            return;
        if (toolkitHandler())
            toolkitHandler()(type, context, message);
    }
};

} // namespace test_support
