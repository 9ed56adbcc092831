// The certificate date on the designer: the calendar that sets era, year,
// month and day at once, and the numerals the date and the grade-and-class
// line are shown in, each an undo step.
#include "designer/CertificateCanvas.h"
#include "widgets/DateChooserDialog.h"
#include "designer/CanvasBinding.h"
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
#include <QToolTip>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace tsubasa;

namespace {

using test_support::Child;

// The certificate with its model and editor, as the designer window holds them.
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
        binding = std::make_unique<CanvasBinding>(*canvas, model);
        editor = std::make_unique<LayoutEditor>(*canvas, model, prompts);
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    }

    EraDate shown() const { return canvas->shownDate(); }
    // A date or an era as a data file brings it, outside undo.
    void showDate(const EraDate& date)
    {
        ini.Era = date.Era;
        ini.Year = date.Year;
        ini.Month = date.Month;
        ini.Day = date.Day;
        model.noteReplaced(CertificateModel::Part::Texts | CertificateModel::Part::Date);
    }
    void showEra(const QString& era) { showDate({era, ini.Year, ini.Month, ini.Day}); }
    QWidget* panel() const { return canvas->datePanel(); }
    QString gradeLine() const { return canvas->label(CertificateText::GradeClass)->text(); }
    static QString spinText(QSpinBox* spin) { return spin->findChild<QLineEdit*>()->text(); }
    // Takes the last note away; a tool tip goes after a short fade.
    static void hideNote()
    {
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    }
    // A spot of the date panel with no label or spin box on it.
    void doubleClickPanel() { QTest::mouseDClick(panel(), Qt::LeftButton, {}, QPoint(2, 2)); }

    test_support::ScriptedPrompts prompts; // the calendar answers prompts.chosenDate
    std::optional<QDate>& chosen = prompts.chosenDate;
    QList<QDate>& calendarStarts = prompts.dateStarts;
    IniData ini;
    CertificateLayout layout;
    AppointeeTable table;
    CertificateModel model{ini, table, layout};
    std::unique_ptr<CertificateCanvas> canvas;
    std::unique_ptr<CanvasBinding> binding;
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
        // What is shown is what the certificate holds.
        EXPECT_EQ((EraDate{ini.Era, ini.Year, ini.Month, ini.Day}), c.expected);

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
    showEra(QStringLiteral("西暦"));
    canvas->yearSpin()->setValue(2019);
    chosen = QDate(2026, 3, 31);
    doubleClickPanel();
    EXPECT_EQ(calendarStarts.back(), QDate(2019, 4, 30));
    EXPECT_EQ(shown(), (EraDate{QStringLiteral("西暦"), 2026, 3, 31}));

    // An era the calendar cannot place starts it on today.
    showEra(QStringLiteral("和暦"));
    doubleClickPanel();
    EXPECT_EQ(calendarStarts.back(), QDate::currentDate());
}

TEST_F(DatePanel, NumeralsShowOnTheCertificateAndAreUndone)
{
    showDate({QStringLiteral("令和"), 8, 12, 15});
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
    showDate({QStringLiteral("令和"), 1, 5, 1});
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
    showEra(QStringLiteral("西暦"));
    canvas->yearSpin()->setValue(2026);
    EXPECT_EQ(spinText(canvas->yearSpin()), QStringLiteral("二〇二六"));
}

// 29 typed in February of 令和8 (2026) is the 28th, never the 2nd that a
// plain spin box would keep of it, in every numeral; a short note says so.
TEST_F(DatePanel, ADayTypedPastTheMonthsEndBecomesItsLastDayWithANote)
{
    const struct {
        Numerals numerals;
        int month;
        const char* typed;
        bool byInputMethod;
        Qt::Key finish;
        int day;
        const char* shown;
        bool noted;
    } cases[] = {
        {Numerals::Arabic, 2, "29", false, Qt::Key_Return, 28, "28", true},
        {Numerals::Arabic, 2, "31", false, Qt::Key_Tab, 28, "28", true},
        {Numerals::Arabic, 2, "28", false, Qt::Key_Return, 28, "28", false},
        {Numerals::Arabic, 2, "15", false, Qt::Key_Return, 15, "15", false},
        {Numerals::Arabic, 4, "31", false, Qt::Key_Return, 30, "30", true},
        {Numerals::Arabic, 3, "31", false, Qt::Key_Return, 31, "31", false},
        {Numerals::FullWidth, 2, "２９", true, Qt::Key_Return, 28, "２８", true},
        {Numerals::Kanji, 2, "二十九", true, Qt::Key_Return, 28, "二十八", true},
        {Numerals::Kanji, 2, "31", false, Qt::Key_Tab, 28, "二十八", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in month " + std::to_string(c.month));
        editor->setDateNumerals(c.numerals);
        showDate({QStringLiteral("令和"), 8, c.month, 10});
        hideNote();
        QLineEdit* edit = canvas->daySpin()->findChild<QLineEdit*>();
        edit->setFocus();
        edit->selectAll();
        if (c.byInputMethod) {
            QInputMethodEvent typing;
            typing.setCommitString(QString::fromUtf8(c.typed));
            QApplication::sendEvent(edit, &typing);
        } else {
            QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        }
        QTest::keyClick(edit, c.finish);
        // The note comes once the keyboard has gone where it goes.
        (void)QTest::qWaitFor([] { return QToolTip::isVisible(); }, c.noted ? 1000 : 50);
        EXPECT_EQ(canvas->daySpin()->value(), c.day);
        EXPECT_EQ(spinText(canvas->daySpin()), QString::fromUtf8(c.shown));
        EXPECT_EQ(ini.Day, c.day) << "what is stored is what is shown";
        EXPECT_EQ(QToolTip::isVisible(), c.noted);
        if (c.noted) {
            EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("%1日にしました").arg(c.day)))
                << QToolTip::text().toStdString();
        }
    }
    hideNote();
    EXPECT_TRUE(prompts.told.isEmpty()) << "a note, not a message box";
}

