#pragma once
// The names grid of the name input pad: the cursor rules, the pad's keys,
// the mouse, and the input method's way into the cell editor.
#include "entry/NameCellEditor.h"
#include "entry/NameTableModel.h"
#include "widgets/Composition.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <functional>

// Keeps cells from becoming the current cell: the post names, and the
// officers' grade-and-class column, which the grade-and-class pad fills.
class CellGuard : public QItemSelectionModel
{
public:
    CellGuard(QAbstractItemModel* model, QObject* parent, std::function<bool(const QModelIndex&)> allowed)
        : QItemSelectionModel(model, parent)
        , allowed_(std::move(allowed))
    {
    }

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        if (index.isValid() && !allowed_(index))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    std::function<bool(const QModelIndex&)> allowed_;
};

// The names grid: the cursor rules, the pad's keys and the mouse.
class NameGrid : public QTableView
{
public:
    using QTableView::QTableView;

    std::function<bool(const QModelIndex&)> mayBecomeCurrent;
    std::function<void(int row)> refusedMove; // an attempt to move onto a refused cell
    std::function<void(int column, int row)> pressed;
    std::function<void()> doubleClicked;
    std::function<bool(QKeyEvent*)> keyPressed; // true when the pad took the key
    std::function<void(const QPoint&)> menuRequested;
    std::function<bool()> typing;
    std::function<void()> startTyping; // text typed while no editor is open
    QPointer<NameCellEditor> editor;
    // The grid keeps the keyboard for the editor just opened by a composition.
    bool holdingKeyboard = false;

    bool allows(const QModelIndex& index) const { return !mayBecomeCurrent || mayBecomeCurrent(index); }

    // Forgets the pad, which is going away: the grid then acts as a plain one.
    void detach()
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

    void closeOpenEditor()
    {
        if (editor)
            closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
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

    void mousePressEvent(QMouseEvent* event) override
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

    void mouseDoubleClickEvent(QMouseEvent* event) override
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

    void keyPressEvent(QKeyEvent* event) override
    {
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

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (menuRequested)
            menuRequested(event->globalPos());
        event->accept();
    }

    bool event(QEvent* event) override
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

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        if (IsLateCommit(*event, false)) {
            event->accept();
            return;
        }
        if (event->commitString().isEmpty() && event->preeditString().isEmpty()) {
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
        // Not at once: an input method that is still delivering its commit
        // would commit the same text again when the keyboard moves.
        if (holdingKeyboard && event->preeditString().isEmpty())
            QTimer::singleShot(0, this, [this] { handKeyboardToEditor(); });
    }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        // While the grid holds the keyboard for its editor, the input method
        // asks the grid where the caret is: the editor's answer, in the
        // grid's coordinates.
        if (!holdingKeyboard || !editor)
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

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        // A composition belongs to the cell it was typed in.
        if (editor)
            CommitComposition(editor);
        QTableView::currentChanged(current, previous);
    }

    void closeEditor(QWidget* closing, QAbstractItemDelegate::EndEditHint hint) override
    {
        if (closing == editor) {
            holdingKeyboard = false;
            editor.clear();
        }
        QTableView::closeEditor(closing, hint);
        // Not at once: the editor may close because the window is closing.
        QTimer::singleShot(0, this, [this] { keepEditorOpen(); });
    }

private:
    void handKeyboardToEditor()
    {
        if (!holdingKeyboard || !editor)
            return;
        holdingKeyboard = false;
        editor->setFocusProxy(nullptr);
        if (hasFocus())
            editor->setFocus(Qt::OtherFocusReason);
    }

    void openEditorForText()
    {
        const QModelIndex current = currentIndex();
        if (!startTyping || !current.isValid() || !(current.flags() & Qt::ItemIsEditable) || !allows(current))
            return;
        startTyping();
    }

    // In typing mode the editor is always open on the current cell: after
    // Esc has taken back the typing, after a move that was refused, and
    // while the teacher is in another window.
    void keepEditorOpen()
    {
        const QModelIndex current = currentIndex();
        if (typing && typing() && !editor && current.isValid() && (current.flags() & Qt::ItemIsEditable))
            edit(current);
    }
};
