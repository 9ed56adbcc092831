// The certificate date on the designer: the calendar that sets era, year,
// month and day at once, and the numerals the date and the grade-and-class
// line are shown in, each an undo step.
#include "designer/CertificateCanvas.h"
#include "widgets/DateChooserDialog.h"
#include "designer/CanvasBinding.h"
#include "designer/LayoutEditor.h"
#include "render/ItemGeometry.h"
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
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace tsubasa;

namespace {

using test_support::Child;

// The certificate with its model and editor, as the designer window holds them.
class DatePanel : public ::testing::Test
{
protected:
    // The date is put into ini before the model and the canvas are built on it. 30 April of 平成31
    // is the last day of that era, so the very next day already needs another era and year.
    void SetUp() override
    {
        ini.Era = QStringLiteral("平成");
        ini.Year = 31;
        ini.Month = 4;
        ini.Day = 30;
        model = std::make_unique<CertificateModel>(ini, table, layout);
        canvas = std::make_unique<CertificateCanvas>(ini, layout);
        binding = std::make_unique<CanvasBinding>(*canvas, *model);
        editor = std::make_unique<LayoutEditor>(*canvas, *model, prompts);
        canvas->show();
        // Clicks and tool tips need a window that is really on show. A fatal failure here makes
        // googletest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    }

    // Read from the canvas and not from the model or ini, so a check that uses it also covers the
    // way from the model to the drawing.
    EraDate shown() const { return canvas->shownDate(); }
    QString gradeLine() const { return canvas->shownText(CertificateText::GradeClass); }
    // A number of the date as drawn.
    QString numberText(DateField field) const
    {
        // The spans are worked out again from the shown date and the numerals in use, then the
        // text is compared with the drawn one, because the offsets only mean something in that
        // same text. In "令和 8 年 12 月 15 日" the month's span cuts out "12".
        const DateTextSpans spans = DateSpans(shown().Era, shown().Year, shown().Month, shown().Day,
                                              layout.DateNumerals);
        // The field serves as the index, so the order of DateField must stay the order of the
        // numbers in the spans.
        const DateTextSpans::Span span = spans.Numbers[std::size_t(field)];
        EXPECT_EQ(spans.Text, canvas->drawing().DateText);
        return spans.Text.mid(span.From, span.Length);
    }
    // Asked for anew at each use, since the place of a number depends on the date and on its
    // numerals.
    QPoint atField(DateField field) const { return canvas->dateFieldRect(field).center(); }
    // A number clicked, then typed from the keyboard or given whole by the
    // input method, then the key that finishes it.
    void typeInto(DateField field, const QString& typed, bool byInputMethod, Qt::Key finish = Qt::Key_Return)
    {
        QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, atField(field));
        // The click has to select the number before anything is typed. ASSERT leaves only this
        // helper, so the calling test still runs on to its own checks.
        ASSERT_EQ(canvas->selectedDateField(), field);
        if (byInputMethod) {
            // An input method hands over the whole text in one commit, whereas keyClicks sends it
            // character by character. The two reach the canvas as different events, so both ways
            // are tested.
            QInputMethodEvent typing;
            typing.setCommitString(typed);
            QApplication::sendEvent(canvas.get(), &typing);
        } else {
            QTest::keyClicks(canvas.get(), typed);
        }
        QTest::keyClick(canvas.get(), finish);
    }
    // Takes the last note away; a tool tip goes after a short fade.
    static void hideNote()
    {
        QToolTip::hideText();
        // Without this wait a note still fading from one round would count as the note of the
        // next. Tool tips belong to the whole application and not to one canvas.
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    }
    // The date double-clicked on its era.
    void doubleClickPanel()
    {
        QTest::mouseDClick(canvas.get(), Qt::LeftButton, {}, canvas->dateRect().topLeft() + QPoint(3, 3));
    }

