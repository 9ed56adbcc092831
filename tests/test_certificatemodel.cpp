// The certificate model: every change is one undo step that undoes and
// redoes to the same files, says what it changed, and turning the
// certificate keeps every item on it.
#include "document/CertificateModel.h"
#include "data/FramePictures.h"
#include "layout/LayoutFile.h"
#include "layout/SampleLayouts.h"
#include "support/Files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

using namespace tsubasa;
using test_support::FileBytes;

namespace {

using Part = CertificateModel::Part;
using Parts = CertificateModel::Parts;

// The three files the certificate is kept in, as the real writers write them.
struct Files {
    // These are raw bytes, so two states count as the same only if the writers would produce
    // identical files. A difference in one of the three is enough to make them unequal.
    QByteArray layout;
    QByteArray settings;
    QByteArray data;
    bool operator==(const Files& o) const { return layout == o.layout && settings == o.settings && data == o.data; }
};

// The model works on the fixture's own ini, table and layout, not on copies. A test can therefore
// read the outcome of a command straight from those members, or change them behind the model's
// back as a file being read would, and then tell it with noteReplaced.
class Model : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tempDir.isValid());
        ini.LastFile = dir.filePath(QStringLiteral("school.meb"));
        ini.CommitteePostName[0] = QStringLiteral("学級委員");
        table.Slot(1, 1, 1) = QStringLiteral("生徒Ａ");
        // Records what each changed signal carried, in order, so a test can count the signals as
        // well as compare their parts.
        QObject::connect(&model, &CertificateModel::changed, [this](Parts parts) { signalled.push_back(parts); });
    }

    // Takes a snapshot of the current state by writing it out. The window position is a fixed (10,
    // 20), so it cannot make two snapshots differ. The checks are EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    Files files() const
    {
        const QString layoutPath = dir.filePath(QStringLiteral("NowFont.tsb"));
        const QString settingsPath = dir.filePath(QStringLiteral("tsubasa.ini"));
        // Removed first, so that nothing an earlier snapshot wrote can carry over into this one.
        QFile::remove(settingsPath);
        EXPECT_TRUE(SaveLayoutFile(layoutPath, layout).ok());
        EXPECT_TRUE(SaveSettings(ini, QPoint(10, 20), settingsPath).ok());
        // The data file's bytes are taken from ini and table without a path; the other two are
        // read back from disk.
        return {FileBytes(layoutPath), FileBytes(settingsPath), DataFileBytes(ini, table)};
    }

    // Deletes the directory with its contents when the test ends. It must be declared before dir,
    // which is initialised from its path.
    QTemporaryDir tempDir;
    QDir dir{tempDir.path()};
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    // Declared after the three objects it works on, so they are built before it and outlive it.
    CertificateModel model{ini, table, layout};
    std::vector<Parts> signalled;
};

// One row of the undo test: name appears in a failure's trace, run makes the change, and parts
// must equal exactly what the changed signal reports.
struct Command {
    const char* name;
    std::function<void(CertificateModel&)> run;
    Parts parts; // what it changes
};

