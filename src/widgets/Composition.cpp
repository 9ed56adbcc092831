/*
 * Keeps the preedit of a watched edit in a property on that edit, written by an event filter that
 * sees input method events before the edit does. Committing or leaving reads that property, gets
 * the text into the edit, and notes it with a running clock as the late copy to expect. Later
 * input method events are compared with that note, and a match is swallowed.
 */
#include "widgets/Composition.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QString>

namespace tsubasa {

namespace {

// How long after a forced commit the input method's own copy may arrive.
constexpr int kLateCommitMs = 1000;
// A commit this close before the keyboard moves was made because it moves.
constexpr int kCommitOnLeaveMs = 100;

const char* const kPreeditProperty = "tsubasaPreedit";
const char* const kCommitProperty = "tsubasaCommitted";
const char* const kCommitTimeProperty = "tsubasaCommittedAt";

struct LateCommit {
    QString text;
    QElapsedTimer since;
};

// One note for the whole program, because the copy may arrive at another widget; a newer
// expectation replaces an older one.
LateCommit& Pending()
{
    static LateCommit pending;
    return pending;
}

class CompositionWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::InputMethod)
            return false;
        const auto* im = static_cast<QInputMethodEvent*>(event);
        const QString preedit = watched->property(kPreeditProperty).toString();
        // Asked before the properties change, so a swallowed copy leaves them as they were.
        if (IsLateCommit(*im, !preedit.isEmpty()))
            return true;
        if (!preedit.isEmpty() && !im->commitString().isEmpty()) {
            watched->setProperty(kCommitProperty, im->commitString());
            watched->setProperty(kCommitTimeProperty, QDateTime::currentMSecsSinceEpoch());
        }
        watched->setProperty(kPreeditProperty, im->preeditString());
        return false;
    }
};

void ExpectLateCommit(const QString& text)
{
    Pending().text = text;
    Pending().since.start();
}

} // namespace

void WatchComposition(QWidget* edit)
{
    edit->installEventFilter(new CompositionWatch(edit));
}

QString CompositionOf(const QWidget* edit)
{
    return edit ? edit->property(kPreeditProperty).toString() : QString();
}

bool CommitComposition(QWidget* edit)
{
    const QString preedit = CompositionOf(edit);
    if (preedit.isEmpty())
        return false;
    // Handlers run during the commit may delete edit.
    QPointer<QWidget> guard(edit);
    // The input method commits into the object with the keyboard.
    if (edit->hasFocus())
        QGuiApplication::inputMethod()->commit();
    // Still recorded means the composition has not ended. The event sent here has no preedit, so
    // the filter empties the record as it passes.
    if (guard && !CompositionOf(guard).isEmpty()) {
        QInputMethodEvent commit;
        commit.setCommitString(preedit);
        QCoreApplication::sendEvent(guard, &commit);
    }
    ExpectLateCommit(preedit);
    return true;
}

void LeaveComposition(QWidget* edit)
{
    if (!edit || CommitComposition(edit))
        return;
    // An unset property reads as 0, meaning no commit yet. A commit 60 ms ago counts as caused by
    // leaving; one 100 ms ago does not.
    const qint64 at = edit->property(kCommitTimeProperty).toLongLong();
    if (at > 0 && QDateTime::currentMSecsSinceEpoch() - at < kCommitOnLeaveMs)
        ExpectLateCommit(edit->property(kCommitProperty).toString());
}

bool IsLateCommit(const QInputMethodEvent& event, bool composing)
{
    LateCommit& pending = Pending();
    if (pending.text.isEmpty())
        return false;
    if (pending.since.elapsed() > kLateCommitMs) {
        pending.text.clear();
        return false;
    }
    // Other input leaves the expectation standing until its time runs out.
    if (composing || !event.preeditString().isEmpty() || event.commitString() != pending.text)
        return false;
    pending.text.clear();
    return true;
}

} // namespace tsubasa