    test_support::ScriptedPrompts prompts; // the calendar answers prompts.chosenDate
    // These two are references into prompts, so prompts must stay declared above them. An empty
    // chosen day stands for a cancelled calendar, and calendarStarts collects the day each
    // calendar was opened on.
    std::optional<QDate>& chosen = prompts.chosenDate;
    QList<QDate>& calendarStarts = prompts.dateStarts;
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    // Members go in reverse order of declaration: first the editor, then the binding, the canvas
    // and the model, and only then the data and prompts they were built on. Keep this order when
    // adding members.
    std::unique_ptr<CertificateModel> model;
    std::unique_ptr<CertificateCanvas> canvas;
    std::unique_ptr<CanvasBinding> binding;
    std::unique_ptr<LayoutEditor> editor;
};

TEST_F(DatePanel, ADayFromTheCalendarSetsEraYearMonthAndDayAsOneStep)
{
    // The days lie on both sides of an era's change: 7 January 1989 is still 昭和64, the 8th is
    // already 平成1. 2024 is 令和6, as 令和1 is 2019, and its 29 February exists only because it is a
    // leap year.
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
        // The answer must be in place before the double click, because the scripted calendar
        // replies while the click is being handled.
        chosen = c.day;
        doubleClickPanel();
        // The calendar opens on the day the certificate shows.
        ASSERT_FALSE(calendarStarts.empty());
        // The same day is expected in every round, since each round ends with an undo back to the
        // starting date.
        EXPECT_EQ(calendarStarts.back(), QDate(2019, 4, 30));
        EXPECT_EQ(shown(), c.expected);
        // What is shown is what goes into the settings.
        EXPECT_EQ((EraDate{ini.Era, ini.Year, ini.Month, ini.Day}), c.expected);

        // A single undo has to bring back all four parts. With a step for each part, only the last
        // one would return here.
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

    // Locked: from a number as from the rest of the date.
    QTest::mouseDClick(canvas.get(), Qt::LeftButton, {}, atField(DateField::Month));
    EXPECT_EQ(shown(), reiwa);
    // Back to the starting date, so that the last check of this test can only pass if the menu
    // sets the date again.
    editor->undoStack()->undo();

    // Unlocked, a double click on the date opens the era's editor as it
    // always did; the date's menu still opens the calendar.
    editor->toggleEditLock();
    // The first double click has left an entry here. Once cleared, an empty list means that no
    // calendar opened, and a size of 1 further down means exactly one did.
    calendarStarts.clear();
    doubleClickPanel();
    EXPECT_TRUE(calendarStarts.empty());
    ASSERT_NE(editor->inPlaceEditor(), nullptr);
    // The era's editor is closed without taking over its text, so the menu starts from an
    // unchanged date.
    editor->discardInPlaceEdit();
    // The test owns the menu and deletes it on leaving, before the fixture takes the canvas down.
    // The action is triggered directly, so the menu need not be shown.
    std::unique_ptr<QMenu> menu(editor->createDateMenu(canvas.get()));
    Child<QAction>(*menu, "chooseDateAction").trigger();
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
    // The date alone would not reveal a step that changes nothing. Such a step would cost the
    // teacher an undo without visible effect.
    EXPECT_EQ(editor->undoStack()->count(), 0);
}

TEST_F(DatePanel, AWesternYearStaysWestern)
{
    model->setText(EditableText::Era, QStringLiteral("西暦"));
    // Changing the era leaves the year at 31, so 2019 is typed to make the date 30 April 2019
    // again, the day on which the calendar is then expected to open.
    typeInto(DateField::Year, QStringLiteral("2019"), false);
    chosen = QDate(2026, 3, 31);
    doubleClickPanel();
    EXPECT_EQ(calendarStarts.back(), QDate(2019, 4, 30));
    // The same day under 令和 would have the year 8. With 西暦 the era text stays and the year is
    // taken as it is.
    EXPECT_EQ(shown(), (EraDate{QStringLiteral("西暦"), 2026, 3, 31}));

    // An era the calendar cannot place starts it on today.
    model->setText(EditableText::Era, QStringLiteral("和暦"));
    doubleClickPanel();
    EXPECT_EQ(calendarStarts.back(), QDate::currentDate());
}

TEST_F(DatePanel, NumeralsShowOnTheCertificateAndAreUndone)
{
    // Month 12 and day 15 have two digits, which tells 十二 apart from a reading digit by digit, 一二.
    model->setDate({QStringLiteral("令和"), 8, 12, 15});
    // The grade line has full-width digits even while the date is Arabic. Only kanji numerals
    // change it, so the last two cases below expect the same line.
    EXPECT_EQ(gradeLine(), QStringLiteral("第１学年１組"));
    EXPECT_EQ(numberText(DateField::Month), QStringLiteral("12"));

    // The start is Arabic, so with kanji first and Arabic last each round is a real change. The
    // three undos after the loop count on this order.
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
        // Each round builds its own menu, because the action's text carries the date written in
        // the numerals it offers.
        std::unique_ptr<QMenu> menu(editor->createDateMenu(canvas.get()));
        QAction& action = Child<QAction>(*menu, c.action);
        EXPECT_TRUE(action.text().endsWith(QString::fromUtf8(c.printed))) << action.text().toStdString();
        action.trigger();
        EXPECT_EQ(int(layout.DateNumerals), int(c.numerals));
        EXPECT_EQ(gradeLine(), QString::fromUtf8(c.grade));
        EXPECT_EQ(numberText(DateField::Year), QString::fromUtf8(c.year));
        EXPECT_EQ(numberText(DateField::Month), QString::fromUtf8(c.month));
        // Only the Arabic form has spaces around its numbers, so the whole text is compared and
        // not just the numbers.
        EXPECT_EQ(canvas->drawing().DateText, QString::fromUtf8(c.printed));
        EXPECT_TRUE(canvas->dateHint().endsWith(QString::fromUtf8(c.printed))) << canvas->dateHint().toStdString();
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
    // The third undo reaches the state before the first choice, and the date itself is untouched:
    // the year is still 8, in Arabic digits again.
    EXPECT_EQ(numberText(DateField::Year), QStringLiteral("8"));
}

TEST_F(DatePanel, KanjiNumbersTakeNumbersTypedInAnyForm)
{
    model->setDate({QStringLiteral("令和"), 1, 5, 1});
    editor->setDateNumerals(Numerals::Kanji);
    // The first year of an era is written 元 in kanji and not 一, although its value is still 1.
    EXPECT_EQ(numberText(DateField::Year), QStringLiteral("元"));

    // The date is not set back between rounds. The last case relies on this: 二十 is refused and the
    // month keeps the 3 of the round before, so the order matters.
    const struct {
        const char* typed;
        int value;
    } cases[] = {{"十二", 12}, {"１１", 11}, {"3", 3}, {"二十", 3} /* no month 20: the last good value stays */};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Typed as an input method commits it.
        typeInto(DateField::Month, QString::fromUtf8(c.typed), true, Qt::Key_Enter);
        EXPECT_EQ(shown().Month, c.value);
    }
    // A Western year in kanji is read out digit by digit.
    model->setText(EditableText::Era, QStringLiteral("西暦"));
    typeInto(DateField::Year, QStringLiteral("2026"), false);
    // Era years, months and days use 十, as in 十二, but a Western year is not written with 千 or 十.
    EXPECT_EQ(numberText(DateField::Year), QStringLiteral("二〇二六"));
}