// Built once, on the first call, and shared afterwards. Each command must really change something
// when it starts from the fixture's state, because one that changes nothing makes no undo step and
// would fail the test.
const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands{
        {"a move", [](CertificateModel& m) { m.moveItem(MovableItem::Name, QPoint(77, 88)); }, Part::Layout},
        {"the seal moved", [](CertificateModel& m) { m.moveItem(MovableItem::Seal, QPoint(300, 250)); }, Part::Layout},
        {"the date panel moved", [](CertificateModel& m) { m.moveItem(MovableItem::DatePanel, QPoint(40, 260)); },
         Part::Layout},
        {"a font",
         [](CertificateModel& m) {
             LayoutFont font = m.layout().Labels[CertificateText::Body].Font;
             font.SetSizePt(20);
             // Flipped rather than set, so the font differs from the old one even if its size was
             // already 20.
             font.Bold = !font.Bold;
             m.setItemFont(MovableItem::Body, font);
         },
         Part::Layout},
        {"the date's font",
         [](CertificateModel& m) {
             // The date panel is set as one item; the era's font serves as the starting point for
             // the new one.
             LayoutFont font = m.layout().DateLabels[DatePart::Era].Font;
             font.Vertical = true;
             m.setItemFont(MovableItem::DatePanel, font);
         },
         Part::Layout},
        {"the term's font",
         [](CertificateModel& m) {
             LayoutFont font = m.layout().Term.Font;
             font.Italic = true;
             m.setItemFont(MovableItem::Term, font);
         },
         Part::Layout},
        {"the body retyped", [](CertificateModel& m) { m.setText(EditableText::Body, QStringLiteral("□に任命する")); },
         Part::Texts},
        {"the school retyped",
         [](CertificateModel& m) { m.setText(EditableText::School, QStringLiteral("第二中学校長")); }, Part::Texts},
        {"the principal retyped",
         [](CertificateModel& m) { m.setText(EditableText::Principal, QStringLiteral("山田　一郎")); }, Part::Texts},
        {"the era retyped", [](CertificateModel& m) { m.setText(EditableText::Era, QStringLiteral("令和")); },
         Part::Texts},
        {"a date chosen",
         [](CertificateModel& m) {
             // The era changes too, and the era counts as one of the texts, so two parts are
             // reported.
             m.setDate({QStringLiteral("令和"), 8, 12, 18});
         },
         Part::Texts | Part::Date},
        {"a date stepped",
         [](CertificateModel& m) {
             // Keeps the current era, so only the date is reported, unlike the chosen date above.
             m.stepDate({m.settings().Era, 11, 10, 10});
         },
         Part::Date},
        {"the term", [](CertificateModel& m) { m.setTerm(QStringLiteral("前期")); }, Part::Term},
        {"portrait", [](CertificateModel& m) { m.setOrientation(PageOrientation::Portrait); }, Part::Layout},
        {"B4", [](CertificateModel& m) { m.setPaper(PaperSize::B4); }, Part::Layout},
        {"fitted to the sheet", [](CertificateModel& m) { m.setPlacement(Placement::Sheet); }, Part::Layout},
        {"kanji numerals", [](CertificateModel& m) { m.setDateNumerals(Numerals::Kanji); }, Part::Layout},
        {"the vertical sample",
         [](CertificateModel& m) {
             // The sample brings a background path of its own, so layout and background change in
             // one step. The next command passes an empty path, which leaves the background alone.
             m.applySample(PortraitSampleLayout(), QStringLiteral("/frames/portrait.svg"), QStringLiteral("見本"));
         },
         Part::Layout | Part::Background},
        {"the landscape sample on the same background",
         [](CertificateModel& m) { m.applySample(LandscapeSampleLayout(), QString(), QStringLiteral("見本")); },
         Part::Layout},
        {"a background", [](CertificateModel& m) { m.setBackgroundFile(QStringLiteral("/pictures/frame.bmp")); },
         Part::Background},
        {"a printer's correction",
         [](CertificateModel& m) {
             m.setPrinterOffset(QStringLiteral("Office"), {15, -20});
         },
         Part::Offsets},
        {"名称設定's OK",
         [](CertificateModel& m) {
             // The new settings are prepared on a copy and handed over whole; the model finds the
             // differences and makes the step.
             IniData after = m.settings();
             after.CommitteePostName[0] = QStringLiteral("学級代表");
             after.CommitteePostCount = 6;
             after.SpecialClassName = QStringLiteral("ひまわり学級");
             m.changeSettings(after, QStringLiteral("名称設定"));
         },
         Part::Posts},
        {"組設定's OK recorded",
         [](CertificateModel& m) {
             // The other way to make a step: the settings are changed directly through ini(), then
             // recorded. The old state has to be copied before the first change, since the model
             // can no longer supply it afterwards.
             const IniData before = m.settings();
             m.ini().ClassCount = {4, 5, 6};
             m.ini().RosterFile[0] = QStringLiteral("/rosters/1nen.csv");
             m.recordSettingsChange(before, QStringLiteral("組設定"));
         },
         Part::Classes},
        {"a layout read from a file recorded",
         [](CertificateModel& m) {
             // The same pattern for the layout. before must be a copy; a reference would follow
             // the change and leave nothing to undo.
             const CertificateLayout before = m.layout();
             m.layoutToReplace().Labels[CertificateText::School].Pos = QPoint(1, 40);
             m.recordLayoutChange(before, QStringLiteral("既定の書式に戻す"));
         },
         Part::Layout},
    };
    return commands;
}

