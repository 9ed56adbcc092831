/*
 * Keeps commas and line breaks, which separate fields, out of text, either by cleaning a string or
 * by watching a line edit while the user types or pastes.
 */
#include "dialogs/FieldText.h"

#include <QLineEdit>
#include <QToolTip>

namespace {

bool IsFieldBreak(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

QString WithoutFieldBreaks(const QString& text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (QChar c : text)
        if (!IsFieldBreak(c))
            cleaned.append(c);
    return cleaned;
}

void RefuseFieldBreaks(QLineEdit* edit)
{
    // Text set by code does not emit textEdited, so the setText() below cannot start this again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString cleaned = WithoutFieldBreaks(text);
        if (cleaned == text)
            return;
        // For "ab,c" with the cursor after the comma, the cleaned part before it is "ab", so the
        // cursor goes to 2.
        const int cursor = int(WithoutFieldBreaks(text.left(edit->cursorPosition())).size());
        edit->setText(cleaned);
        edit->setCursorPosition(cursor);
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), kFieldBreakRefused, edit);
    });
}