// 29 typed in February of 令和8 (2026) is the 28th, never the 2nd that a
// plain spin box would keep of it, in every numeral; a short note says so.
TEST_F(DatePanel, ADayTypedPastTheMonthsEndBecomesItsLastDayWithANote)
{
    // 令和8 is no leap year, so February ends on the 28th: 29 and 31 both become 28, while 31 in
    // April becomes 30. A day that fits, even the last one, brings no note. Return and Tab must
    // both finish the number in the same way.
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
        // Day 10 exists in every month and is none of the expected days, so a day that was never
        // taken over cannot pass.
        model->setDate({QStringLiteral("令和"), 8, c.month, 10});
        // Done after the date is set, so that a note caused by the setting itself is not taken for
        // one caused by the typing.
        hideNote();
        typeInto(DateField::Day, QString::fromUtf8(c.typed), c.byInputMethod, c.finish);
        // The note comes once the keyboard has gone where it goes.
        (void)QTest::qWaitFor([] { return QToolTip::isVisible(); }, c.noted ? 1000 : 50);
        EXPECT_EQ(shown().Day, c.day);
        EXPECT_EQ(numberText(DateField::Day), QString::fromUtf8(c.shown));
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
    // The typed days sit close to the era's limits: 1 May of 平成31 is one day too late, 30 April is
    // its last day, and 8 January of 昭和64 is one day past the end. 西暦 and 和暦 have no first or last
    // day here, so they never warn.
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
        model->setDate(c.start);
        // Some start dates are already outside their era, such as 1 April of 令和1. A note for those
        // has to go before the day is typed.
        hideNote();
        typeInto(DateField::Day, QString::fromUtf8(c.typedDay), false);
        (void)QTest::qWaitFor([] { return QToolTip::isVisible(); }, *c.warning ? 1000 : 50);
        // The day must stay as typed even with a warning, unlike a day past the month's end, which
        // is changed.
        const EraDate kept{c.start.Era, c.start.Year, c.start.Month, QString::fromUtf8(c.typedDay).toInt()};
        EXPECT_EQ(shown(), kept);
        const QString warning = QString::fromUtf8(c.warning);
        if (warning.isEmpty()) {
            EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
            // These words belong to the warning in the hint, so they must be missing when the date
            // lies within its era.
            EXPECT_FALSE(canvas->dateHint().contains(QStringLiteral("日付です")));
        } else {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_TRUE(QToolTip::text().contains(warning)) << QToolTip::text().toStdString();
            EXPECT_TRUE(canvas->dateHint().contains(warning)) << "the date's hint keeps it";
        }
    }
    hideNote();
    // An era retyped so that the date falls outside it is told as well.
    model->setDate({QStringLiteral("平成"), 1, 4, 30});
    hideNote();
    // 30 April is valid in 平成1 but one day before 令和 begins. Only the era text changes here, so
    // the check cannot depend on a number being typed.
    model->setText(EditableText::Era, QStringLiteral("令和"));
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1000));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("令和元年5月1日"))) << QToolTip::text().toStdString();
    hideNote();
    EXPECT_TRUE(prompts.told.isEmpty()) << "a note, not a message box";
}