// Each command is run, undone and redone, with the files compared after every move. The expected
// signals add up: one for the command, one for the undo and one for the redo, so three in all,
// with the same parts after the undo as after the command.
TEST_F(Model, EveryCommandUndoesAndRedoesToTheSameFiles)
{
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.name);
        // Drops the step the previous command left undone on the stack, so that the count below is
        // this command's alone.
        model.undoStack()->clear();
        const Files before = files();
        const CertificateLayout layoutBefore = layout;
        signalled.clear();
        command.run(model);
        ASSERT_EQ(model.undoStack()->count(), 1);
        const Files after = files();
        // The date panel's place is the one change no file keeps.
        EXPECT_FALSE(after == before && SameEditableLayout(layout, layoutBefore));
        ASSERT_EQ(signalled.size(), 1u);
        EXPECT_EQ(signalled.back(), command.parts);

        model.undoStack()->undo();
        EXPECT_TRUE(files() == before);
        EXPECT_EQ(signalled.back(), command.parts);
        model.undoStack()->redo();
        EXPECT_TRUE(files() == after);
        EXPECT_EQ(signalled.size(), 3u);
        // Undone once more, so the next command starts from the fixture's state again.
        model.undoStack()->undo();
    }
}

// Each setter is given the value already in place and must neither push a step nor send a signal.
// The last one gives a printer without a stored correction an empty one, which counts as no
// change.
TEST_F(Model, ACommandThatChangesNothingIsNoStep)
{
    const std::vector<std::function<void()>> sameAgain{
        [this] { model.moveItem(MovableItem::Name, ItemPos(layout, MovableItem::Name)); },
        [this] { model.setText(EditableText::School, ini.SchoolLine); },
        [this] { model.setTerm(ini.Term); },
        [this] { model.setDate(model.date()); },
        [this] { model.setPaper(layout.Paper); },
        [this] { model.setOrientation(layout.Orientation); },
        [this] { model.changeSettings(ini, QStringLiteral("名称設定")); },
        [this] { model.setPrinterOffset(QStringLiteral("Office"), {}); },
    };
    for (const auto& run : sameAgain)
        run();
    EXPECT_EQ(model.undoStack()->count(), 0);
    EXPECT_TRUE(signalled.empty());
}

// changeSettings takes over only what belongs to the certificate. Here just the zoom, a height,
// the recent files and the last file differ, so no step is made and those values do not even reach
// ini: Zoom stays 100.
TEST_F(Model, WhatIsNotTheCertificateStaysOutOfTheSteps)
{
    IniData after = ini;
    after.Zoom = QStringLiteral("200");
    after.MeiboHeight = 500;
    after.RecentFiles = QStringList{QStringLiteral("/a.meb")};
    after.LastFile = QStringLiteral("/other.meb");
    model.changeSettings(after, QStringLiteral("名称設定"));
    EXPECT_EQ(model.undoStack()->count(), 0);
    EXPECT_EQ(ini.Zoom, QStringLiteral("100"));
    EXPECT_EQ(ini.LastFile, dir.filePath(QStringLiteral("school.meb")));
}

// A step puts back only what it changed itself. The term's step was made while the year was 10;
// had it kept the whole settings, undoing it would bring that year back over the 3 that was read
// in between.
TEST_F(Model, UndoKeepsWhatAFileReadInBetweenBrought)
{
    model.setTerm(QStringLiteral("前期"));
    model.moveItem(MovableItem::Seal, QPoint(10, 50));
    // A data file read outside undo brings its own date.
    ini.Year = 3;
    // Tells the model that the date was replaced from outside, without making a step.
    model.noteReplaced(Part::Date);
    // Steps come off in reverse: first the seal's move, then the term.
    model.undoStack()->undo();
    model.undoStack()->undo();
    EXPECT_EQ(ini.Term, QStringLiteral("１学期"));
    EXPECT_EQ(ini.Year, 3);
    EXPECT_EQ(layout.SealPos, CertificateLayout().SealPos);
}

// Changes of one kind in a row merge into a single step until endEditRun closes the run. The years
// 11, 12 and 13 are one step, the two terms a second, and year 14 a third, because the run before
// it had ended.
TEST_F(Model, ADateOrTermChangedBitByBitIsOneStepPerEdit)
{
    model.stepDate({ini.Era, 11, 10, 10});
    model.stepDate({ini.Era, 12, 10, 10});
    model.stepDate({ini.Era, 13, 10, 10});
    EXPECT_EQ(model.undoStack()->count(), 1);
    model.endEditRun();
    model.setTerm(QStringLiteral("前"));
    model.setTerm(QStringLiteral("前期"));
    EXPECT_EQ(model.undoStack()->count(), 2);
    model.endEditRun();
    model.stepDate({ini.Era, 14, 10, 10});
    EXPECT_EQ(model.undoStack()->count(), 3);

    // Going back, year 14 returns to 13, the term skips the half-typed 前 and returns to its start,
    // and the last undo goes from 13 straight to 10, past 12 and 11.
    model.undoStack()->undo();
    EXPECT_EQ(ini.Year, 13);
    model.undoStack()->undo();
    EXPECT_EQ(ini.Term, QStringLiteral("１学期"));
    model.undoStack()->undo();
    EXPECT_EQ(ini.Year, 10);
}

