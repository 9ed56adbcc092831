// A roster file as the program uses it: read, split into the classes of a
// grade of every size, and its names picked into the names table, which is
// then saved and read back.
#include "FuzzSupport.h"

#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "data/RosterFile.h"

using namespace tsubasa;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::FilePath(QStringLiteral("roster.csv"));
    fuzz::WriteInput(path, data, size);
    const RosterReadResult roster = ReadRosterFile(path);
    if (!roster.loaded())
        return 0;

    for (int classCount = 1; classCount <= kMaxClasses; ++classCount) {
        const QVector<QVector<int>> classes = SplitClasses(roster.Rows, classCount);
        fuzz::Expect(classes.size() == classCount, "one list of rows per class");
        int expected = 0;
        QVector<int> seen(roster.Rows.size(), 0);
        for (const QVector<int>& rows : classes) {
            for (int row : rows) {
                fuzz::Expect(row >= 0 && row < roster.Rows.size(), "rows of the roster");
                ++seen[row];
            }
            expected += static_cast<int>(rows.size());
        }
        fuzz::Expect(expected == roster.Rows.size(), "the classes cover every row");
        fuzz::Expect(!seen.contains(0) || roster.Rows.isEmpty(), "every row in one class");
    }

    // Picking fills one class of grade 1 with the names the pad accepts.
    IniData settings;
    settings.LastFile = fuzz::FilePath(QStringLiteral("picked.meb"));
    settings.CommitteePostCount = kMaxPosts;
    AppointeeTable table;
    int slot = 1;
    for (const RosterEntry& row : roster.Rows) {
        (void)ClassOfNumber(row.Number);
        (void)IsBoyMark(row.Gender);
        if (slot > AppointeeTable::kSlots)
            break;
        if (IsStorableText(row.Name))
            table.Slot(1, 1, slot++) = row.Name;
    }
    fuzz::Expect(SaveDataFile(settings, table).ok(), "picked names saved");
    IniData reread;
    reread.LastFile = settings.LastFile;
    AppointeeTable back;
    fuzz::Expect(LoadDataFile(reread, back).ok(), "picked names read back");
    fuzz::Expect(DataFileBytes(reread, back) == DataFileBytes(settings, table), "picked names read back as saved");
    return 0;
}