// A date before its era began or after it ended is told, naming the era's
// first or last day, and kept: the era text is the teacher's.
TEST_F(DatePanel, ADateOutsideItsEraIsWarnedAndKept)
{
    const struct {
        EraDate start;
        const char* typedDay;
        const char* warning; // empty: none
    } cases[] = {
        {{QStringLiteral("令和"), 1, 4, 1}, "7", "令和の最初の日は令和元年5月1日（2019年5月1日）"},
        {{QStringLiteral("令和"), 1, 5, 1}, "7", ""},
        {{QStringLiteral("平成"), 31, 5, 10}, "1", "平成の最後の日は平成31年4月30日（2019年4月30日）"},
        {{QStringLiteral("平成"), 31, 4, 1}, "30", ""},
        {{QStringLiteral("昭和"), 64, 1, 1}, "8", "昭和の最後の日は昭和64年1月7日（1989年1月7日）"},
        {{QStringLiteral("西暦"), 2019, 4, 1}, "7", ""},
        {{QStringLiteral("和暦"), 1, 4, 1}, "7", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.Era.toStdString() + " " + c.typedDay);
        showDate(c.start);
        hideNote();
        QLineEdit* edit = canvas->daySpin()->findChild<QLineEdit*>();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(c.typedDay));
        QTest::keyClick(edit, Qt::Key_Return);
        (void)QTest::qWaitFor([] { return QToolTip::isVisible(); }, *c.warning ? 1000 : 50);
        const EraDate kept{c.start.Era, c.start.Year, c.start.Month, QString::fromUtf8(c.typedDay).toInt()};
        EXPECT_EQ(shown(), kept);
        const QString warning = QString::fromUtf8(c.warning);
        if (warning.isEmpty()) {
            EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
            EXPECT_FALSE(panel()->toolTip().contains(QStringLiteral("日付です")));
        } else {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_TRUE(QToolTip::text().contains(warning)) << QToolTip::text().toStdString();
            EXPECT_TRUE(panel()->toolTip().contains(warning)) << "the date's hint keeps it";
        }
    }
    hideNote();
    // An era retyped so that the date falls outside it is told as well.
    showDate({QStringLiteral("平成"), 1, 4, 30});
    hideNote();
    model.setText(EditableText::Era, QStringLiteral("令和"));
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1000));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("令和元年5月1日"))) << QToolTip::text().toStdString();
    hideNote();
    EXPECT_TRUE(prompts.told.isEmpty()) << "a note, not a message box";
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
        {true, [](CertificateCanvas& c) -> QWidget* { return c.daySpin()->findChild<QLineEdit*>(); }, true},
        {true, [](CertificateCanvas& c) -> QWidget* { return c.monthSpin(); }, true},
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
        // Locked, a spin box also keeps its ordinary edit menu.
        auto* spin = qobject_cast<QSpinBox*>(target);
        if (!spin)
            spin = qobject_cast<QSpinBox*>(target->parentWidget());
        const std::unique_ptr<QMenu> standard(spin ? spin->findChild<QLineEdit*>()->createStandardContextMenu()
                                                   : nullptr);
        const bool editing = c.locked && spin;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &event);
        QMenu* menu = nullptr;
        for (QMenu* m : target->findChildren<QMenu*>(QStringLiteral("dateMenu")))
            if (m->isVisible())
                menu = m;
        EXPECT_EQ(menu != nullptr, c.menu);
        if (menu) {
            EXPECT_NE(menu->findChild<QAction*>(QStringLiteral("chooseDateAction")), nullptr);
            QStringList shown;
            for (const QAction* action : menu->actions())
                shown << action->text();
            bool edits = standard != nullptr;
            for (const QAction* action : standard ? standard->actions() : QList<QAction*>())
                edits = edits && (action->isSeparator() || shown.contains(action->text()));
            EXPECT_EQ(edits, editing) << shown.join(QLatin1Char('|')).toStdString();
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
