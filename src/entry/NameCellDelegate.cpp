#include "entry/NameCellDelegate.h"

#include "entry/GridMetrics.h"
#include "widgets/Composition.h"
#include <QKeyEvent>
#include <QPainter>

namespace tsubasa {

void NameCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPalette& palette = option.palette;
    const bool fixed = index.column() == NameTableModel::kPostColumn;
    QColor background = palette.color(QPalette::Active, QPalette::Base);
    QColor font = palette.color(QPalette::Active, QPalette::Text);
    if (fixed) {
        background = palette.color(QPalette::Active, QPalette::Button);
        font = palette.color(QPalette::Active, QPalette::WindowText);
    } else if (option.state & QStyle::State_Selected) {
        background = palette.color(QPalette::Active, QPalette::Highlight);
        font = palette.color(QPalette::Active, QPalette::HighlightedText);
    }
    PaintNameCell(*painter, option, index.data().toString(), background, font);
    // A post name is never the current cell, so no focus frame lies under its edge.
    if (fixed)
        DrawFixedCellEdge(*painter, option.rect, palette.color(QPalette::Active, QPalette::Light));
}

QWidget* NameCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new NameCellEditor(parent);
    editor->setFont(grid_->font());
    editor->setRefusedHandler(refused_);
    editor->pasteRequested = pastePressed;
    // The grid holds what the editor shows at every keystroke, so the
    // table gets it whenever the class or group changes.
    auto* self = const_cast<NameCellDelegate*>(this);
    connect(editor, &QLineEdit::textEdited, self, [self, editor] { Q_EMIT self->commitData(editor); });
    grid_->editor = editor;
    // Opened by a composition: the editor's focus stays with the grid
    // until the composition ends.
    if (grid_->holdingKeyboard)
        editor->setFocusProxy(grid_);
    return editor;
}

void NameCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = static_cast<NameCellEditor*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (!line->hasShownText() || line->text() != text)
        line->showText(text);
}

void NameCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<NameCellEditor*>(editor)->text(), Qt::EditRole);
}

bool NameCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = dynamic_cast<NameCellEditor*>(object);
    // The composition goes into the cell before the editor closes.
    if (editor && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        LeaveComposition(editor);
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter that finishes a composition belongs to the input method.
            if (!editor->isComposing() && !editor->justCommitted())
                enterPressed();
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            deletePressed();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            pastePressed();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Esc while composing takes back the composition alone, as the
            // input method's own Esc does; the next one the typing.
            if (CancelComposition(editor))
                return true;
            editor->setText(editor->openedText());
            Q_EMIT commitData(editor);
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace tsubasa