// setDate corrects each number instead of refusing the date: year and day are raised to at least
// 1, the month is held to 12, and the day is cut to the month's length, so 31 February of 令和6
// (2024) becomes the 29th.
TEST_F(Model, TheDateStaysWithinItsMonth)
{
    const struct {
        const char* name;
        EraDate set;
        EraDate shown;
    } cases[]{
        {"31 February", {QStringLiteral("令和"), 6, 2, 31}, {QStringLiteral("令和"), 6, 2, 29}},
        {"month 13", {QStringLiteral("令和"), 6, 13, 5}, {QStringLiteral("令和"), 6, 12, 5}},
        {"year 0", {QStringLiteral("令和"), 0, 4, 1}, {QStringLiteral("令和"), 1, 4, 1}},
        {"day 0", {QStringLiteral("令和"), 6, 4, 0}, {QStringLiteral("令和"), 6, 4, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.setDate(c.set);
        EXPECT_EQ(model.date(), c.shown);
        // The corrected day is what is stored, not merely what date() reports.
        EXPECT_EQ(ini.Day, c.shown.Day);
    }
    // A settings file's 31 February is the month's last day once read.
    ini.Month = 2;
    // Written past the model, so nothing has corrected it yet. The last case left 令和6, hence 29
    // once noteReplaced has gone over the date.
    ini.Day = 31;
    model.noteReplaced(Part::Date);
    EXPECT_EQ(ini.Day, 29);
}

// Every item's corner lies on the certificate, far enough from the right
// and bottom edges to be taken with the mouse.
void ExpectAllOnCertificate(const CertificateLayout& layout)
{
    // QRect's right() and bottom() name the last pixel inside, one less than position plus size.
    // For a width of 364 starting at 0, x may be at most 363 - kTurnReach.
    const QRect area = layout.BackgroundRect;
    for (MovableItem item : kMovableItems) {
        SCOPED_TRACE(MovableItemName(item).toStdString());
        const QPoint pos = ItemPos(layout, item);
        EXPECT_GE(pos.x(), area.left());
        EXPECT_GE(pos.y(), area.top());
        EXPECT_LE(pos.x(), area.right() - kTurnReach);
        EXPECT_LE(pos.y(), area.bottom() - kTurnReach);
    }
}

// Turning back is a new step and not an undo, yet it has to give the very same files as before the
// first turn.
TEST_F(Model, TurningKeepsEveryItemOnTheCertificateAndTurningBackRestoresIt)
{
    const struct {
        const char* name;
        CertificateLayout start;
    } cases[]{
        {"the built-in layout", CertificateLayout()},
        {"the landscape sample", LandscapeSampleLayout()},
        {"the portrait sample", PortraitSampleLayout()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layout = c.start;
        // The layout was just replaced behind the model, so steps recorded against the old one
        // must go.
        model.undoStack()->clear();
        const Files before = files();
        const PageOrientation other = c.start.Orientation == PageOrientation::Landscape ? PageOrientation::Portrait
                                                                                        : PageOrientation::Landscape;
        model.setOrientation(other);
        EXPECT_EQ(layout.Orientation, other);
        ExpectAllOnCertificate(layout);
        model.setOrientation(c.start.Orientation);
        EXPECT_TRUE(files() == before);
        // Each turn is one step, undone to the same places.
        EXPECT_EQ(model.undoStack()->count(), 2);
        // The first undo leads back to the turned certificate, the second to the start.
        model.undoStack()->undo();
        ExpectAllOnCertificate(layout);
        model.undoStack()->undo();
        EXPECT_TRUE(files() == before);
    }
}

TEST(TurnedLayout, AnItemRunningOverAnEdgeComesJustInside)
{
    CertificateLayout layout;
    layout.Term.Pos = QPoint(368, 72);
    layout.Labels[CertificateText::Body].Pos = QPoint(40, 200);
    layout.Labels[CertificateText::Name].Pos = QPoint(100, 101);
    // Only three items get a box. The seal has none, so it is placed by its corner alone.
    ItemBoxes boxes;
    boxes[std::size_t(MovableItem::Term)] = QRect(QPoint(368, 72), QSize(129, 24));
    boxes[std::size_t(MovableItem::Body)] = QRect(QPoint(40, 200), QSize(400, 20)); // wider than portrait
    boxes[std::size_t(MovableItem::Name)] = QRect(QPoint(100, 101), QSize(200, 40));
    const CertificateLayout turned = TurnedLayout(layout, PageOrientation::Portrait, boxes);
    // The term would end at 368 + 129 = 497, past the portrait width of 364, so it moves left
    // until its right edge fits: x = 235. Its height on the page does not change.
    EXPECT_EQ(turned.Term.Pos, QPoint(364 - 129, 72));
    EXPECT_EQ(turned.Labels[CertificateText::Body].Pos, QPoint(0, 200)) << "too wide: at the left edge";
    // 100 + 200 = 300 is still within 364.
    EXPECT_EQ(turned.Labels[CertificateText::Name].Pos, QPoint(100, 101)) << "one that fits stays";
    // Without a box, the corner is kept a mouse's reach inside.
    EXPECT_EQ(turned.SealPos, QPoint(364 - 1 - kTurnReach, 288));
    // Portrait to landscape: what lies below the landscape certificate comes up.
    layout = PortraitSampleLayout();
    layout.SealPos = QPoint(37, 500);
    // No boxes are passed, so the corner rule applies: y 500 is below the height of 393 and comes
    // up to 392 - kTurnReach, while x 37 already fits.
    EXPECT_EQ(TurnedLayout(layout, PageOrientation::Landscape).SealPos, QPoint(37, 393 - 1 - kTurnReach));
}

// Turning back restores an item's old place only if it was not moved in between.
TEST_F(Model, AnItemMovedWhileTurnedStaysWhereItWasPut)
{
    model.setOrientation(PageOrientation::Portrait);
    model.moveItem(MovableItem::Seal, QPoint(100, 300));
    // Copied before turning back, as the input from which the seal's expected place is worked out.
    const CertificateLayout portrait = layout;
    model.setOrientation(PageOrientation::Landscape);
    ExpectAllOnCertificate(layout);
    // The others go home; the seal goes where its new place turns to.
    const CertificateLayout untouched;
    EXPECT_EQ(layout.Labels, untouched.Labels);
    EXPECT_EQ(layout.Term, untouched.Term);
    EXPECT_EQ(layout.SealPos, TurnedLayout(portrait, PageOrientation::Landscape).SealPos);
    // Makes sure the seal did not simply go home like the others.
    EXPECT_NE(layout.SealPos, untouched.SealPos);
}

TEST_F(Model, TurningSwapsAFrameThatComesWithTheProgram)
{
    // The frames as an installed program finds them.
    ASSERT_TRUE(dir.mkpath(QStringLiteral("frames")));
    for (const char* name : {"frame-landscape.svg", "frame-portrait.svg"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TSUBASA_TEST_DATA "/../../resources/frames/") + QString::fromUtf8(name),
                                dir.filePath(QStringLiteral("frames/")) + QString::fromUtf8(name)));
    // Has to be set before the paths are asked for, so that they are found in the temporary
    // directory.
    qputenv("TSUBASA_HOME", dir.path().toUtf8());
    const QString landscape = FramePicturePath(false);
    const QString portrait = FramePicturePath(true);
    ASSERT_FALSE(landscape.isEmpty() || portrait.isEmpty());
    model.setBackgroundFile(landscape);
    model.setOrientation(PageOrientation::Portrait);
    EXPECT_EQ(ini.BackgroundFile, portrait);
    // One undo takes back both the turn and the swapped frame, so they are a single step. The
    // certificate is landscape again, which makes the turn further down a real one.
    model.undoStack()->undo();
    EXPECT_EQ(ini.BackgroundFile, landscape);
    // A picture of the school's own stays whatever the shape.
    model.setBackgroundFile(QStringLiteral("/pictures/frame.bmp"));
    model.setOrientation(PageOrientation::Portrait);
    EXPECT_EQ(ini.BackgroundFile, QStringLiteral("/pictures/frame.bmp"));
    // The environment belongs to the whole process, so the variable is removed for the tests that
    // run after this one.
    qunsetenv("TSUBASA_HOME");
}

} // namespace
