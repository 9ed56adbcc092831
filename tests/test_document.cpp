// The open data file without any window: its saved state, new/open/save,
// the autosave into the recovery file, the recovery and the shutdown save.
#include "document/CertificateDocument.h"
#include "data/TextCodec.h"
#include "layout/LayoutFile.h"
#include "layout/SampleLayouts.h"
#include "support/Files.h"
#include "support/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <functional>

using namespace tsubasa;

namespace {

using test_support::FileBytes;
using test_support::Fixture;

// Tests the condition before each round and once more at the end, so a condition met during the
// last round still counts. With ms at 0 no events are processed at all.
bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        // There is no running event loop in a test, and timers and queued signals reach this
        // thread only while events are processed. Sleeping alone would never let a delayed
        // autosave fire.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() returns as soon as nothing is pending, so without this pause the loop
        // would spin at full load, asking the file system over and over.
        QThread::msleep(5);
    }
    return done();
}

// A document on a certificate model, with a stand-in for the window: a term
// shown from the model, edits finished when the model asks, and a record of
// what the document reported.
class Document : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() makes the test framework skip the test body, so no test runs
        // against a missing folder.
        ASSERT_TRUE(dir.isValid());
        QObject::connect(&model, &CertificateModel::finishEditingRequested, [this] { ++finished; });
        // The parts are a set of flags and one signal may carry several. shownTerm follows the
        // model only when Term is among them, so a change reported without that flag shows up here
        // as a stale term.
        QObject::connect(&model, &CertificateModel::changed, [this](CertificateModel::Parts parts) {
            if (parts & CertificateModel::Part::Term)
                shownTerm = ini.Term;
        });
        QObject::connect(&document, &CertificateDocument::modifiedChanged,
                         [this](bool modified) { modifiedSignals.push_back(modified); });
        QObject::connect(&document, &CertificateDocument::fileNameChanged,
                         [this](const QString& name) { fileNames << name; });
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // A copy of a fixture in the folder, opened and counted as saved.
    void openCopy(const char* fixture, const QString& name = QStringLiteral("school.meb"))
    {
        // QFile::copy() does not overwrite, so the name must be free: a test that opens the same
        // name twice removes the file first. A failing ASSERT leaves this helper but not the test
        // that called it.
        ASSERT_TRUE(QFile::copy(Fixture(fixture), path(name)));
        ASSERT_TRUE(document.open(path(name)).ok());
        ASSERT_FALSE(document.isModified());
        // Forgets what the opening itself reported, so that a test sees just the signals caused by
        // its own steps.
        modifiedSignals.clear();
        fileNames.clear();
    }

    // Looks for the info file alone. The document's hasRecovery() is stricter and also rejects a
    // set whose files do not belong together, so a test that needs a usable recovery asks that
    // one.
    bool hasRecoveryFile() const { return QFile::exists(path(kRecoveryInfoFile)); }

    // Declared first because the document is built with its path. Members are destroyed in reverse
    // order, so the folder also outlives the document.
    QTemporaryDir dir;
    IniData ini;
    AppointeeTable table;
    QString shownTerm;
    int finished = 0;
    CertificateLayout layout;
    // The model works on the three objects above rather than on copies: setTerm() shows up in
    // ini.Term, and a name written into the table is seen by the document. They must therefore be
    // declared before the model and outlive it.
    CertificateModel model{ini, table, layout};
    CertificateDocument document{model, dir.path()};
    std::vector<bool> modifiedSignals;
    QStringList fileNames;
};

