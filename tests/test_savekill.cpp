// Every save of the program killed at many points of its write: the file on
// disk must always be the old one or the new one, whole. A child process
// saves two versions of a file in turn without end and is killed with
// SIGKILL after a random time; the file it leaves is then compared.
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "data/TextCodec.h"
#include "layout/LayoutFile.h"
#include "render/CertificateRenderer.h"
#include "render/PrintQueue.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <functional>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tsubasa;

namespace {

using test_support::FileBytes;

// Saves version 0 (the old file) or 1 (the new one) to path.
using Save = std::function<bool(const QString& path, int version)>;

// Removes files other than the target left in the folder by a killed save
// (its temporary file, when it already had a name).
void RemoveLeftOvers(const QDir& folder, const QString& target)
{
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (name != target)
            QFile::remove(folder.filePath(name));
    }
}

struct KillCounts {
    int old = 0;
    int fresh = 0;
    int insideSave = 0; // kills that landed while a save was running
};

// What the child tells the parent, in memory they share: whether a save is
// running (so the parent knows whether its kill landed inside one) and how
// many saves it has finished (so the parent learns how long a save takes in
// the child, which under load is much more than in the parent).
struct ChildProgress {
    std::atomic<int> saving{0};
    std::atomic<int> saves{0};
};

class SharedProgress
{
public:
    SharedProgress()
    {
        void* memory = mmap(nullptr, sizeof(ChildProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        progress_ = memory == MAP_FAILED ? nullptr : new (memory) ChildProgress;
    }
    ~SharedProgress()
    {
        if (progress_)
            munmap(progress_, sizeof(ChildProgress));
    }
    SharedProgress(const SharedProgress&) = delete;
    SharedProgress& operator=(const SharedProgress&) = delete;
    bool valid() const { return progress_ != nullptr; }
    ChildProgress* operator->() const { return progress_; }

private:
    ChildProgress* progress_ = nullptr;
};

std::string SystemError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Writes the old file, then lets a child save new, old, new, ... until it is
// killed at a random moment within a few save times; checks the file each
// time with versionOf, which tells the old (0) and the new (1) file apart
// and gives -1 for anything else.
KillCounts KillWhileSaving(const QString& fileName, const Save& save,
                           const std::function<int(const QByteArray&)>& versionOf, int kills)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString path = folder.filePath(fileName);
    SharedProgress child;
    if (!child.valid()) {
        ADD_FAILURE() << SystemError("mmap");
        return {};
    }

    std::mt19937 random(20091);
    double saveMicros = 1000; // learnt from the child as the kills go on
    KillCounts counts;
    for (int i = 0; i < kills; ++i) {
        if (!save(path, 0)) {
            ADD_FAILURE() << "the old file could not be saved";
            return counts;
        }
        int started[2];
        if (pipe(started) != 0) {
            ADD_FAILURE() << SystemError("pipe");
            return counts;
        }
        child->saving = 0;
        child->saves = 0;
        const pid_t pid = fork();
        if (pid == 0) {
            // A first save of the old file touches the memory a save uses
            // (a fresh child copies it page by page), then the child says
            // it has started, so the delay counts from there and not from
            // the fork, whose cost varies.
            const char go = 1;
            if (!save(path, 0) || write(started[1], &go, 1) != 1)
                _exit(4);
            for (int version = 1;; version ^= 1) {
                child->saving = 1;
                if (!save(path, version))
                    _exit(3);
                child->saving = 0;
                ++child->saves;
            }
        }
        close(started[1]);
        if (pid < 0) {
            close(started[0]);
            ADD_FAILURE() << SystemError("fork");
            return counts;
        }
        char go = 0;
        const bool childStarted = read(started[0], &go, 1) == 1;
        close(started[0]);
        EXPECT_TRUE(childStarted) << "the child could not save the old file";

        QElapsedTimer timer;
        timer.start();
        usleep(useconds_t(std::uniform_real_distribution<double>(0, 3 * saveMicros)(random)));
        kill(pid, SIGKILL);
        const double elapsedMicros = timer.nsecsElapsed() / 1000.0;
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving child stopped by itself with status " << status;

        const QByteArray onDisk = FileBytes(path);
        const int version = versionOf(onDisk);
        EXPECT_TRUE(version == 0 || version == 1) << fileName.toStdString() << " after kill " << i << ": "
                                                  << onDisk.size() << " bytes, neither the old nor the new file";
        counts.old += version == 0 ? 1 : 0;
        counts.fresh += version == 1 ? 1 : 0;
        counts.insideSave += child->saving;
        const int saves = child->saves;
        if (saves > 0)
            saveMicros = 0.7 * saveMicros + 0.3 * (elapsedMicros / saves);
        else if (elapsedMicros > saveMicros)
            saveMicros = 0.7 * saveMicros + 0.3 * elapsedMicros; // not one save finished in that time
        RemoveLeftOvers(folder, fileName);
    }
    return counts;
}

// The version whose bytes the file holds, found by saving each once.
std::function<int(const QByteArray&)> ExactVersions(const QString& fileName, const Save& save)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(fileName);
    save(path, 0);
    save(path, 1);
    const QByteArray fresh = FileBytes(path);
    save(path, 0);
    const QByteArray old = FileBytes(path);
    return [old, fresh](const QByteArray& bytes) { return bytes == old ? 0 : bytes == fresh ? 1 : -1; };
}

