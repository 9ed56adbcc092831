// The certificate date on the designer: the calendar that sets era, year,
// month and day at once, and the numerals the date and the grade-and-class
// line are shown in, each an undo step.
#include "designer/CertificateCanvas.h"
#include "widgets/DateChooserDialog.h"
#include "designer/LayoutEditor.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tsubasa;

namespace {

using test_support::Child;

// The certificate with its editor, as the designer window holds them.
class DatePanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ini.Era = QStringLiteral("平成");
        ini.Year = 31;
        ini.Month = 4;
        ini.Day = 30;
        canvas = std::make_unique<CertificateCanvas>(ini, layout);
        canvas->settingsToControls();
        canvas->applyLayout();
        editor = std::make_unique<LayoutEditor>(*canvas, layout, prompts);
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    }

    EraDate shown() const { return canvas->shownDate(); }
    QWidget* panel() const { return canvas->datePanel(); }
    QString gradeLine() const { return canvas->label(CertificateText::GradeClass)->text(); }
    static QString spinText(QSpinBox* spin) { return spin->findChild<QLineEdit*>()->text(); }
    // A spot of the date panel with no label or spin box on it.
    void doubleClickPanel() { QTest::mouseDClick(panel(), Qt::LeftButton, {}, QPoint(2, 2)); }

    test_support::ScriptedPrompts prompts; // the calendar answers prompts.chosenDate
    std::optional<QDate>& chosen = prompts.chosenDate;
    QList<QDate>& calendarStarts = prompts.dateStarts;
    IniData ini;
    CertificateLayout layout;
    std::unique_ptr<CertificateCanvas> canvas;
    std::unique_ptr<LayoutEditor> editor;
};

TEST_F(DatePanel, ADayFromTheCalendarSetsEraYearMonthAndDayAsOneStep)
{
    const struct {
        QDate day;
        EraDate expected;
    } cases[] = {
        {QDate(2019, 5, 1), {QStringLiteral("令和"), 1, 5, 1}},
        {QDate(1989, 1, 7), {QStringLiteral("昭和"), 64, 1, 7}},
        {QDate(1989, 1, 8), {QStringLiteral("平成"), 1, 1, 8}},
        {QDate(2024, 2, 29), {QStringLiteral("令和"), 6, 2, 29}},
    };
    const EraDate before = shown();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        chosen = c.day;
        doubleClickPanel();
        // The calendar opens on the day the certificate shows.
        ASSERT_FALSE(calendarStarts.empty());
        EXPECT_EQ(calendarStarts.back(), QDate(2019, 4, 30));
        EXPECT_EQ(shown(), c.expected);
        // What is shown is what goes into the settings.
        IniData copied;
        canvas->copyControlsInto(copied);
        EXPECT_EQ((EraDate{copied.Era, copied.Year, copied.Month, copied.Day}), c.expected);

        editor->undoStack()->undo();
        EXPECT_EQ(shown(), before);
        editor->undoStack()->redo();
        EXPECT_EQ(shown(), c.expected);
        editor->undoStack()->undo();
    }
}

