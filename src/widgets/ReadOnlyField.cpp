/*
 * Makes a line edit refuse input method commits as well as keys.
 */
#include "widgets/ReadOnlyField.h"

#include <QEvent>
#include <QLineEdit>

namespace tsubasa {

namespace {

class RefuseCommits : public QObject
{
public:
    using QObject::QObject;

protected:
    // True ends the event here, before the edit sees it.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::InputMethod; }
};

} // namespace

void MakeReadOnly(QLineEdit* edit)
{
    edit->setReadOnly(true);
    edit->installEventFilter(new RefuseCommits(edit));
}

} // namespace tsubasa