TEST_F(DatePanel, RightClickOffersTheCalendarAndTheNumerals)
{
    // The place is a function and not a point, so it is worked out in its own round, after the
    // lock has been set.
    const struct {
        const char* what;
        bool locked;
        std::function<QPoint()> at;
        bool menu;
    } cases[] = {
        {"era", true, [this] { return canvas->dateRect().topLeft() + QPoint(3, 3); }, true},
        {"day", true, [this] { return atField(DateField::Day); }, true},
        {"month", true, [this] { return atField(DateField::Month); }, true},
        {"year", false, [this] { return atField(DateField::Year); }, true},
        // Unlocked, a right press on the rest of the date opens its font instead.
        {"era", false, [this] { return canvas->dateRect().topLeft() + QPoint(3, 3); }, false},
    };
    for (const auto& c : cases) {
        // The lock is switched only when it differs from what the case wants, so the cases can
        // stand in any order.
        if (editor->isLocked() != c.locked)
            editor->toggleEditLock();
        SCOPED_TRACE(std::string(c.what) + (c.locked ? " locked" : " unlocked"));
        // The list of font prompts grows over the rounds, so only an increase from here on counts
        // for this one.
        const int fontsAsked = int(prompts.fontStarts.size());
        QTest::mousePress(canvas.get(), Qt::RightButton, {}, c.at());
        QTest::mouseRelease(canvas.get(), Qt::RightButton, {}, c.at());
        QMenu* menu = nullptr;
        // A closed menu may still be a child of the canvas. Only a visible one counts as opened by
        // this click.
        for (QMenu* m : canvas->findChildren<QMenu*>(QStringLiteral("dateMenu")))
            if (m->isVisible())
                menu = m;
        EXPECT_EQ(menu != nullptr, c.menu);
        // Exactly one of the two may happen: with a menu no font is asked for, and without one the
        // font must be.
        EXPECT_EQ(int(prompts.fontStarts.size()) > fontsAsked, !c.menu) << "the font, where no menu";
        if (menu) {
            EXPECT_NE(menu->findChild<QAction*>(QStringLiteral("chooseDateAction")), nullptr);
            // An open popup takes the mouse, so the next round's click would go to it instead of
            // the canvas.
            menu->close();
        }
    }
}