TEST_F(DatePanel, TheCalendarOpensWhereNothingElseTakesTheClick)
{
    chosen = QDate(2026, 12, 15);
    const EraDate reiwa{QStringLiteral("令和"), 8, 12, 15};

    // Locked: from a date label as from the panel.
    QTest::mouseDClick(canvas->dateLabel(DatePart::Month), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(shown(), reiwa);
    editor->undoStack()->undo();

    // Unlocked, a double click on a date label opens the era's editor as it
    // always did; the panel still opens the calendar.
    editor->toggleEditLock();
    calendarStarts.clear();
    QTest::mouseDClick(canvas->dateLabel(DatePart::Month), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(calendarStarts.empty());
    ASSERT_NE(editor->inPlaceEditor(), nullptr);
    editor->discardInPlaceEdit();
    doubleClickPanel();
    EXPECT_EQ(calendarStarts.size(), 1);
    EXPECT_EQ(shown(), reiwa);
}

TEST_F(DatePanel, CancelledOrUnchangedChangesNothing)
{
    const EraDate before = shown();
    chosen.reset();
    doubleClickPanel();
    EXPECT_EQ(shown(), before);
    chosen = QDate(2019, 4, 30); // the day already shown
    doubleClickPanel();
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(editor->undoStack()->count(), 0);
}

TEST_F(DatePanel, AWesternYearStaysWestern)
{
    canvas->showText(EditableText::Era, QStringLiteral("西暦"));
    canvas->yearSpin()->setValue(2019);
    chosen = QDate(2026, 3, 31);
    doubleClickPanel();
    EXPECT_EQ(calendarStarts.back(), QDate(2019, 4, 30));
    EXPECT_EQ(shown(), (EraDate{QStringLiteral("西暦"), 2026, 3, 31}));

    // An era the calendar cannot place starts it on today.
    canvas->showText(EditableText::Era, QStringLiteral("和暦"));
    doubleClickPanel();
    EXPECT_EQ(calendarStarts.back(), QDate::currentDate());
}

TEST_F(DatePanel, NumeralsShowOnTheCertificateAndAreUndone)
{
    canvas->showDate({QStringLiteral("令和"), 8, 12, 15});
    EXPECT_EQ(gradeLine(), QStringLiteral("第１学年１組"));
    EXPECT_EQ(spinText(canvas->monthSpin()), QStringLiteral("12"));

    const struct {
        const char* action;
        Numerals numerals;
        const char* grade;
        const char* year;
        const char* month;
        const char* printed;
    } cases[] = {
        {"kanjiNumeralsAction", Numerals::Kanji, "第一学年一組", "八", "十二", "令和八年十二月十五日"},
        {"fullWidthNumeralsAction", Numerals::FullWidth, "第１学年１組", "８", "１２", "令和８年１２月１５日"},
        {"arabicNumeralsAction", Numerals::Arabic, "第１学年１組", "8", "12", "令和 8 年 12 月 15 日"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        std::unique_ptr<QMenu> menu(editor->createDateMenu(canvas.get()));
        QAction& action = Child<QAction>(*menu, c.action);
        EXPECT_TRUE(action.text().endsWith(QString::fromUtf8(c.printed))) << action.text().toStdString();
        action.trigger();
        EXPECT_EQ(int(layout.DateNumerals), int(c.numerals));
        EXPECT_EQ(gradeLine(), QString::fromUtf8(c.grade));
        EXPECT_EQ(spinText(canvas->yearSpin()), QString::fromUtf8(c.year));
        EXPECT_EQ(spinText(canvas->monthSpin()), QString::fromUtf8(c.month));
        EXPECT_TRUE(panel()->toolTip().endsWith(QString::fromUtf8(c.printed))) << panel()->toolTip().toStdString();
    }
    // Each choice was one step: back through full-width and kanji to the start.
    editor->undoStack()->undo();
    EXPECT_EQ(int(layout.DateNumerals), int(Numerals::FullWidth));
    editor->undoStack()->undo();
    EXPECT_EQ(int(layout.DateNumerals), int(Numerals::Kanji));
    EXPECT_EQ(gradeLine(), QStringLiteral("第一学年一組"));
    editor->undoStack()->undo();
    EXPECT_EQ(int(layout.DateNumerals), int(Numerals::Arabic));
    EXPECT_EQ(gradeLine(), QStringLiteral("第１学年１組"));
    EXPECT_EQ(spinText(canvas->yearSpin()), QStringLiteral("8"));
}

TEST_F(DatePanel, KanjiSpinBoxesTakeNumbersTypedInAnyForm)
{
    canvas->showDate({QStringLiteral("令和"), 1, 5, 1});
    editor->setDateNumerals(Numerals::Kanji);
    EXPECT_EQ(spinText(canvas->yearSpin()), QStringLiteral("元"));

    const struct {
        const char* typed;
        int value;
    } cases[] = {{"十二", 12}, {"１１", 11}, {"3", 3}, {"二十", 3} /* no month 20: the last good value stays */};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* edit = canvas->monthSpin()->findChild<QLineEdit*>();
        edit->setFocus();
        edit->selectAll();
        // Typed as an input method commits it.
        QInputMethodEvent typing;
        typing.setCommitString(QString::fromUtf8(c.typed));
        QApplication::sendEvent(edit, &typing);
        QTest::keyClick(edit, Qt::Key_Enter);
        EXPECT_EQ(canvas->monthSpin()->value(), c.value);
    }
    // A Western year in kanji is read out digit by digit.
    canvas->showText(EditableText::Era, QStringLiteral("西暦"));
    canvas->yearSpin()->setValue(2026);
    EXPECT_EQ(spinText(canvas->yearSpin()), QStringLiteral("二〇二六"));
}

TEST_F(DatePanel, RightClickOffersTheCalendarAndTheNumerals)
{
    const struct {
        bool locked;
        QWidget* (*target)(CertificateCanvas&);
        bool menu;
    } cases[] = {
        {true, [](CertificateCanvas& c) -> QWidget* { return c.datePanel(); }, true},
        {true, [](CertificateCanvas& c) -> QWidget* { return c.dateLabel(DatePart::Era); }, true},
        {false, [](CertificateCanvas& c) -> QWidget* { return c.datePanel(); }, true},
        {false, [](CertificateCanvas& c) -> QWidget* { return c.yearSpin()->findChild<QLineEdit*>(); }, true},
        // Unlocked, a right press on a date label opens its font instead.
        {false, [](CertificateCanvas& c) -> QWidget* { return c.dateLabel(DatePart::Era); }, false},
    };
    for (const auto& c : cases) {
        if (editor->isLocked() != c.locked)
            editor->toggleEditLock();
        QWidget* target = c.target(*canvas);
        SCOPED_TRACE(target->objectName().toStdString() + (c.locked ? " locked" : " unlocked"));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &event);
        QMenu* menu = nullptr;
        for (QMenu* m : target->findChildren<QMenu*>(QStringLiteral("dateMenu")))
            if (m->isVisible())
                menu = m;
        EXPECT_EQ(menu != nullptr, c.menu);
        if (menu) {
            EXPECT_NE(menu->findChild<QAction*>(QStringLiteral("chooseDateAction")), nullptr);
            menu->close();
        }
    }
}

TEST(DateChooserDialog, ShowsTheChosenDayInItsEraAndHasToday)
{
    DateChooserDialog dialog(QDate(2019, 4, 30));
    QLabel& eraDate = Child<QLabel>(dialog, "eraDateLabel");
    EXPECT_EQ(dialog.selectedDate(), QDate(2019, 4, 30));
    EXPECT_EQ(eraDate.text(), QStringLiteral("平成31年4月30日"));
    dialog.setSelectedDate(QDate(2019, 5, 1));
    EXPECT_EQ(eraDate.text(), QStringLiteral("令和元年5月1日"));
    EXPECT_EQ(dialog.calendar()->monthShown(), 5);

    QTest::mouseClick(dialog.todayButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.selectedDate(), QDate::currentDate());
    EXPECT_EQ(dialog.calendar()->monthShown(), QDate::currentDate().month());

    // No valid start: today.
    DateChooserDialog fresh{QDate()};
    EXPECT_EQ(fresh.selectedDate(), QDate::currentDate());
}

} // namespace
