/*
 * Cleans the text of a line edit after each user edit and explains a refusal in a small floating
 * label. At most one note is tracked, in a function-local QPointer, and showing a new one closes
 * the old one first.
 */
#include "widgets/FieldText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace tsubasa {

namespace {

constexpr int kNoteMilliseconds = 4000;

QPointer<QLabel>& CurrentNote()
{
    static QPointer<QLabel> note;
    return note;
}

} // namespace

void RefuseFieldBreaks(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString cleaned = WithoutFieldBreaks(text);
        if (cleaned == text)
            return;
        // Cleaning only the text before the cursor gives its new place: a comma typed into "ab"
        // gives "a,b" with the cursor at 2, and "a," cleans to "a", so it returns to 1.
        const int cursor = int(WithoutFieldBreaks(text.left(edit->cursorPosition())).size());
        edit->setText(cleaned);
        edit->setCursorPosition(cursor);
        ShowFieldNote(edit, edit->mapToGlobal(QPoint(0, edit->height())), kFieldBreakRefused);
    });
}

void ShowFieldNote(QWidget* anchor, const QPoint& globalPos, const QString& text)
{
    HideFieldNote();
    auto* note = new QLabel(text, anchor->window(), Qt::ToolTip | Qt::FramelessWindowHint);
    note->setObjectName(QStringLiteral("fieldNote"));
    note->setAttribute(Qt::WA_ShowWithoutActivating);
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->setForegroundRole(QPalette::ToolTipText);
    note->setBackgroundRole(QPalette::ToolTipBase);
    note->setAutoFillBackground(true);
    note->setFrameStyle(QFrame::Box | QFrame::Plain);
    note->setMargin(4);
    note->adjustSize();
    note->move(globalPos + QPoint(0, 2));
    note->show();
    QTimer::singleShot(kNoteMilliseconds, note, &QWidget::close);
    CurrentNote() = note;
}

const QLabel* ShownFieldNote()
{
    return CurrentNote();
}

void HideFieldNote()
{
    if (QLabel* note = CurrentNote())
        note->close();
    // close() only schedules the deletion, so the QPointer would still name the closed note until
    // the event loop runs.
    CurrentNote() = nullptr;
}

} // namespace tsubasa