// The keys and the wheel step a number as its spin box did: by one, by ten
// with PageUp/PageDown or Ctrl on the wheel, never past its limits, the
// day never past its month; ←/→ go to the number beside it.
TEST_F(DatePanel, TheNumbersStepWithinTheirLimits)
{
    // Qt counts 120 units for one notch of a wheel, and a positive y means turning it up. The
    // event goes straight to the canvas, with the position given both in the canvas and on the
    // screen.
    const auto wheelOver = [this](DateField field, Qt::KeyboardModifiers modifiers, int notches) {
        const QPoint at = atField(field);
        QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas.get(), &wheel);
    };
    // The click selects the number the keys then act on. Right moves the selection, so later keys
    // in the list may act on another number.
    const auto keysOn = [this](DateField field, std::initializer_list<Qt::Key> keys) {
        QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, atField(field));
        for (Qt::Key key : keys)
            QTest::keyClick(canvas.get(), key);
    };
    // Numbers stop at their limits and do not wrap: December up stays December. A limit also cuts
    // a step of ten short: day 25 + 10 ends at 28 in February, and year 8 - 10 ends at 1. A month
    // step takes the day along, so 31 January becomes 28 February.
    const struct {
        const char* what;
        EraDate start;
        std::function<void()> step;
        EraDate expected;
    } cases[] = {
        {"December up",
         {QStringLiteral("令和"), 8, 12, 18},
         [&] { keysOn(DateField::Month, {Qt::Key_Up}); },
         {QStringLiteral("令和"), 8, 12, 18}},
        {"January down",
         {QStringLiteral("令和"), 8, 1, 18},
         [&] { keysOn(DateField::Month, {Qt::Key_Down}); },
         {QStringLiteral("令和"), 8, 1, 18}},
        {"a month up ends the day",
         {QStringLiteral("令和"), 8, 1, 31},
         [&] { keysOn(DateField::Month, {Qt::Key_Up}); },
         {QStringLiteral("令和"), 8, 2, 28}},
        {"the day ten up, at the month's end",
         {QStringLiteral("令和"), 8, 2, 25},
         [&] { keysOn(DateField::Day, {Qt::Key_PageUp}); },
         {QStringLiteral("令和"), 8, 2, 28}},
        {"the year 9999 up",
         {QStringLiteral("西暦"), 9999, 5, 1},
         [&] { keysOn(DateField::Year, {Qt::Key_Up}); },
         {QStringLiteral("西暦"), 9999, 5, 1}},
        {"the year 1 ten down",
         {QStringLiteral("令和"), 1, 5, 1},
         [&] { keysOn(DateField::Year, {Qt::Key_PageDown}); },
         {QStringLiteral("令和"), 1, 5, 1}},
        {"right from the year to the month",
         {QStringLiteral("令和"), 8, 5, 1},
         [&] {
             // Right goes to the month and Up makes it 6. The next Right reaches the day, the one
             // after that has nowhere further to go, and Up makes the day 2. Had the selection
             // gone round to the year, the year would be 9.
             keysOn(DateField::Year, {Qt::Key_Right, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up});
         },
         {QStringLiteral("令和"), 8, 6, 2}},
        {"the wheel over the day",
         {QStringLiteral("令和"), 8, 5, 1},
         [&] { wheelOver(DateField::Day, {}, 2); },
         {QStringLiteral("令和"), 8, 5, 3}},
        {"the wheel with Ctrl over the year",
         {QStringLiteral("令和"), 8, 5, 1},
         [&] { wheelOver(DateField::Year, Qt::ControlModifier, -1); },
         {QStringLiteral("令和"), 1, 5, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model->setDate(c.start);
        QTest::keyClick(canvas.get(), Qt::Key_Escape);
        c.step();
        // Checked before the closing Escape, so it is the step itself that is seen and not what
        // leaving the number might do.
        EXPECT_EQ(shown(), c.expected);
        QTest::keyClick(canvas.get(), Qt::Key_Escape);
    }
    // A tool tip outlives the canvas that caused it, so none is left for the next test.
    hideNote();
}

TEST(DateChooserDialog, ShowsTheChosenDayInItsEraAndHasToday)
{
    // The dialog is not run, so no event loop of its own blocks the test, and its widgets are read
    // and clicked directly.
    DateChooserDialog dialog(QDate(2019, 4, 30));
    QLabel& eraDate = Child<QLabel>(dialog, "eraDateLabel");
    EXPECT_EQ(dialog.selectedDate(), QDate(2019, 4, 30));
    EXPECT_EQ(eraDate.text(), QStringLiteral("平成31年4月30日"));
    dialog.setSelectedDate(QDate(2019, 5, 1));
    // One day later changes the era, the year and the month at once, and the label writes the
    // first year as 元, unlike the Arabic 1 of a plain number.
    EXPECT_EQ(eraDate.text(), QStringLiteral("令和元年5月1日"));
    // The calendar must also turn its page. Otherwise the selected day could lie in a month that
    // is not in view.
    EXPECT_EQ(dialog.calendar()->monthShown(), 5);

    QTest::mouseClick(dialog.todayButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.selectedDate(), QDate::currentDate());
    EXPECT_EQ(dialog.calendar()->monthShown(), QDate::currentDate().month());

    // No valid start: today.
    DateChooserDialog fresh{QDate()};
    // QDate() is an invalid date. The braces in the declaration matter too: with round brackets
    // C++ would read it as declaring a function.
    EXPECT_EQ(fresh.selectedDate(), QDate::currentDate());
}

} // namespace
