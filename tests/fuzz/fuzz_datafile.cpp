// A data file as the program uses it: opened, its names printed (the queue
// of every class, council post and the special-support group), and saved
// back. What is saved must read back to the same file.
#include "FuzzSupport.h"

#include "data/AppointeeTable.h"
#include "data/CertificateDate.h"
#include "data/IniData.h"
#include "render/CertificateRenderer.h"
#include "render/PrintQueue.h"

using namespace tsubasa;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::FilePath(QStringLiteral("data.meb"));
    fuzz::WriteInput(path, data, size);

    IniData settings;
    settings.LastFile = path;
    AppointeeTable table;
    table.Slot(5, 1, 1) = QStringLiteral("特別支援の生徒");
    const IniData before = settings;
    const AppointeeTable tableBefore = table;
    const FileResult loaded = LoadDataFile(settings, table);
    if (!loaded.ok()) {
        fuzz::Expect(!loaded.message.isEmpty(), "a failed read says why");
        fuzz::Expect(table == tableBefore && settings.Term == before.Term && settings.Year == before.Year
                         && settings.ClassCount == before.ClassCount,
                     "a failed read changes nothing");
        fuzz::Expect(settings.LastFile.isEmpty(), "a failed read forgets the file name");
        return 0;
    }
    // The special-support names stay unless the file holds its own after the
    // four blocks; either way they must survive the save below.

    PrintQueue queue;
    BuildPrintQueue(settings, table, EverySelection(), queue);
    DateText(settings.Era, settings.Year, settings.Month, settings.Day);

    const QByteArray saved = DataFileBytes(settings, table);
    fuzz::Expect(SaveDataFile(settings, table).ok(), "data file saved");
    IniData reread = before;
    reread.LastFile = path;
    AppointeeTable tableReread;
    fuzz::Expect(LoadDataFile(reread, tableReread).ok(), "a saved file reads back");
    fuzz::Expect(DataFileBytes(reread, tableReread) == saved, "a saved file reads back as it was saved");
    return 0;
}
