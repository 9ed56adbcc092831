// The settings file as the program uses it: loaded at start-up, shown (the
// body text with the first post name, the date), turned into a print queue
// with the names entered, and saved back at close over the same file.
#include "FuzzSupport.h"

#include "data/AppointeeTable.h"
#include "data/CertificateDate.h"
#include "data/IniData.h"
#include "data/TextHelpers.h"
#include "render/CertificateRenderer.h"
#include "render/PrintQueue.h"

using namespace tsubasa;

namespace {

// Every slot filled, so that whatever counts the file gives are walked.
const AppointeeTable& FilledTable()
{
    static const AppointeeTable table = [] {
        AppointeeTable filled;
        for (int block = 1; block <= AppointeeTable::kBlocks; ++block)
            for (int row = 1; row <= AppointeeTable::kRows; ++row)
                for (int slot = 1; slot <= AppointeeTable::kSlots; ++slot)
                    filled.Slot(block, row, slot) = QStringLiteral("名");
        return filled;
    }();
    return table;
}

void ExpectWithinTheTables(const IniData& data)
{
    fuzz::Expect(data.CommitteePostCount <= kMaxPosts && data.CouncilPostCount <= kMaxPosts,
                 "post counts within the post names");
    for (int count : data.ClassCount)
        fuzz::Expect(count <= kMaxClasses, "class counts within the table");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::FilePath(QStringLiteral("tsubasa.ini"));
    fuzz::WriteInput(path, data, size);

    IniData settings;
    QPoint place(kDesignedLeft, kDesignedTop);
    const FileResult loaded = LoadSettings(settings, path, place);
    ExpectWithinTheTables(settings);
    fuzz::Expect(loaded.warning.isEmpty() || loaded.warning.contains(QStringLiteral("( tsubasa.ini )")),
                 "a warning names the file");

    // What the designer shows and the print selection builds from them.
    const QString body = InsertPostName(settings.BodyText, settings.CommitteePostName[0]);
    fuzz::Expect(!settings.BodyText.isEmpty() || body.isEmpty(), "no body text from none");
    DateText(settings.Era, settings.Year, settings.Month, settings.Day);
    PrintQueue queue;
    const int count = BuildPrintQueue(settings, FilledTable(), EverySelection(), queue);
    fuzz::Expect(count == queue.Count() && queue.ToPage == count, "the queue holds what was counted");

    // Saved back at close, and what was saved reads back the same.
    fuzz::Expect(SaveSettings(settings, place, path).ok(), "settings saved");
    IniData again;
    QPoint placeAgain(kDesignedLeft, kDesignedTop);
    LoadSettings(again, path, placeAgain);
    fuzz::Expect(placeAgain == place, "window place survives a save");
    fuzz::Expect(again.Year == settings.Year && again.Month == settings.Month && again.Day == settings.Day,
                 "date survives a save");
    fuzz::Expect(again.ClassCount == settings.ClassCount && again.CommitteePostCount == settings.CommitteePostCount
                     && again.CouncilPostCount == settings.CouncilPostCount,
                 "counts survive a save");
    return 0;
}
