/*
 * Shows one class of the appointee table as rows of posts and writes edits back into it. No names
 * are copied: showClass moves block_ and classRow_, and data and setData find the slot from these
 * at each call. A change of view is told by a reset or dataChanged, an edit also by namesEdited.
 */
#include "entry/NameTableModel.h"

#include "data/AppointeeTable.h"

namespace tsubasa {

NameTableModel::NameTableModel(AppointeeTable& table, QObject* parent)
    : QAbstractTableModel(parent)
    , table_(table)
{
}

void NameTableModel::showClass(int block, int classRow, const QStringList& postNames)
{
    // A row outside the table becomes 0, no class, so Slot is not asked for it.
    if (classRow < 0 || classRow > AppointeeTable::kRows)
        classRow = 0;
    if (block != block_ || postNames != posts_) {
        beginResetModel();
        block_ = block;
        classRow_ = classRow;
        posts_ = postNames;
        endResetModel();
        return;
    }
    if (classRow == classRow_)
        return;
    classRow_ = classRow;
    // With no posts the last row would be -1, so nothing is sent.
    if (!posts_.isEmpty())
        Q_EMIT dataChanged(index(0, kFirstName), index(rowCount() - 1, kSecondName), {Qt::DisplayRole, Qt::EditRole});
}

bool NameTableModel::IsAcceptedText(const QString& text)
{
    return IsStorableText(text);
}

int NameTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(posts_.size());
}

int NameTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant NameTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    if (index.column() == kPostColumn)
        return posts_.at(index.row());
    if (classRow_ == 0)
        return QString();
    // Row 0 is slot 1 in the first name column and slot 16 in the second.
    return table_.Slot(block_, classRow_, SlotOfCell(index.column(), index.row()));
}

Qt::ItemFlags NameTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() == kPostColumn)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool NameTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || index.column() == kPostColumn
        || classRow_ == 0)
        return false;
    const QString text = value.toString();
    if (!IsAcceptedText(text))
        return false;
    QString& slot = table_.Slot(block_, classRow_, SlotOfCell(index.column(), index.row()));
    // Unchanged text counts as success but sends no signal, so retyping the same name is no edit.
    if (slot == text)
        return true;
    slot = text;
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    Q_EMIT namesEdited();
    return true;
}

} // namespace tsubasa
