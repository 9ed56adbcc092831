#pragma once
// The names grid of the name input pad: the cursor rules, the pad's keys,
// the mouse, and the input method's way into the cell editor.
#include "entry/NameCellEditor.h"
#include "entry/NameTableModel.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>
#include <functional>

namespace tsubasa {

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

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;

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
    void detach();
    // Closes the open editor; a composition under way goes into its cell first.
    void closeOpenEditor();
    // Takes back the composition under way in the open editor; false when none.
    bool cancelComposition();
    // Another group shown: the view lets its editor go without closing it.
    void reset() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* closing, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void handKeyboardToEditor();
    // Tells the input method where the caret stands now.
    void tellCaret();
    void openEditorForText();

    // In typing mode the editor is always open on the current cell: after
    // Esc has taken back the typing, after a move that was refused, and
    // while the teacher is in another window.
    void keepEditorOpen();
};

} // namespace tsubasa
