#include "widgets/CompositionGuard.h"

#include "widgets/Composition.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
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

// The field of the dialog that receiver is: a line edit that can be typed
// in, or a spin box (which holds the keyboard for its edit).
QWidget* fieldOf(QObject* receiver)
{
    if (qobject_cast<QAbstractSpinBox*>(receiver))
        return static_cast<QWidget*>(receiver);
    auto* edit = qobject_cast<QLineEdit*>(receiver);
    if (edit && !edit->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(edit->parent()))
        return edit;
    return nullptr;
}

// The fields in widget (itself, or the cell editors of a list), once
// watched.
QList<QWidget*> fieldsIn(QWidget* widget)
{
    QList<QWidget*> fields;
    if (fieldOf(widget))
        fields << widget;
    for (QWidget* child : widget->findChildren<QWidget*>())
        if (fieldOf(child) && child->property(kWatchedProperty).toBool())
            fields << child;
    return fields;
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
        case QEvent::Polish:
        case QEvent::FocusIn:
            // A cell editor is followed from its start: its first
            // composition may come through its list, which keeps the
            // keyboard until the composition ends.
            if (QWidget* field = guarded(receiver); field && fieldOf(field)) {
                if (!field->property(kWatchedProperty).toBool()) {
                    field->setProperty(kWatchedProperty, true);
                    WatchComposition(field);
                }
            }
            return false;
        case QEvent::Hide:
            // A page of the dialog, or the dialog, hiding with the keyboard:
            // before anything moves the keyboard on (a list hands it to
            // its next cell, keeping what the cell held before).
            if (QWidget* hidden = guarded(receiver)) {
                QWidget* focus = QApplication::focusWidget();
                if (focus && (hidden == focus || hidden->isAncestorOf(focus)))
                    leave(focus, true);
            }
            return false;
        case QEvent::FocusOut:
            if (QWidget* left = guarded(receiver);
                left && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                leave(left, false);
            return false;
        default:
            return false;
        }
    }

private:
    // receiver, when it is a widget of the window (or the window).
    QWidget* guarded(QObject* receiver) const
    {
        auto* widget = qobject_cast<QWidget*>(receiver);
        return widget && window_ && (widget == window_ || window_->isAncestorOf(widget)) ? widget : nullptr;
    }

    // The keyboard leaves widget: its compositions go into their fields.
    // While widget still has the keyboard the input method is asked to
    // commit first (a list with the keyboard passes it to its editor).
    static void leave(QWidget* widget, bool hasKeyboard)
    {
        const QList<QWidget*> fields = fieldsIn(widget);
        if (hasKeyboard && !fieldOf(widget)) {
            for (QWidget* field : fields) {
                if (!CompositionOf(field).isEmpty()) {
                    QGuiApplication::inputMethod()->commit();
                    break;
                }
            }
        }
        for (QWidget* field : fields)
            LeaveComposition(field);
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
    if (!focus || !window->isAncestorOf(focus))
        return;
    for (QWidget* field : fieldsIn(focus))
        LeaveComposition(field);
}

} // namespace tsubasa
