#pragma once
// An input method as ibus with Mozc behaves towards a Qt program, for the
// window tests (the offscreen platform has none):
// - a composition is shown in place in whatever has the keyboard;
// - when the keyboard is about to move (Qt asks the input method to commit
//   just before), the composition is committed into the object that still
//   has it;
// - after any commit the input method sends its own copy of the text a
//   moment later, into whatever has the keyboard by then (`deliverLate`);
// - Esc cancels the composition: an event with neither composition nor
//   commit; ibus keeps the text all the same and commits it when the
//   keyboard next moves, unless the program has ended the composition itself.
// A commit or cancel the program makes itself ends the composition, as
// the input method's own would; the copy still comes late.
#include <QApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace test_support {

class InputMethodStandIn : public QObject
{
public:
    InputMethodStandIn() { qApp->installEventFilter(this); }
    ~InputMethodStandIn() override { qApp->removeEventFilter(this); }
    InputMethodStandIn(const InputMethodStandIn&) = delete;
    InputMethodStandIn& operator=(const InputMethodStandIn&) = delete;

    // Types text that stays a composition (e.g. "さｎ" for san).
    void compose(const QString& text)
    {
        preedit_ = text;
        QInputMethodEvent event(text, {});
        send(QGuiApplication::focusObject(), event);
    }
    // Esc while composing: the composition goes, nothing is committed.
    void cancel()
    {
        stale_ = preedit_;
        preedit_.clear();
        QInputMethodEvent event;
        send(QGuiApplication::focusObject(), event);
    }
    // The late copy of the last commit, into whatever has the keyboard now.
    void deliverLate()
    {
        if (late_.isEmpty())
            return;
        QInputMethodEvent event;
        event.setCommitString(late_);
        late_.clear();
        send(QGuiApplication::focusObject(), event);
    }

    QString composition() const { return preedit_; }
    int commitsWhileMoving() const { return commitsWhileMoving_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (sending_)
            return false;
        if (event->type() == QEvent::InputMethod) {
            // The program ended the composition itself (committed or
            // cancelled it), as it does after asking the input method to:
            // the input method lets it go and, reset, sends its copy later.
            const auto* im = static_cast<QInputMethodEvent*>(event);
            if (im->preeditString().isEmpty() && (!preedit_.isEmpty() || !stale_.isEmpty())) {
                if (!preedit_.isEmpty())
                    late_ = preedit_;
                preedit_.clear();
                stale_.clear();
            }
        } else if (event->type() == QEvent::FocusAboutToChange && (!preedit_.isEmpty() || !stale_.isEmpty())) {
            const auto* focus = static_cast<QFocusEvent*>(event);
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->testAttribute(Qt::WA_InputMethodEnabled) && focus->reason() != Qt::PopupFocusReason
                && focus->reason() != Qt::MenuBarFocusReason) {
                QInputMethodEvent commit;
                commit.setCommitString(preedit_.isEmpty() ? stale_ : preedit_);
                if (!preedit_.isEmpty())
                    late_ = preedit_;
                preedit_.clear();
                stale_.clear();
                ++commitsWhileMoving_;
                send(watched, commit);
            }
        }
        return false;
    }

private:
    void send(QObject* receiver, QInputMethodEvent& event)
    {
        if (!receiver)
            return;
        sending_ = true;
        QPointer<InputMethodStandIn> self(this);
        QCoreApplication::sendEvent(receiver, &event);
        if (self)
            sending_ = false;
    }

    QString preedit_;
    QString stale_; // cancelled, but kept by the input method
    QString late_;
    int commitsWhileMoving_ = 0;
    bool sending_ = false;
};

} // namespace test_support
