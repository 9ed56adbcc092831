#include "designer/InPlaceTextEditor.h"

#include "data/CommaText.h"
#include "widgets/Composition.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>
#include <algorithm>

namespace tsubasa {

namespace {

// Layout records and the settings file are comma-separated lines: a comma
// or a line break typed or pasted into a certificate text is taken out at
// once, with a short note under the box.
void refuseSeparators(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        if (IsStorableText(text))
            return;
        QStringList notes;
        if (text.contains(QLatin1Char(',')))
            notes << QStringLiteral("半角のカンマ「,」は使えません。");
        if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
            notes << QStringLiteral("改行は使えません。");
        QString cleaned;
        int cursor = edit->cursorPosition();
        for (int i = 0; i < text.size(); ++i) {
            if (!IsFieldBreak(text[i]))
                cleaned += text[i];
            else if (i < edit->cursorPosition())
                --cursor;
        }
        edit->setText(cleaned);
        edit->setCursorPosition(cursor);
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), notes.join(QLatin1Char('\n')), edit);
    });
}

// The left edge of a box of width that starts at left if it can and
// stays within room.
int KeptInside(int left, int width, const QRect& room)
{
    return std::max(room.left(), std::min(left, room.left() + room.width() - width));
}

// The part of widget that is on screen: within each widget that holds it,
// up to the window (a zoomed certificate scrolls in a smaller window).
QRect VisibleRoom(const QWidget* widget)
{
    QRect room = widget->rect();
    QPoint origin;
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        origin += w->pos();
        room &= w->parentWidget()->rect().translated(-origin);
    }
    return room.isEmpty() ? widget->rect() : room;
}

// The edit box. QLineEdit scrolls its text to the caret only when it
// paints, and tells the input method nothing then: between a key and the
// next paint the caret it reports lies where the text would be unscrolled,
// outside the box and the window, and the input method puts its
// composition and candidate list there. This box reports the caret where
// the paint will put it, within the box, and tells the input method when
// the paint has moved it.
class CaretKeepingEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        QVariant answer = QLineEdit::inputMethodQuery(query);
        if (query != Qt::ImCursorRectangle && query != Qt::ImAnchorRectangle)
            return answer;
        QRectF caret = answer.toRectF();
        const QRectF inside = QRectF(contentsRect()).marginsRemoved(textMargins());
        if (caret.right() > inside.right())
            caret.moveRight(inside.right());
        if (caret.left() < inside.left())
            caret.moveLeft(inside.left());
        return caret;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        const QRect caret = QLineEdit::inputMethodQuery(Qt::ImCursorRectangle).toRect();
        if (caret != toldCaret_ && hasFocus()) {
            toldCaret_ = caret;
            QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
        }
    }

private:
    QRect toldCaret_;
};

} // namespace

InPlaceTextEditor::InPlaceTextEditor(QWidget* client, QObject* parent)
    : QObject(parent)
    , client_(client)
{
}

void InPlaceTextEditor::open(const QRect& over, const QFont& font, bool vertical, const QString& text, int extraWidth)
{
    discard();
    auto* edit = new CaretKeepingEdit(client_);
    edit->setObjectName(QStringLiteral("inPlaceEditor"));
    edit->setFont(font);
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #7a7a7a; padding: 0px; background: white; }"));
    // The box grows with the text, but never past what is seen of the
    // certificate: there the text scrolls in it, so that the caret and the
    // input method's composition and candidates stay in the window.
    const int left = over.x() - 2;
    // As high as the font needs.
    const int labelWidth = over.width() + extraWidth;
    edit->ensurePolished();
    edit->setGeometry(left, over.y() - 2, labelWidth,
                      vertical ? edit->sizeHint().height() : std::max(over.height() + 4, edit->sizeHint().height()));
    const auto fitText = [edit, labelWidth, left](const QString& text) {
        // The text, the frame and margins, and room for two more characters
        // as they are typed or composed.
        const QFontMetrics metrics = edit->fontMetrics();
        const QMargins margins = edit->textMargins() + edit->contentsMargins();
        const int needed = metrics.horizontalAdvance(text) + 2 * metrics.horizontalAdvance(QChar(0x3000))
                           + margins.left() + margins.right() + 4;
        const QRect room = VisibleRoom(edit->parentWidget());
        const int width = std::min(std::max(labelWidth, needed), room.width());
        edit->setGeometry(KeptInside(left, width, room), edit->y(), width, edit->height());
    };
    connect(edit, &QLineEdit::textChanged, edit, fitText);
    edit->setText(text);
    refuseSeparators(edit);
    WatchComposition(edit);
    edit->installEventFilter(this);
    edit_ = edit;
    edit->raise();
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
}

bool InPlaceTextEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (!edit_ || watched != edit_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Q_EMIT commitRequested();
            return true;
        }
        if (key == Qt::Key_Escape) {
            discard();
            return true;
        }
        return false;
    }
    case QEvent::FocusOut: {
        // A menu or another program taking the keyboard for a while is not
        // leaving the editor.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            Q_EMIT commitRequested();
        return false;
    }
    default:
        return false;
    }
}

void InPlaceTextEditor::discard()
{
    QLineEdit* edit = edit_;
    if (!edit)
        return;
    edit_ = nullptr;
    edit->removeEventFilter(this);
    // Left to itself the focus would move on to the term box or a spin box.
    if (edit->hasFocus())
        client_->setFocus(Qt::OtherFocusReason);
    edit->hide();
    edit->deleteLater();
}

std::optional<QString> InPlaceTextEditor::take()
{
    if (!edit_)
        return std::nullopt;
    // A composition under way is text typed, as the rest.
    LeaveComposition(edit_);
    const QString text = edit_->text();
    discard();
    return text;
}

} // namespace tsubasa
