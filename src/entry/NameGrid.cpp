#include "entry/NameGrid.h"

#include "data/Logging.h"
#include "widgets/Composition.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace tsubasa {

void NameGrid::detach()
{
    mayBecomeCurrent = nullptr;
    refusedMove = nullptr;
    pressed = nullptr;
    doubleClicked = nullptr;
    keyPressed = nullptr;
    menuRequested = nullptr;
    typing = nullptr;
    startTyping = nullptr;
}

void NameGrid::closeOpenEditor()
{
    if (editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool NameGrid::cancelComposition()
{
    return editor && CancelComposition(editor);
}

void NameGrid::tellCaret()
{
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImAnchorRectangle
                                               | Qt::ImInputItemClipRectangle);
}

QModelIndex NameGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Right after the model was reset (another group shown) there is no
    // cell to move from: the pad puts the cursor on the first name.
    if (!currentIndex().isValid())
        return QModelIndex();
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (next.isValid() && !allows(next)) {
        if (refusedMove)
            refusedMove(next.row());
        return currentIndex();
    }
    return next;
}

void NameGrid::mousePressEvent(QMouseEvent* event)
{
    if (!pressed) {
        QTableView::mousePressEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    pressed(index.isValid() ? index.column() : -1, index.isValid() ? index.row() : -1);
    // Only the left button moves the cursor; the popup menu moves it itself.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    if (index.isValid() && index.column() != NameTableModel::kPostColumn && !allows(index)) {
        setFocus(Qt::MouseFocusReason);
        refusedMove(index.row());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void NameGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!pressed) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    pressed(index.isValid() ? index.column() : -1, index.isValid() ? index.row() : -1);
    if (event->button() == Qt::LeftButton)
        doubleClicked();
    event->accept();
}

void NameGrid::keyPressEvent(QKeyEvent* event)
{
    // Esc while a composition is shown in the cell takes back the
    // composition alone, as the input method's own Esc does.
    if (event->key() == Qt::Key_Escape && cancelComposition()) {
        event->accept();
        return;
    }
    if (keyPressed && keyPressed(event))
        return;
    // Text typed on a cell starts typing in it; the grid never searches.
    if (!editor && !event->text().isEmpty() && event->text().at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        openEditorForText();
        if (!editor) {
            event->accept();
            return;
        }
    }
    // Text typed while the open editor has lost the focus is its text.
    if (editor && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        editor->setFocus();
        QCoreApplication::sendEvent(editor, event);
        return;
    }
    QTableView::keyPressEvent(event);
}

void NameGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (menuRequested)
        menuRequested(event->globalPos());
    event->accept();
}

bool NameGrid::event(QEvent* event)
{
    const bool done = QTableView::event(event);
    // The keys go to the open editor, as they would to the cell. Only
    // once the grid's own focus-in is over: the input method takes the
    // caret's place from whatever received a focus-in last.
    if (event->type() == QEvent::FocusIn && hasFocus()) {
        keepEditorOpen();
        if (editor)
            editor->setFocus(static_cast<QFocusEvent*>(event)->reason());
    }
    return done;
}

void NameGrid::inputMethodEvent(QInputMethodEvent* event)
{
    qCDebug(lcEntry) << "input method to the grid: composition" << event->preeditString() << "commit"
                     << event->commitString() << (editor ? "editor open" : "no editor");
    if (IsLateCommit(*event, false)) {
        event->accept();
        return;
    }
    // An event with neither text nor composition ends the composition
    // (the input method's Esc): the editor showing it must hear of it.
    if (event->commitString().isEmpty() && event->preeditString().isEmpty()
        && (!editor || CompositionOf(editor).isEmpty())) {
        event->ignore();
        return;
    }
    // A composition started on a cell goes on in the cell's editor. The
    // keyboard stays with the grid until that first composition ends:
    // moving it would make the input method commit what it has so far
    // (the first letter, unconverted).
    if (!editor) {
        holdingKeyboard = true;
        openEditorForText();
        if (!editor)
            holdingKeyboard = false;
    }
    if (!editor) {
        event->ignore();
        return;
    }
    QCoreApplication::sendEvent(editor, event);
    // The composition now stands in the editor: its candidates belong there.
    if (holdingKeyboard)
        tellCaret();
    // Not at once: an input method that is still delivering its commit
    // would commit the same text again when the keyboard moves.
    if (holdingKeyboard && event->preeditString().isEmpty())
        QTimer::singleShot(0, this, [this] { handKeyboardToEditor(); });
}

QVariant NameGrid::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // With no editor open, the caret is the current cell: a composition
    // begun there opens the editor on it.
    if (!editor) {
        switch (query) {
        case Qt::ImCursorRectangle:
        case Qt::ImAnchorRectangle:
            if (currentIndex().isValid())
                return QRectF(visualRect(currentIndex()).translated(viewport()->pos()));
            break;
        default:
            break;
        }
        return QTableView::inputMethodQuery(query);
    }
    // While the grid holds the keyboard for its editor, the input method
    // asks the grid where the caret is: the editor's answer, in the
    // grid's coordinates.
    if (!holdingKeyboard)
        return QTableView::inputMethodQuery(query);
    const QVariant answer = editor->inputMethodQuery(query);
    const QPoint offset = editor->mapTo(this, QPoint(0, 0));
    switch (query) {
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
    case Qt::ImInputItemClipRectangle:
        return answer.toRectF().translated(offset);
    default:
        return answer;
    }
}

void NameGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // A composition belongs to the cell it was typed in.
    if (editor)
        CommitComposition(editor);
    QTableView::currentChanged(current, previous);
    // The input method asks where the caret is only when the keyboard
    // moves: it is told when the cursor moves on the grid.
    tellCaret();
}

void NameGrid::closeEditor(QWidget* closing, QAbstractItemDelegate::EndEditHint hint)
{
    if (closing == editor) {
        // The composition goes into the cell (or, taken back, nowhere)
        // while the editor still belongs to it and the cell is still shown.
        // Closed first, the editor would get it from the input method once
        // it belongs to no cell, and the input method's copy would land in
        // whatever cell the grid shows next.
        if (hint == QAbstractItemDelegate::RevertModelCache)
            CancelComposition(editor);
        else
            CommitComposition(editor);
    }
    if (closing == editor) {
        holdingKeyboard = false;
        editor.clear();
    }
    QTableView::closeEditor(closing, hint);
    // Not at once: the editor may close because the window is closing.
    QTimer::singleShot(0, this, [this] { keepEditorOpen(); });
}

void NameGrid::reset()
{
    // The composition went into its cell before the model changed; the
    // editor let go here belongs to no cell any more.
    holdingKeyboard = false;
    editor.clear();
    QTableView::reset();
}

void NameGrid::handKeyboardToEditor()
{
    if (!holdingKeyboard || !editor)
        return;
    holdingKeyboard = false;
    editor->setFocusProxy(nullptr);
    if (hasFocus())
        editor->setFocus(Qt::OtherFocusReason);
}

void NameGrid::openEditorForText()
{
    const QModelIndex current = currentIndex();
    if (!startTyping || !current.isValid() || !(current.flags() & Qt::ItemIsEditable) || !allows(current))
        return;
    startTyping();
}

void NameGrid::keepEditorOpen()
{
    const QModelIndex current = currentIndex();
    if (typing && typing() && !editor && current.isValid() && (current.flags() & Qt::ItemIsEditable))
        edit(current);
}

void CellGuard::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    if (index.isValid() && !allowed_(index))
        return;
    QItemSelectionModel::setCurrentIndex(index, command);
}

} // namespace tsubasa