void ExpectBothVersionsSeen(const KillCounts& counts, int kills)
{
    std::printf("[          ] %d kills: old file %d, new file %d, killed inside a save %d\n", kills, counts.old,
                counts.fresh, counts.insideSave);
    EXPECT_GT(counts.old, 0);
    EXPECT_GT(counts.fresh, 0);
    EXPECT_GT(counts.insideSave, kills / 10) << "too few kills landed inside a save: the test proves little";
}

AppointeeTable NamesTable(const QString& prefix)
{
    AppointeeTable table;
    for (int block = 1; block <= 4; ++block)
        for (int row = 1; row <= AppointeeTable::kRows; ++row)
            for (int slot = 1; slot <= AppointeeTable::kSlots; ++slot)
                table.Slot(block, row, slot) = prefix + QString::number(block * 1000 + row * 30 + slot);
    return table;
}

TEST(SaveKill, DataFileIsOldOrNewWhole)
{
    IniData small;
    IniData large;
    large.ClassCount = {20, 20, 20};
    large.CommitteePostCount = 15;
    large.CouncilPostCount = 15;
    const AppointeeTable names = NamesTable(QStringLiteral("生徒"));
    const Save save = [&](const QString& path, int version) {
        IniData data = version == 0 ? small : large;
        data.LastFile = path;
        return SaveDataFile(data, names).ok();
    };
    const int kills = 150;
    ExpectBothVersionsSeen(
        KillWhileSaving(QStringLiteral("names.meb"), save, ExactVersions(QStringLiteral("names.meb"), save), kills),
        kills);
}

TEST(SaveKill, SettingsFileIsOldOrNewWhole)
{
    IniData small;
    IniData large = small;
    large.SchoolLine = QString(4000, QChar(0x3042)); // あ…
    for (QString& name : large.CommitteePostName)
        name = QString(200, QChar(0x59D4)); // 委
    const Save save = [&](const QString& path, int version) {
        return SaveSettings(version == 0 ? small : large, QPoint(10, 20), path).ok();
    };
    const int kills = 150;
    ExpectBothVersionsSeen(
        KillWhileSaving(QStringLiteral("tsubasa.ini"), save, ExactVersions(QStringLiteral("tsubasa.ini"), save), kills),
        kills);
}

TEST(SaveKill, LayoutFileIsOldOrNewWhole)
{
    const CertificateLayout builtIn;
    CertificateLayout moved;
    for (CertificateText text : kCertificateTexts) {
        moved.Labels[text].Pos += QPoint(1000, -1000);
        moved.Labels[text].Font.Face = QString(300, QChar(0x660E)); // 明
    }
    const Save save = [&](const QString& path, int version) {
        return SaveLayoutFile(path, version == 0 ? builtIn : moved).ok();
    };
    const int kills = 150;
    ExpectBothVersionsSeen(KillWhileSaving(kNowLayoutFile, save, ExactVersions(kNowLayoutFile, save), kills), kills);
}

// A PDF carries its time of writing, so two exports differ in bytes: a
// whole one starts with the header, ends with the end-of-file mark after a
// cross-reference table where startxref says, and has the pages written.
int PdfVersion(const QByteArray& bytes)
{
    if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF"))
        return -1;
    const QRegularExpression startXref(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    const QRegularExpressionMatch match = startXref.match(QString::fromLatin1(bytes.right(64)));
    if (!match.hasMatch() || !bytes.mid(match.captured(1).toLongLong()).startsWith("xref"))
        return -1;
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    qsizetype pages = 0;
    for (auto it = pageObject.globalMatch(QString::fromLatin1(bytes)); it.hasNext(); it.next())
        ++pages;
    return pages == 1 ? 0 : pages == 3 ? 1 : -1;
}

TEST(SaveKill, PdfIsOldOrNewWhole)
{
    CertificateSource source;
    PrintQueue one;
    one.Add(QStringLiteral("第１学年１組"), QStringLiteral("山田　太郎"),
            QStringLiteral("本期間 学級委員 であることを認証する"));
    one.FromPage = one.ToPage = 1;
    PrintQueue three = one;
    three.Add(QStringLiteral("第１学年２組"), QStringLiteral("山田　花子"),
              QStringLiteral("本期間 書記 であることを認証する"));
    three.Add(QStringLiteral("第２学年１組"), QStringLiteral("鈴木　一郎"),
              QStringLiteral("本期間 会計 であることを認証する"));
    three.ToPage = 3;
    const Save save = [&](const QString& path, int version) {
        return ExportPdf(path, source, version == 0 ? one : three).ok;
    };
    {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("out.pdf"));
        ASSERT_TRUE(save(path, 0));
        ASSERT_EQ(PdfVersion(FileBytes(path)), 0) << "the whole-file check does not know Qt's PDF";
        ASSERT_TRUE(save(path, 1));
        ASSERT_EQ(PdfVersion(FileBytes(path)), 1);
    }
    const int kills = 50;
    ExpectBothVersionsSeen(KillWhileSaving(QStringLiteral("out.pdf"), save, PdfVersion, kills), kills);
}

} // namespace
