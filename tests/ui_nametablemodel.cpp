// The names model of the name input pad over the appointee table.
#include "data/AppointeeTable.h"
#include "entry/NameTableModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tsubasa;

namespace {

// Three posts fix the arithmetic of the tests below: rows 0 to 2 stand over slots 1 to 3 in the
// first name column and slots 16 to 18 in the second.
const QStringList kPosts = {QStringLiteral("学級委員"), QStringLiteral("書記"), QStringLiteral("保健委員")};

// The table is declared before the model because the model is built on it; members are constructed
// in this order and destroyed in reverse. The tests also write to the table directly and expect
// the model to show it.
struct NameTableModelTest : ::testing::Test {
    AppointeeTable table;
    NameTableModel model{table};
    // Column comes first here, the reverse of index(row, column): shown(2, 1) is the second name
    // column of the second post.
    QString shown(int column, int row) { return model.index(row, column).data().toString(); }
};

TEST_F(NameTableModelTest, ShowsTheClassOfTheBlockFromTheTable)
{
    table.Slot(2, 3, 1) = QStringLiteral("一");
    // Row r of column 1 is slot r + 1, of column 2 slot r + 16. So slot 16 is the top cell of the
    // second name column and slot 18 its third.
    table.Slot(2, 3, 16) = QStringLiteral("二");
    table.Slot(2, 3, 18) = QStringLiteral("三");
    // A name in the next class of the same block, so that reading the wrong class would show up in
    // the cell of slot 1.
    table.Slot(2, 4, 1) = QStringLiteral("隣の組");
    model.showClass(2, 3, kPosts);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(shown(0, 2), kPosts[2]);
    EXPECT_EQ(shown(1, 0), QStringLiteral("一"));
    EXPECT_EQ(shown(2, 0), QStringLiteral("二"));
    EXPECT_EQ(shown(2, 2), QStringLiteral("三"));
    EXPECT_EQ(shown(1, 1), QString());
    EXPECT_EQ(model.index(0, 1).data(Qt::EditRole), model.index(0, 1).data(Qt::DisplayRole));

    // The post names are fixed; both name columns take names.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);

    // No class (a grade without classes): empty names.
    model.showClass(2, 0, kPosts);
    EXPECT_EQ(shown(1, 0), QString());
    EXPECT_EQ(shown(0, 0), kPosts[0]);
}

TEST_F(NameTableModelTest, SetDataWritesTheSlotOfTheCell)
{
    model.showClass(4, 2, kPosts);
    QSignalSpy edited(&model, &NameTableModel::namesEdited);
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("会長")));
    // Row 1 of column 2 is slot 1 + 16 = 17.
    EXPECT_TRUE(model.setData(model.index(1, 2), QStringLiteral("第２学年１組")));
    EXPECT_EQ(table.Slot(4, 2, 2), QStringLiteral("会長"));
    EXPECT_EQ(table.Slot(4, 2, 17), QStringLiteral("第２学年１組"));
    EXPECT_EQ(edited.count(), 2);
    // The same text again changes nothing and is no edit.
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("会長")));
    EXPECT_EQ(edited.count(), 2);
    // Emptying a cell that held a name is a real change, so it counts as an edit, unlike the
    // repeated text above.
    EXPECT_TRUE(model.setData(model.index(1, 1), QString()));
    EXPECT_EQ(table.Slot(4, 2, 2), QString());
    EXPECT_EQ(edited.count(), 3);
}

TEST_F(NameTableModelTest, ShowingAnotherClassOrBlockWritesNothing)
{
    // Each slot holds its own address, such as 4-3-17, so a name shown from or written to the
    // wrong place can't pass for the right one.
    for (int block = 1; block <= AppointeeTable::kBlocks; ++block)
        for (int row = 1; row <= 3; ++row)
            for (int slot = 1; slot <= AppointeeTable::kSlots; ++slot)
                table.Slot(block, row, slot) = QStringLiteral("%1-%2-%3").arg(block).arg(row).arg(slot);
    const AppointeeTable before = table;
    QSignalSpy edited(&model, &NameTableModel::namesEdited);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.showClass(1, 1, kPosts);
    model.showClass(1, 2, kPosts);
    EXPECT_EQ(reset.count(), 1) << "another class of the block keeps the cursor";
    EXPECT_EQ(shown(1, 0), QStringLiteral("1-2-1"));
    model.showClass(4, 3, kPosts.mid(0, 2));
    // Going to another block, here with one post fewer, does reset the model, which the step from
    // class 1 to class 2 of block 1 did not.
    EXPECT_EQ(reset.count(), 2);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(shown(2, 1), QStringLiteral("4-3-17"));
    model.showClass(5, 1, kPosts);
    model.showClass(1, 1, kPosts);
    EXPECT_EQ(edited.count(), 0);
    for (int block = 1; block <= AppointeeTable::kBlocks; ++block)
        for (int row = 1; row <= 3; ++row)
            for (int slot = 1; slot <= AppointeeTable::kSlots; ++slot)
                ASSERT_EQ(table.Slot(block, row, slot), before.Slot(block, row, slot));
}

TEST_F(NameTableModelTest, RefusesWhatTheDataFileCannotHold)
{
    model.showClass(1, 1, kPosts);
    // Put in past the model, so it emits no namesEdited and the count below starts from nothing.
    table.Slot(1, 1, 1) = QStringLiteral("元の名前");
    QSignalSpy edited(&model, &NameTableModel::namesEdited);
    struct Case {
        const char* what;
        QModelIndex index;
        QString text;
    };
    const Case cases[] = {
        {"a comma", model.index(0, 1), QStringLiteral("山田,花子")},
        {"a line feed", model.index(0, 1), QStringLiteral("山田\n花子")},
        {"a carriage return", model.index(0, 1), QStringLiteral("山田\r花子")},
        {"a post name", model.index(0, 0), QStringLiteral("新しい役職")},
        {"a row beyond the posts", model.index(5, 1), QStringLiteral("山田")},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(model.setData(c.index, c.text)) << c.what;
        // A refused text must leave the old name whole, not cut at the comma or line break.
        EXPECT_EQ(table.Slot(1, 1, 1), QStringLiteral("元の名前")) << c.what;
        EXPECT_EQ(shown(0, 0), kPosts[0]) << c.what;
    }
    EXPECT_EQ(edited.count(), 0);
    // The full-width comma is an ordinary character.
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("山田，花子")));

    // With no class shown there is nowhere to write.
    model.showClass(1, 0, kPosts);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("行き場のない名前")));
    // The one edit is the name with the full-width comma, accepted before the class was taken
    // away.
    EXPECT_EQ(edited.count(), 1);
}

} // namespace
