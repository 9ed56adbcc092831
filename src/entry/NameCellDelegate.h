#pragma once
// Paints the name grid's cells and opens its editors.
#include "entry/NameCellEditor.h"
#include "entry/NameGrid.h"

#include <QStyledItemDelegate>
#include <functional>

namespace tsubasa {

// Paints every cell bold and centred, opens the name editors and hands the
// pad the keys it acts on while an editor is open.
class NameCellDelegate : public QStyledItemDelegate
{
public:
    NameCellDelegate(NameGrid* grid, std::function<void()> refused)
        : QStyledItemDelegate(grid)
        , grid_(grid)
        , refused_(std::move(refused))
    {
    }

    std::function<void()> enterPressed;
    std::function<void()> deletePressed;
    std::function<void()> pastePressed;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    NameGrid* grid_;
    std::function<void()> refused_;
};

} // namespace tsubasa
