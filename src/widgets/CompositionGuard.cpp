#include "widgets/CompositionGuard.h"

#include "widgets/Composition.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace tsubasa {

namespace {

// How long the guard outlives its window: as long as the input method's
// late copy may take to come.
constexpr int kLateCopyMs = 1000;

const char* const kWatchedProperty = "tsubasaCompositionWatched";

// The field of the dialog that receiver is: a line edit, or a spin box
// (which holds the keyboard for its edit).
QWidget* fieldOf(QObject* receiver)
{
    if (qobject_cast<QAbstractSpinBox*>(receiver))
        return static_cast<QWidget*>(receiver);
    auto* edit = qobject_cast<QLineEdit*>(receiver);
    if (edit && !qobject_cast<QAbstractSpinBox*>(edit->parent()))
        return edit;
    return nullptr;
}

class CompositionGuard : public QObject
{
public:
    explicit CompositionGuard(QWidget* window)
        : QObject(QCoreApplication::instance())
        , window_(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
        connect(window, &QObject::destroyed, this,
                [this] { QTimer::singleShot(kLateCopyMs, this, &QObject::deleteLater); });
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::InputMethod:
            // Wherever the keyboard has gone, in the dialog or out of it.
            return IsLateCommit(*static_cast<QInputMethodEvent*>(event),
                                !CompositionOf(qobject_cast<QWidget*>(receiver)).isEmpty());
        case QEvent::FocusIn:
            if (QWidget* field = guardedField(receiver); field && !field->property(kWatchedProperty).toBool()) {
                field->setProperty(kWatchedProperty, true);
                WatchComposition(field);
            }
            return false;
        case QEvent::Hide:
            // A page of the dialog, or the dialog, hiding with the field
            // that has the keyboard: before anything moves the keyboard on
            // (a list hands it to its next cell, keeping what the cell
            // held before the composition).
            if (auto* hidden = qobject_cast<QWidget*>(receiver)) {
                QWidget* field = guardedField(QApplication::focusWidget());
                if (field && (hidden == field || hidden->isAncestorOf(field)))
                    LeaveComposition(field);
            }
            return false;
        case QEvent::FocusOut:
            if (QWidget* field = guardedField(receiver);
                field && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                LeaveComposition(field);
            return false;
        default:
            return false;
        }
    }

private:
    QWidget* guardedField(QObject* receiver) const
    {
        QWidget* field = fieldOf(receiver);
        return field && window_ && window_->isAncestorOf(field) ? field : nullptr;
    }

    QPointer<QWidget> window_;
};

} // namespace

void GuardCompositions(QWidget* window)
{
    new CompositionGuard(window);
}

void CommitOpenComposition(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && window->isAncestorOf(focus))
        LeaveComposition(focus);
}

} // namespace tsubasa
