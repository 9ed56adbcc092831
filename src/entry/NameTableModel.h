#pragma once
// The names of one group's one class as a table of three columns: the post,
// its first student, and its second student (or, for the council, the
// officer's grade and class). The names are read straight from the
// appointee table and every edit is written straight into it; showing
// another class or group only changes which part of the table is shown and
// never writes.
#include <QAbstractTableModel>
#include <QStringList>

namespace tsubasa {

class AppointeeTable;

// The table slot (1-30) of a name cell: column 1 holds the first student of
// the row's post, column 2 the second (or the officer's grade and class).
constexpr int SlotOfCell(int column, int row)
{
    return column == 1 ? row + 1 : row + 16;
}

class NameTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kPostColumn = 0;
    static constexpr int kFirstName = 1;
    static constexpr int kSecondName = 2;

    explicit NameTableModel(AppointeeTable& table, QObject* parent = nullptr);

    // Shows block (1-5, as the table's blocks) and its class classRow (1-20;
    // 0 for none: the names are empty and nothing can be written), one row
    // per post name. A new block or new posts reset the model; another class
    // of the same block only changes the names shown, so the cursor and the
    // selection stay where they are.
    void showClass(int block, int classRow, const QStringList& postNames);
    int block() const { return block_; }
    int classRow() const { return classRow_; }

    // Text a name cell can hold: no comma or line break, the data file's
    // fields and records.
    static bool IsAcceptedText(const QString& text);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes a name into its slot of the table; false (and nothing written)
    // for a post name, text that is not accepted, or no class shown.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // A slot of the table was changed through setData; never sent by showClass.
    void namesEdited();

private:
    AppointeeTable& table_;
    QStringList posts_;
    int block_ = 1;
    int classRow_ = 0;
};

} // namespace tsubasa
