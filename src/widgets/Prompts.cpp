/*
 * Offers a line of status text to a window and then to each of its parents until one accepts it.
 */
#include "widgets/Prompts.h"

#include <QCoreApplication>
#include <QWidget>

namespace tsubasa {

StatusReportEvent::StatusReportEvent(QString text)
    : QEvent(Kind())
    , text_(std::move(text))
{
}

QEvent::Type StatusReportEvent::Kind()
{
    static const auto kind = QEvent::Type(QEvent::registerEventType());
    return kind;
}

void Prompts::report(QWidget* from, const QString& text)
{
    for (QWidget* window = from; window; window = window->parentWidget()) {
        StatusReportEvent event(text);
        // A new QEvent counts as accepted, so without this the first window would end the walk.
        event.ignore();
        QCoreApplication::sendEvent(window, &event);
        if (event.isAccepted())
            return;
    }
}

} // namespace tsubasa
