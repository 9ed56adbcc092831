// What goes into the print queue for a selection, and the quick-selection buttons.
#include "data/TextHelpers.h"
#include "render/PrintQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tsubasa;

namespace {

// Turns a print selection and the table of appointees into the ordered list of certificates to
// print, and checks the quick buttons that fill such a selection. Rows 1 to 3 of the table are
// grades, row 4 is the student council and row 5 the special-support group. Slots 1 to 15 hold the
// first person of each post and slots 16 to 30 the second, except in the council row, where the
// upper half holds the grade-and-class text of the officer 15 slots below. Each queue case changes
// fresh settings, table and selection, then BuildPrintQueue fills the queue that is compared entry
// by entry.
struct Entry {
    QString grade;
    QString name;
    QString post; // the post name that must stand in the body text
};

// The common starting point for the queue cases: five classes in each grade, three committee posts
// and seven council posts. A case changes only the counts it is about.
IniData SchoolSettings()
{
    IniData data;
    data.BodyText = QStringLiteral("本期間 □ であることを認証する");
    data.SpecialClassName = QStringLiteral("なかよし学級");
    data.ClassCount = {5, 5, 5};
    data.CommitteePostCount = 3;
    data.CouncilPostCount = 7;
    // Names are given to posts beyond the counts as well, so a case that raises a count, or
    // expects a post to be left out, never meets an empty post name.
    for (int k = 1; k <= kMaxPosts; ++k) {
        data.CommitteePostName[k - 1] = QStringLiteral("委員%1").arg(k);
        data.CouncilPostName[k - 1] = QStringLiteral("役員%1").arg(k);
    }
    return data;
}

// Takes grade and class as people count them, from 1, and sets the boxes, which count from 0: {1,
// 2} becomes Classes[0][1].
PrintSelection Classes(std::initializer_list<std::pair<int, int>> gradeClass)
{
    PrintSelection s;
    for (auto [g, c] : gradeClass)
        s.Classes[g - 1][c - 1] = true;
    return s;
}

// The setup function may change the settings as well as the table and the selection; expected
// lists the entries in print order.
struct QueueCase {
    const char* what;
    std::function<void(IniData&, AppointeeTable&, PrintSelection&)> setup;
    std::vector<Entry> expected;
};

const QString kG1C2 = QStringLiteral("第１学年２組");

std::vector<QueueCase> QueueCases()
{
    return {
        {"two students on one post come in slot order, then the next post",
         [](IniData&, AppointeeTable& t, PrintSelection& s) {
             // Post 1 owns slots 1 and 16, post 2 owns slots 2 and 17. Filled out of order here,
             // they must come out as 1, 16, 2. The name in class 1 shows that a filled class is
             // skipped unless it is selected.
             s = Classes({{1, 2}});
             t.Slot(1, 2, 2) = QStringLiteral("三郎");
             t.Slot(1, 2, 16) = QStringLiteral("二郎");
             t.Slot(1, 2, 1) = QStringLiteral("一郎");
             t.Slot(1, 1, 1) = QStringLiteral("選ばれていない組");
         },
         {{kG1C2, "一郎", "委員1"}, {kG1C2, "二郎", "委員1"}, {kG1C2, "三郎", "委員2"}}},
        {"an empty first slot with a filled second slot gives one entry",
         [](IniData&, AppointeeTable& t, PrintSelection& s) {
             // Slot 18 is 15 + 3, the second person of post 3, while slot 3 stays empty.
             s = Classes({{1, 2}});
             t.Slot(1, 2, 18) = QStringLiteral("二人目");
         },
         {{kG1C2, "二人目", "委員3"}}},
        {"grade 1 comes before grade 3 whatever the classes",
         [](IniData&, AppointeeTable& t, PrintSelection& s) {
             // The selection is given with grade 3 first, so the order can only come from the walk
             // over the table.
             s = Classes({{3, 1}, {1, 5}});
             t.Slot(3, 1, 1) = QStringLiteral("三年生");
             t.Slot(1, 5, 1) = QStringLiteral("一年生");
         },
         {{"第１学年５組", "一年生", "委員1"}, {"第３学年１組", "三年生", "委員1"}}},
        {"classes beyond the class count and posts beyond the post count are not printed",
         [](IniData& d, AppointeeTable& t, PrintSelection& s) {
             // Class 3 is selected and filled but grade 1 now has two classes. Slots 4 and 19 are
             // the two places of post 4, beyond the three committee posts, so only slot 3 is left.
             d.ClassCount = {2, 1, 1};
             s = Classes({{1, 2}, {1, 3}});
             t.Slot(1, 3, 1) = QStringLiteral("消えた組");
             t.Slot(1, 2, 4) = QStringLiteral("消えた役");
             t.Slot(1, 2, 19) = QStringLiteral("消えた役の二人目");
             t.Slot(1, 2, 3) = QStringLiteral("残る");
         },
         {{kG1C2, "残る", "委員3"}}},
        {"a council officer keeps the grade-and-class text of the post's second slot",
         [](IniData&, AppointeeTable& t, PrintSelection& s) {
             // Slot 17 is 15 + 2 and gives the text for the officer in slot 2. Slot 16 has a text
             // but slot 1 has no name, so it makes no certificate of its own.
             s.CouncilOfficers = true;
             t.Slot(4, 1, 2) = QStringLiteral("副会長さん");
             t.Slot(4, 1, 17) = QStringLiteral("第２学年３組");
             t.Slot(4, 1, 16) = QStringLiteral("名前のない学年");
         },
         {{"第２学年３組", "副会長さん", "役員2"}}},
        {"council posts beyond the count are not printed for the officers either",
         [](IniData& d, AppointeeTable& t, PrintSelection& s) {
             // Names stay in the table when the council is made smaller. Slots 4 and 5 would be
             // officers with a larger count, and neither box may bring them back.
             d.CouncilPostCount = 3;
             s.CouncilOfficers = true;
             s.CouncilHeads = true;
             t.Slot(4, 1, 3) = QStringLiteral("書記");
             t.Slot(4, 1, 4) = QStringLiteral("以前の四人目");
             t.Slot(4, 1, 5) = QStringLiteral("以前の五人目");
         },
         {{"", "書記", "役員3"}}},
        {"heads add nothing while the council has five posts or fewer",
         [](IniData& d, AppointeeTable& t, PrintSelection& s) {
             // Heads start at post 6, so a count of 5 leaves their range empty even though slot 6
             // is filled.
             d.CouncilPostCount = 5;
             s.CouncilHeads = true;
             t.Slot(4, 1, 5) = QStringLiteral("五番目");
             t.Slot(4, 1, 6) = QStringLiteral("六番目");
         },
         {}},
        {"heads are posts 6 to the council count",
         [](IniData& d, AppointeeTable& t, PrintSelection& s) {
             // Slot 5 belongs to the officers, who are not selected, and slot 8 lies past the
             // count of 7, so two of the four names remain.
             d.CouncilPostCount = 7;
             s.CouncilHeads = true;
             t.Slot(4, 1, 5) = QStringLiteral("役員五");
             t.Slot(4, 1, 6) = QStringLiteral("部長六");
             t.Slot(4, 1, 7) = QStringLiteral("部長七");
             t.Slot(4, 1, 8) = QStringLiteral("部長八");
         },
         {{"", "部長六", "役員6"}, {"", "部長七", "役員7"}}},
        {"the special-support group uses committee posts and its print name",
         [](IniData&, AppointeeTable& t, PrintSelection& s) {
             // Slot 4 is past the three committee posts. Only the first class place of row 5
             // belongs to the group, so the name in its second one is not printed.
             s.Special = true;
             t.Slot(5, 1, 1) = QStringLiteral("支援一");
             t.Slot(5, 1, 16) = QStringLiteral("支援二");
             t.Slot(5, 1, 4) = QStringLiteral("数の外");
             t.Slot(5, 2, 1) = QStringLiteral("二行目");
         },
         {{"なかよし学級", "支援一", "委員1"}, {"なかよし学級", "支援二", "委員1"}}},
        {"sections follow the fixed order: grades, officers, heads, special group",
         [](IniData&, AppointeeTable& t, PrintSelection& s) {
             // The committee button selects the grades and the special group but clears both
             // council boxes, so they are set after it. The table is filled in nearly the reverse
             // of the expected order.
             s = QuickSelection(QuickChoice::CommitteeOnly, s);
             s.CouncilOfficers = s.CouncilHeads = true;
             t.Slot(5, 1, 1) = QStringLiteral("支援");
             t.Slot(4, 1, 6) = QStringLiteral("部長");
             t.Slot(4, 1, 1) = QStringLiteral("会長");
             t.Slot(2, 4, 2) = QStringLiteral("二年");
         },
         {{"第２学年４組", "二年", "委員2"},
          {"", "会長", "役員1"},
          {"", "部長", "役員6"},
          {"なかよし学級", "支援", "委員1"}}},
        {"counts from a hand-edited file are kept within the table",
         [](IniData& d, AppointeeTable& t, PrintSelection& s) {
             // 99 classes are held at 20 and 40 posts at 15, so slot 30, the second person of post
             // 15, is the last one reached. A count of -1 gives grade 2 no classes, and its filled
             // slot is left out.
             d.ClassCount = {99, -1, 0};
             d.CommitteePostCount = 40;
             d.CouncilPostCount = 40;
             s = QuickSelection(QuickChoice::CommitteeOnly, s);
             s.CouncilHeads = true;
             t.Slot(1, 20, 30) = QStringLiteral("最後の枠");
             t.Slot(4, 1, 15) = QStringLiteral("最後の役員");
             t.Slot(2, 1, 1) = QStringLiteral("組のない学年");
         },
         {{"第１学年２０組", "最後の枠", "委員15"}, {"", "最後の役員", "役員15"}}},
        {"nothing selected gives an empty queue",
         [](IniData&, AppointeeTable& t, PrintSelection&) { t.Slot(1, 1, 1) = QStringLiteral("誰か"); },
         {}},
    };
}

TEST(BuildPrintQueue, SelectionBecomesEntries)
{
    for (const QueueCase& c : QueueCases()) {
        SCOPED_TRACE(c.what);
        // New settings, table and selection for each case, so nothing set by one case reaches the
        // next.
        IniData data = SchoolSettings();
        AppointeeTable table;
        PrintSelection selection;
        c.setup(data, table, selection);
        PrintQueue queue;
        const int n = BuildPrintQueue(data, table, selection, queue);

        // These stop the case when the length is wrong, since the loop below indexes both lists by
        // the same number.
        ASSERT_EQ(n, int(c.expected.size()));
        ASSERT_EQ(queue.Count(), n);
        ASSERT_EQ(queue.Entries.size(), n);
        EXPECT_EQ(queue.FromPage, 1);
        // For an empty queue the range is 1 to 0, which holds no page.
        EXPECT_EQ(queue.ToPage, n);
        for (int i = 0; i < n; ++i) {
            const Entry& e = c.expected[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(queue.Entries[i].Grade, e.grade);
            EXPECT_EQ(queue.Entries[i].Name, e.name);
            // The expected body is built with the same helper, so this checks which post name went
            // in, not how it is put in.
            EXPECT_EQ(queue.Entries[i].Body, InsertPostName(data.BodyText, e.post));
        }
    }
}

// A whole school is more than the 720 certificates the Windows program could
// hold; none of it may be cut off or written past the end.
TEST(BuildPrintQueue, FullSchoolIsQueuedWhole)
{
    IniData data = SchoolSettings();
    data.ClassCount = {20, 20, 20};
    data.CommitteePostCount = 15;
    data.CouncilPostCount = 15;
    AppointeeTable table;
    for (int g = 1; g <= 3; ++g)
        for (int c = 1; c <= 20; ++c)
            for (int slot = 1; slot <= 30; ++slot)
                table.Slot(g, c, slot) = QStringLiteral("生徒%1-%2-%3").arg(g).arg(c).arg(slot);
    for (int k = 1; k <= 15; ++k)
        table.Slot(4, 1, k) = QStringLiteral("役員%1").arg(k);
    // This also selects the special group, but its row is empty here and adds nothing to the
    // total.
    PrintSelection selection = QuickSelection(QuickChoice::CommitteeOnly, {});
    selection.CouncilOfficers = selection.CouncilHeads = true;

    PrintQueue queue;
    // 3 grades x 20 classes x 30 slots is 1800, and the council adds 5 officers and 10 heads:
    // 1815.
    ASSERT_EQ(BuildPrintQueue(data, table, selection, queue), 1815);
    EXPECT_EQ(queue.ToPage, 1815);
    // Index 720 is the first entry past the old limit. Grade 1 takes 600 and four classes of grade
    // 2 take 120 more, so it is the first student of grade 2, class 5.
    EXPECT_EQ(queue.Entries[720].Name, QStringLiteral("生徒2-5-1"));
    EXPECT_EQ(queue.Entries[720].Grade, QStringLiteral("第２学年５組"));
    EXPECT_EQ(queue.Entries[1799].Name, QStringLiteral("生徒3-20-30"));
    EXPECT_EQ(queue.Entries[1814].Name, QStringLiteral("役員15"));

    // A later, smaller selection replaces the queue instead of leaving old
    // entries behind it.
    ASSERT_EQ(BuildPrintQueue(data, table, QuickSelection(QuickChoice::CouncilOnly, {}), queue), 15);
    // The same queue object held 1815 entries before, so the count proves that the builder clears
    // it first.
    EXPECT_EQ(queue.Count(), 15);
    EXPECT_EQ(queue.Entries[0].Name, QStringLiteral("役員1"));
}

// One certificate, as the name input pad prints it from a cell, is the
// entry the print selection dialog queues for the same slot.
TEST(CertificateFor, IsTheEntryTheQueueHoldsForThatSlot)
{
    const IniData data = SchoolSettings();
    AppointeeTable table;
    // Slot 17 is the second person of post 2; the certificate must name the same post whichever of
    // the two slots the name comes from.
    table.Slot(2, 3, 15 + 2) = QStringLiteral("佐藤　次郎");
    table.Slot(5, 1, 1) = QStringLiteral("高橋　三郎");
    table.Slot(4, 1, 6) = QStringLiteral("田中　花子");
    table.Slot(4, 1, 15 + 6) = QStringLiteral("３年１組");
    PrintSelection selection = Classes({{2, 3}});
    selection.CouncilHeads = true;
    selection.Special = true;
    PrintQueue queue;
    ASSERT_EQ(BuildPrintQueue(data, table, selection, queue), 3);

    // CertificateFor is given the post name and the person's name directly and reads no table.
    // Only the council row needs the last argument, the grade-and-class text, since rows 1 to 3
    // and 5 work theirs out from the settings.
    const struct {
        const char* what;
        CertificateEntry entry;
        CertificateEntry expected;
    } cases[] = {
        {"a grade's class",
         CertificateFor(data, 2, 3, QStringLiteral("委員2"), QStringLiteral("佐藤　次郎")),
         {QStringLiteral("第２学年３組"), QStringLiteral("佐藤　次郎"),
          InsertPostName(data.BodyText, QStringLiteral("委員2"))}},
        {"a council officer",
         CertificateFor(data, 4, 1, QStringLiteral("役員6"), QStringLiteral("田中　花子"), QStringLiteral("３年１組")),
         {QStringLiteral("３年１組"), QStringLiteral("田中　花子"),
          InsertPostName(data.BodyText, QStringLiteral("役員6"))}},
        {"the special-support group",
         CertificateFor(data, 5, 1, QStringLiteral("委員1"), QStringLiteral("高橋　三郎")),
         {QStringLiteral("なかよし学級"), QStringLiteral("高橋　三郎"),
          InsertPostName(data.BodyText, QStringLiteral("委員1"))}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.entry, c.expected) << c.what << ": " << c.entry.Grade.toStdString() << " / "
                                       << c.entry.Body.toStdString();
        // The first check pins the texts; this one ties them to the queue, so the two ways of
        // printing cannot drift apart.
        EXPECT_TRUE(queue.Entries.contains(c.entry)) << c.what;
    }
}

// One flag per grade stands for all of its classes; the test checks each class box against it.
struct QuickCase {
    QuickChoice choice;
    bool grade1, grade2, grade3, officers, heads, special;
};

TEST(QuickSelection, EachButtonSetsEveryBox)
{
    PrintSelection mixed; // something of everything, so "off" must really clear
    mixed.Classes[0][0] = mixed.Classes[1][7] = mixed.Classes[2][19] = true;
    mixed.CouncilOfficers = true;
    mixed.Special = true;

    const QuickCase cases[] = {
        {QuickChoice::ClearAll, false, false, false, false, false, false},   // 全て印刷解除
        {QuickChoice::CommitteeOnly, true, true, true, false, false, true},  // 学級委員のみ
        {QuickChoice::Grade1Only, true, false, false, false, false, false},  // １学年のみ
        {QuickChoice::Grade2Only, false, true, false, false, false, false},  // ２学年のみ
        {QuickChoice::Grade3Only, false, false, true, false, false, false},  // ３学年のみ
        {QuickChoice::CouncilOnly, false, false, false, true, true, false},  // 生徒会のみ
        {QuickChoice::SpecialOnly, false, false, false, false, false, true}, // 特別支援学級のみ
    };
    for (const QuickCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        // The button works on a copy of the mixed selection and returns the result, so each case
        // starts from the same mixed boxes.
        const PrintSelection s = QuickSelection(c.choice, mixed);
        const bool grades[3] = {c.grade1, c.grade2, c.grade3};
        // Boxes up to kMaxClasses are checked, beyond the classes a school has, because the
        // buttons know nothing of the class count. BuildPrintQueue leaves the surplus out.
        for (int g = 0; g < 3; ++g)
            for (int cls = 0; cls < kMaxClasses; ++cls)
                EXPECT_EQ(s.Classes[g][cls], grades[g]) << "grade " << g + 1 << " class " << cls + 1;
        EXPECT_EQ(s.CouncilOfficers, c.officers);
        EXPECT_EQ(s.CouncilHeads, c.heads);
        EXPECT_EQ(s.Special, c.special);
    }
}

TEST(QuickSelection, ValuesOutsideTheChoicesLeaveTheSelection)
{
    PrintSelection mixed;
    mixed.Classes[1][2] = true;
    mixed.CouncilHeads = true;
    // 7 is the first value after the seven buttons. An unknown value hands the selection back
    // unchanged instead of clearing it.
    for (int value : {7, 8, -1, 100}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(QuickSelection(static_cast<QuickChoice>(value), mixed) == mixed);
    }
}

} // namespace