TEST_F(Document, ModifiedAfterAnEditOfANameOrOfTheWindowAndNotAfterSaving)
{
    openCopy("data_example.meb");
    EXPECT_EQ(shownTerm, QStringLiteral("１学期")) << "the window was shown the file";

    // Kept as a copy, because the slot it comes from is overwritten by the edit and has to get
    // exactly this text back.
    const QString first = table.Slot(1, 1, 1);
    // The two cases reach the document by different roads. The name is written straight into the
    // table, which tells nobody, so the document has to find it by comparing when asked; the term
    // goes through the model.
    const struct {
        const char* what;
        std::function<void()> edit;
        std::function<void()> undo;
    } cases[] = {
        {"a name", [this] { table.Slot(1, 1, 1) = QStringLiteral("新しい名前"); },
         [this, first] { table.Slot(1, 1, 1) = first; }},
        {"the term", [this] { model.setTerm(QStringLiteral("２学期")); },
         [this] { model.setTerm(QStringLiteral("１学期")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        modifiedSignals.clear();
        c.edit();
        EXPECT_TRUE(document.isModified());
        c.undo();
        EXPECT_FALSE(document.isModified()) << "the same as saved is not modified";
        // Exactly one signal for each change of state: asking isModified() again without a change
        // must not add another.
        EXPECT_EQ(modifiedSignals, (std::vector<bool>{true, false}));

        c.edit();
        document.autosave();
        // isModified() has not been asked since the second edit, so the last signal is true only
        // if the edit or the autosave itself brought the state up to date.
        EXPECT_EQ(modifiedSignals.back(), true);
        // The test compares with the count just before the save, since earlier steps may have
        // raised it too.
        const int before = finished;
        // The edited value becomes the saved state and stays for the next case. This does no harm,
        // because each case changes and restores its own field.
        ASSERT_TRUE(document.save().ok());
        EXPECT_GT(finished, before) << "an edit in progress is finished before saving";
        EXPECT_FALSE(document.isModified());
        EXPECT_TRUE(model.undoStack()->isClean()) << "the undo stack is clean where the file was saved";
        EXPECT_EQ(modifiedSignals.back(), false);
    }
    EXPECT_TRUE(fileNames.isEmpty()) << "saving under its own name renames nothing";
}

// What was opened is saved byte for byte as it came, under another name too,
// and what was saved opens again as it was.
TEST_F(Document, OpenAndSaveGiveBackTheSameBytes)
{
    for (const char* fixture : {"data_example.meb", "data_full_school.meb", "data_utf8.meb"}) {
        SCOPED_TRACE(fixture);
        // Frees the name for openCopy(), whose copy would fail on the file of the previous round.
        // In the first round there is nothing to remove and the result is ignored.
        QFile::remove(path(QStringLiteral("school.meb")));
        openCopy(fixture);
        ASSERT_TRUE(document.save().ok());
        EXPECT_EQ(FileBytes(path(QStringLiteral("school.meb"))), FileBytes(Fixture(fixture)));

        const QString copy = path(QStringLiteral("copy.meb"));
        // Removes the copy of the previous fixture, so the bytes compared below can only come from
        // this saveAs().
        QFile::remove(copy);
        ASSERT_TRUE(document.saveAs(copy).ok());
        EXPECT_EQ(document.fileName(), copy);
        // One entry in all: the save under the file's own name added none, and saveAs() added the
        // new path once.
        EXPECT_EQ(fileNames, QStringList{copy});
        EXPECT_EQ(FileBytes(copy), FileBytes(Fixture(fixture)));

        const AppointeeTable saved = table;
        // Blanks the names and the shown term, so that finding them again proves they were read
        // from the copy and not left over in memory. It also shows that open() replaces a changed
        // table without refusing.
        table = AppointeeTable();
        shownTerm.clear();
        ASSERT_TRUE(document.open(copy).ok());
        EXPECT_EQ(table, saved);
        EXPECT_FALSE(document.isModified());
    }
}

TEST_F(Document, NewBlanksTheNamesUnderANewNameThatSavesAndOpensAgain)
{
    // The file gets the very name that newFile() would choose for this term and date. As that name
    // is taken, the number (2) is added.
    openCopy("data_full_school.meb", QStringLiteral("2009年１学期.meb"));
    document.newFile(QDate(2009, 5, 10));
    const QString name = path(QStringLiteral("2009年１学期(2).meb"));
    EXPECT_EQ(document.fileName(), name) << "the old file is never replaced";
    EXPECT_EQ(fileNames, QStringList{name});
    EXPECT_EQ(table, AppointeeTable());
    EXPECT_FALSE(document.isModified()) << "nothing entered yet";
    EXPECT_FALSE(QFile::exists(name)) << "written at the first save";

    table.Slot(1, 1, 1) = QStringLiteral("新学期の名前");
    ASSERT_TRUE(document.save().ok());
    const QByteArray bytes = FileBytes(name);
    // Blanks the table first, so the name checked below must come from the file. The second save
    // then has to give the same bytes as the first.
    table = AppointeeTable();
    ASSERT_TRUE(document.open(name).ok());
    EXPECT_EQ(table.Slot(1, 1, 1), QStringLiteral("新学期の名前"));
    ASSERT_TRUE(document.save().ok());
    EXPECT_EQ(FileBytes(name), bytes);
}

// The file is named after the term the window shows, not the calendar's.
TEST_F(Document, NewTakesTheTermShown)
{
    openCopy("data_example.meb");
    // The opened file has １学期, so the ２学期 in the new name can come only from this change.
    model.setTerm(QStringLiteral("２学期"));
    document.newFile(QDate(2009, 5, 10));
    EXPECT_EQ(document.fileName(), path(QStringLiteral("2009年２学期.meb")));
    EXPECT_EQ(ini.Term, QStringLiteral("２学期")) << "the term stays";
}

TEST(TermForFileNameTest, TheShownTermAsPartOfAFileName)
{
    // Blanks at the ends are dropped, the full-width one included, and each character that a file
    // name cannot hold becomes one underscore: "1/2" gives "1_2" instead of a folder named 1. A
    // tab at the end is not dropped like a blank but replaced, hence "学期_". When nothing is left,
    // the date decides: October gives ２学期, February ３学期, April １学期.
    const struct {
        const char* shown;
        QDate today;
        const char* term;
    } cases[] = {
        {"１学期", QDate(2026, 10, 1), "１学期"},
        {"前期", QDate(2026, 10, 1), "前期"},
        {"　後期 ", QDate(2026, 10, 1), "後期"},
        {"1/2", QDate(2026, 10, 1), "1_2"},
        {"a\\b:c*d?e\"f<g>h|i", QDate(2026, 10, 1), "a_b_c_d_e_f_g_h_i"},
        {"学期\t", QDate(2026, 10, 1), "学期_"},
        {"", QDate(2026, 10, 1), "２学期"},
        {"  ", QDate(2026, 2, 1), "３学期"},
        {"", QDate(2026, 4, 1), "１学期"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TermForFileName(QString::fromUtf8(c.shown), c.today), QString::fromUtf8(c.term)) << c.shown;
}

// A file that cannot be read, or is not there, changes nothing: the file
// open before keeps its name, names, settings and saved state.
TEST_F(Document, AFailedOpenChangesNothing)
{
    ASSERT_TRUE(QFile::copy(Fixture("data_cut_short.meb"), path(QStringLiteral("cut.meb"))));
    QFile broken(path(QStringLiteral("broken.meb")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("x,y,z\r\n");
    // Closing writes out the buffered bytes; before that, open() could find the file empty and the
    // case would test something else.
    broken.close();
    const char* const opened[] = {"cut.meb", "broken.meb", "missing.meb"};
    // Runs each bad file against a saved and an unsaved document, because a failed open must
    // neither mark the document as modified nor lose the mark it had.
    for (bool edited : {false, true}) {
        for (const char* name : opened) {
            // The flag is inserted as a number, giving school0.meb and school1.meb. The same name
            // is used for three files in a row, which works because each round removes it at its
            // end.
            openCopy("data_example.meb", QStringLiteral("school%1.meb").arg(edited));
            if (edited)
                table.Slot(1, 1, 1) = QStringLiteral("保存していない名前");
            // Copies taken by value before the attempt, since ini and table are the live objects
            // that a half-finished open would alter.
            const IniData settings = ini;
            const AppointeeTable names = table;
            const FileResult result = document.open(path(QString::fromLatin1(name)));
            EXPECT_FALSE(result.ok()) << name;
            EXPECT_FALSE(result.message.isEmpty()) << name;
            EXPECT_EQ(document.fileName(), path(QStringLiteral("school%1.meb").arg(edited))) << name;
            EXPECT_TRUE(fileNames.isEmpty()) << name;
            EXPECT_EQ(table, names) << name;
            // Compares the settings through the bytes they would be saved as, which catches a
            // change in whatever field goes into the data file.
            EXPECT_EQ(DataFileBytes(ini, table), DataFileBytes(settings, names)) << name;
            EXPECT_EQ(ini.LastFile, settings.LastFile) << name;
            EXPECT_EQ(document.isModified(), edited) << name;
            // The attempt to open a missing file must not create it.
            EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing.meb")))) << name;
            QFile::remove(path(QStringLiteral("school%1.meb").arg(edited)));
        }
    }
}

TEST_F(Document, AFailedSaveKeepsTheNameAndTheUnsavedState)
{
    openCopy("data_example.meb");
    // An ordinary file takes the place of a folder in the target path. No file can be created
    // beneath it, so the save fails whatever rights the user running the test has.
    QFile plain(path(QStringLiteral("plain-file")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    table.Slot(1, 1, 1) = QStringLiteral("守る名前");
    const QString target = path(QStringLiteral("plain-file/school.meb"));
    EXPECT_FALSE(document.saveAs(target).ok());
    // The document takes over the name it was asked to save under even though nothing was written
    // there, so a caller must not read fileName() as proof that the file exists.
    EXPECT_EQ(document.fileName(), target) << "the close asks for another place";
    EXPECT_TRUE(document.isModified());
}

TEST_F(Document, AutosaveWritesTheRecoveryOnlyWhileSomethingIsUnsaved)
{
    openCopy("data_example.meb");
    document.autosave();
    EXPECT_FALSE(hasRecoveryFile()) << "all saved";

    model.setTerm(QStringLiteral("３学期"));
    table.Slot(1, 1, 2) = QStringLiteral("途中の名前");
    document.autosave();
    ASSERT_TRUE(hasRecoveryFile());
    // Reads the recovery into fresh objects, past the document, so the values checked come from
    // the files and not from the state in memory.
    IniData recovered;
    AppointeeTable recoveredTable;
    ASSERT_TRUE(LoadRecovery(dir.path(), recovered, recoveredTable).ok());
    EXPECT_EQ(recoveredTable.Slot(1, 1, 2), QStringLiteral("途中の名前"));
    EXPECT_EQ(recovered.Term, QStringLiteral("３学期")) << "the term as changed";
    // The recovery carries the path of its data file, which lets a later restore go on under the
    // same name.
    EXPECT_EQ(recovered.LastFile, path(QStringLiteral("school.meb")));

    ASSERT_TRUE(document.save().ok());
    document.autosave();
    EXPECT_FALSE(hasRecoveryFile()) << "saved: nothing left to recover";
}

// Nobody is told when the recovery cannot be written, so the log is: a
// support person finds the file and the reason there.
TEST(DocumentLog, AFailedRecoveryWriteLeavesATraceInTheLog)
{
    QTemporaryDir dir;
    const QString notAFolder = QDir(dir.path()).filePath(QStringLiteral("plain"));
    ASSERT_TRUE(test_support::WriteBytes(notAFolder, QByteArray("x")));
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    CertificateModel model(ini, table, layout);
    // The recovery folder is given as a path that is an ordinary file, so each attempt to write a
    // recovery into it fails.
    CertificateDocument document(model, notAFolder);
    // Counts the blank state as saved, so that the name entered next is a change worth a recovery.
    document.markSaved();
    table.Slot(1, 1, 1) = QStringLiteral("書けない名前");

    for (const bool atTheEnd : {false, true}) {
        // A new capture for each round: the failure at the end must be logged again, even though
        // the same one was already logged by the autosave.
        test_support::LogCapture log("tsubasa.files");
        if (atTheEnd)
            document.settleRecovery();
        else
            document.autosave();
        // Fatal on purpose, since the next line reads the first message and an empty list has
        // none.
        ASSERT_EQ(log.messages().size(), 1) << atTheEnd;
        EXPECT_TRUE(log.messages()[0].contains(QStringLiteral("recovery.meb"))) << log.messages()[0].toStdString();
    }
    EXPECT_FALSE(document.hasRecovery());

    // A write that works says nothing.
    CertificateDocument writable(model, dir.path());
    // The name that could not be written above becomes part of this document's saved state, so it
    // takes the next name to give the autosave something to write.
    writable.markSaved();
    table.Slot(1, 1, 2) = QStringLiteral("書ける名前");
    test_support::LogCapture log("tsubasa.files");
    writable.autosave();
    EXPECT_TRUE(writable.hasRecovery());
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Document, AReportedEditReachesTheRecoveryWithinTheDelay)
{
    openCopy("data_example.meb");
    table.Slot(1, 1, 2) = QStringLiteral("新しい名前");
    document.noteEdit();
    // This expects nothing to happen, so it waits the full time. Twice the delay is long enough
    // for a wrongly started timer to show itself.
    EXPECT_FALSE(WaitFor([this] { return hasRecoveryFile(); }, 2 * kAutosaveDelay)) << "not before autosave starts";

    document.startAutosave();
    QElapsedTimer timer;
    timer.start();
    document.noteEdit();
    // The wait is far longer than the limit checked next, so a late recovery is reported with its
    // measured time instead of as a plain timeout.
    ASSERT_TRUE(WaitFor([this] { return hasRecoveryFile(); }, 10000));
    EXPECT_LT(timer.elapsed(), 1000) << "within a second";
}

// Every change of the certificate reaches the recovery within a second, on
// its own: nobody has to report it.
TEST_F(Document, EveryChangeOfTheCertificateReachesTheRecoveryWithinASecond)
{
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a move", [this] { model.moveItem(MovableItem::Seal, QPoint(30, 300)); }},
        {"B4", [this] { model.setPaper(PaperSize::B4); }},
        {"the principal", [this] { model.setText(EditableText::Principal, QStringLiteral("山田　一郎")); }},
        {"a printer's correction",
         [this] {
             model.setPrinterOffset(QStringLiteral("Office"), {10, 0});
         }},
        {"a name",
         [this] {
             table.Slot(1, 1, 2) = QStringLiteral("新しい名前");
             // A write into the table raises no signal, so the model has to be told. The other
             // cases change the certificate through the model, which reports by itself.
             model.noteNamesChanged();
         }},
    };
    openCopy("data_example.meb");
    document.startAutosave();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the file left by the previous case would end the wait at once, and the
        // change under test would prove nothing.
        document.discardRecovery();
        ASSERT_FALSE(hasRecoveryFile());
        QElapsedTimer timer;
        timer.start();
        c.change();
        ASSERT_TRUE(WaitFor([this] { return hasRecoveryFile(); }, 10000));
        EXPECT_LT(timer.elapsed(), 1000);
    }
}

// What the recovery gives back is the whole certificate: the layout, the
// settings and the names, written as they would be at a close.
TEST_F(Document, TheRecoveryHoldsTheWholeCertificate)
{
    openCopy("data_example.meb");
    // The layout and the settings are moved away from their defaults, so a part missing from the
    // recovery cannot pass by matching the fresh objects it is restored into.
    model.applySample(PortraitSampleLayout(), QString(), QStringLiteral("見本"));
    model.setPaper(PaperSize::B4);
    model.setText(EditableText::Principal, QStringLiteral("山田　一郎"));
    model.setPrinterOffset(QStringLiteral("Office"), {-15, 20});
    table.Slot(1, 1, 2) = QStringLiteral("途中の名前");
    document.autosave();
    ASSERT_TRUE(document.hasRecovery());
    EXPECT_TRUE(document.recoveryHoldsCertificate());

    // A second set of objects on the same folder plays the next start of the program. It shares
    // nothing in memory with the first, so what it shows has come through the files.
    IniData nextIni;
    AppointeeTable nextTable;
    CertificateLayout nextLayout;
    CertificateModel nextModel(nextIni, nextTable, nextLayout);
    CertificateDocument next(nextModel, dir.path());
    std::vector<CertificateModel::Parts> shown;
    QObject::connect(&nextModel, &CertificateModel::changed,
                     [&shown](CertificateModel::Parts parts) { shown.push_back(parts); });
    ASSERT_TRUE(next.restoreRecovery().ok());
    EXPECT_EQ(LayoutFileBytes(nextLayout), LayoutFileBytes(layout));
    // Both sides get the same position and path, so a difference in the bytes can only come from
    // the settings themselves.
    EXPECT_EQ(SettingsFileBytes(nextIni, QPoint(1, 2), path(QStringLiteral("tsubasa.ini"))),
              SettingsFileBytes(ini, QPoint(1, 2), path(QStringLiteral("tsubasa.ini"))));
    EXPECT_EQ(DataFileBytes(nextIni, nextTable), DataFileBytes(ini, table));
    ASSERT_EQ(shown.size(), 1u) << "the views are shown all of it at once";
    EXPECT_EQ(shown[0], CertificateModel::everything());
    EXPECT_EQ(nextModel.undoStack()->count(), 0) << "a recovery is no undo step";

    // Settled (the settings and layout files written) and saved: nothing left.
    next.markSettled();
    next.autosave();
    EXPECT_TRUE(next.hasRecovery()) << "the names are not in their file yet";
    // Needs no name to be given: the restore took over the path of the data file together with the
    // names.
    ASSERT_TRUE(next.save().ok());
    next.autosave();
    EXPECT_FALSE(next.hasRecovery());
}

TEST_F(Document, ALayoutOrSettingChangeAloneIsKeptUntilItsFileIsWritten)
{
    openCopy("data_example.meb");
    // isModified() speaks for the data file alone, while autosave() looks at the layout and
    // settings too. So this change leaves the document unmodified and still gets a recovery.
    model.setPlacement(Placement::Sheet);
    document.autosave();
    EXPECT_FALSE(document.isModified()) << "the data file has nothing new";
    EXPECT_TRUE(hasRecoveryFile());
    document.markSettled(); // the close wrote the layout file
    // Settles the recovery by what is outstanding: with nothing left it removes the files, as
    // here, and with unsaved names it tries to write them.
    document.settleRecovery();
    EXPECT_FALSE(hasRecoveryFile());
}

// A recovery counts only when all its files are of one moment; one of an
// earlier version (names only) still counts, as names.
TEST_F(Document, AHalfWrittenRecoveryNeverCounts)
{
    openCopy("data_example.meb");
    model.setPaper(PaperSize::A3);
    table.Slot(1, 1, 2) = QStringLiteral("途中の名前");
    document.autosave();
    ASSERT_TRUE(document.hasRecovery());
    const QByteArray info = FileBytes(path(kRecoveryInfoFile));
    for (const QString& name : {kRecoveryDataFile, kRecoverySettingsFile, kRecoveryLayoutFile}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray whole = FileBytes(path(name));
        // Two bytes more at the end of one file are enough to make the whole set invalid. The
        // restore must then fail without touching the settings.
        ASSERT_TRUE(test_support::WriteBytes(path(name), whole + "\r\n"));
        EXPECT_FALSE(document.hasRecovery());
        IniData untouched = ini;
        EXPECT_FALSE(document.restoreRecovery().ok());
        EXPECT_EQ(DataFileBytes(ini, table), DataFileBytes(untouched, table));
        // Puts the exact bytes back, which makes the set valid again, so the next round tests its
        // own file and not the damage of this one.
        ASSERT_TRUE(test_support::WriteBytes(path(name), whole));
        EXPECT_TRUE(document.hasRecovery());
    }

    // Names alone, as an earlier version wrote them.
    QFile::remove(path(kRecoverySettingsFile));
    QFile::remove(path(kRecoveryLayoutFile));
    // The info file now names the data file and nothing else. The names themselves are still in
    // the recovery data file written by the autosave above.
    ASSERT_TRUE(test_support::WriteBytes(path(kRecoveryInfoFile),
                                         EncodeCp932(QStringLiteral("[Recovery]\r\nFile=")
                                                     + path(QStringLiteral("school.meb")) + QStringLiteral("\r\n"))));
    EXPECT_TRUE(document.hasRecovery());
    EXPECT_FALSE(document.recoveryHoldsCertificate());
    // Blanked so that the name below can come only from the recovery; the layout is kept as it is,
    // to show that a recovery of names leaves it alone.
    table = AppointeeTable();
    const CertificateLayout before = layout;
    ASSERT_TRUE(document.restoreRecovery().ok());
    EXPECT_EQ(table.Slot(1, 1, 2), QStringLiteral("途中の名前"));
    EXPECT_TRUE(layout == before) << "no layout in it";
    Q_UNUSED(info);
}

TEST_F(Document, TheRecoveryComesBackUnsavedOrIsDiscarded)
{
    openCopy("data_example.meb");
    table.Slot(5, 1, 1) = QStringLiteral("特支　一郎");
    document.autosave();
    ASSERT_TRUE(document.hasRecovery());

    IniData nextIni;
    AppointeeTable nextTable;
    CertificateLayout nextLayout;
    CertificateModel nextModel(nextIni, nextTable, nextLayout);
    CertificateDocument next(nextModel, dir.path());
    QStringList names;
    QObject::connect(&next, &CertificateDocument::fileNameChanged, [&names](const QString& name) { names << name; });
    // Makes the blank start the saved state. The restored names then differ from it and the
    // document counts as modified.
    next.markSaved();
    ASSERT_TRUE(next.hasRecovery());
    ASSERT_TRUE(next.restoreRecovery().ok());
    EXPECT_EQ(nextTable.Slot(5, 1, 1), QStringLiteral("特支　一郎"));
    EXPECT_EQ(names, QStringList{path(QStringLiteral("school.meb"))});
    EXPECT_TRUE(next.isModified()) << "back, but not in its data file yet";
    // An autosave right after a restore must not take the names for settled and delete the one
    // place where they are kept.
    next.autosave();
    EXPECT_TRUE(next.hasRecovery()) << "kept until the names are saved";

    next.discardRecovery();
    EXPECT_FALSE(next.hasRecovery());
}

TEST_F(Document, ShutdownSaveWritesANamedFileAndKeepsTheRestInTheRecovery)
{
    openCopy("data_example.meb");
    table.Slot(1, 1, 2) = QStringLiteral("終了前の名前");
    document.autosave();
    ASSERT_TRUE(hasRecoveryFile());
    document.saveForShutdown();
    // Looks for the name in the encoding this file is stored in, which proves that the data file
    // itself was written and not just the recovery.
    EXPECT_TRUE(FileBytes(path(QStringLiteral("school.meb"))).contains(EncodeCp932(QStringLiteral("終了前の名前"))));
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(hasRecoveryFile()) << "everything has its place";
    EXPECT_TRUE(document.unchangedSinceShutdownSave());
    // Written straight into the table without any report, so the document has to compare its
    // present state with the one it kept at the shutdown save.
    table.Slot(1, 1, 1) = QStringLiteral("その後の名前");
    EXPECT_FALSE(document.unchangedSinceShutdownSave()) << "went on working after a cancelled logout";

    // Names without a data file go to the recovery file instead.
    IniData unnamedIni;
    AppointeeTable unnamedTable;
    CertificateLayout unnamedLayout;
    CertificateModel unnamedModel(unnamedIni, unnamedTable, unnamedLayout);
    CertificateDocument unnamed(unnamedModel, dir.path());
    // The recovery of the first document is gone by now, so the one found below was written by
    // this document, although both use the same folder.
    unnamed.markSaved();
    unnamedTable.Slot(4, 1, 1) = QStringLiteral("会長の名前");
    unnamed.saveForShutdown();
    EXPECT_TRUE(unnamed.hasRecovery());
    // Holds here too, where the names went into the recovery: the question is whether anything
    // changed since, not where it was written.
    EXPECT_TRUE(unnamed.unchangedSinceShutdownSave());
}

} // namespace
