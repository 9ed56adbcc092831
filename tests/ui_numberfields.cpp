// Number fields with the input method on: full-width digits, signs and
// period, typed, pasted or committed, count as their ASCII forms, and no
// composition leaves a box blank. Every spin box of the program does so.
#include "data/AppointeeTable.h"
#include "data/CertificateDate.h"
#include "data/IniData.h"
#include "data/PrinterOffsets.h"
#include "designer/DesignerWindow.h"
#include "designer/VerticalItemEditors.h"
#include "dialogs/ClassSettingsDialog.h"
#include "dialogs/NameSettingsDialog.h"
#include "print/PrinterSession.h"
#include "support/ScriptedPrompts.h"
#include "widgets/DateChooserDialog.h"
#include "widgets/ItemFontDialog.h"
#include "widgets/NumberField.h"
#include "print/PrinterSetupDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace tsubasa;

// Readable QString values in failure messages.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Decodes a UTF-8 literal, which lets the case tables hold plain char pointers and print them in
// failure messages as they are.
QString wide(const char* text)
{
    return QString::fromUtf8(text);
}

// Checks the conversion alone, without a box. Characters outside the known forms pass through
// unchanged: in "１２ mm" the digits change while the space and unit stay.
TEST(AsciiNumberText, FullWidthDigitsSignsAndPeriodBecomeAscii)
{
    const struct {
        const char* text;
        const char* ascii;
    } cases[] = {
        {"０１２３４５６７８９", "0123456789"},
        {"－１．５", "-1.5"},
        {"＋３", "+3"},
        {"−２", "-2"},        // the minus sign of JIS text
        {"ー１。５", "-1.5"}, // the minus and period keys in hiragana
        {"12", "12"},
        {"三", "三"}, // numerals of another kind are left to the box
        {"１２ mm", "12 mm"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AsciiNumberText(wide(c.text)), wide(c.ascii)) << c.text;
}

// How the text reaches the box.
enum class Input {
    Composed, // composed, then committed by the input method (Return)
    Typed,    // key by key, as an input method in direct full-width mode sends them
    Pasted,
};

// Puts text into box as a teacher does: the number selected (as the
// keyboard's arrival selects it), then the text.
void enter(QAbstractSpinBox& box, Input input, const QString& text)
{
    box.setFocus(Qt::TabFocusReason);
    // With the old number selected the input replaces it. Without this, "３" entered over 5 would
    // join the 5 instead of giving 3.
    box.selectAll();
    switch (input) {
    case Input::Composed: {
        // An input method sends two events: first the preedit text, which is not yet part of the
        // box's text, then the commit. The second event carries an empty preedit, which ends the
        // composition.
        QInputMethodEvent composing(text, {});
        QApplication::sendEvent(&box, &composing);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(&box, &commit);
        break;
    }
    case Input::Typed:
        // Key_unknown leaves the event's text as the only sign of which character was meant, so
        // the box has to go by the text and not by the key code. Each character gets its own press
        // and release.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        break;
    case Input::Pasted:
        // Pasting goes through the application's clipboard, so whatever it held before is
        // replaced.
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(&box, QKeySequence::Paste);
        break;
    }
}

QString boxText(const QAbstractSpinBox& box)
{
    // Reads the inner line edit, since QAbstractSpinBox keeps its own accessor protected. The text
    // includes the suffix, as in "-1.5 mm", but not a composition still under way.
    return box.findChild<QLineEdit*>()->text();
}

TEST(NumberField, TakesFullWidthInputAsAsciiAndIsNeverLeftBlank)
{
    QWidget window;
    auto* count = new QSpinBox(&window); // a class count
    count->setRange(1, 20);
    auto* offset = new QDoubleSpinBox(&window); // a printer correction
    offset->setRange(-10, 10);
    offset->setDecimals(1);
    offset->setSuffix(QStringLiteral(" mm"));
    // The C locale writes the decimal point as a period, so the expected texts hold whatever the
    // locale of the machine.
    offset->setLocale(QLocale::c());
    for (QAbstractSpinBox* box : std::initializer_list<QAbstractSpinBox*>{count, offset})
        AcceptWideDigits(box);
    window.show();
    window.activateWindow();
    // A widget receives the focus only in an active window, and enter() begins by setting it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const struct {
        const char* what;
        QAbstractSpinBox* box;
        Input input;
        const char* text;
        // Both boxes are set to 5 before each case, so an expected 5 means the input was refused:
        // "９９" is beyond the 20 of the class count, and "あ" is no number at all.
        double value; // what the box holds afterwards, from 5
        const char* shown;
    } cases[] = {
        {"a composed digit", count, Input::Composed, "３", 3, "3"},
        {"two composed digits", count, Input::Composed, "１２", 12, "12"},
        {"ASCII composed", count, Input::Composed, "7", 7, "7"},
        {"a composition refused", count, Input::Composed, "あ", 5, "5"},
        {"a composition beyond the range", count, Input::Composed, "９９", 5, "5"},
        {"typed full-width", count, Input::Typed, "１５", 15, "15"},
        {"pasted full-width", count, Input::Pasted, "１１", 11, "11"},
        {"a composed negative correction", offset, Input::Composed, "－１．５", -1.5, "-1.5 mm"},
        {"the minus and period of hiragana", offset, Input::Composed, "ー２。５", -2.5, "-2.5 mm"},
        {"typed correction", offset, Input::Typed, "３．２", 3.2, "3.2 mm"},
        {"pasted correction", offset, Input::Pasted, "－０．５", -0.5, "-0.5 mm"},
        {"a correction refused", offset, Input::Composed, "みり", 5, "5.0 mm"},
    };
    for (const auto& c : cases) {
        // setValue belongs to the two concrete classes and not to QAbstractSpinBox, hence the
        // cast. 5 lies within both ranges, so neither box clamps it.
        if (auto* spin = qobject_cast<QSpinBox*>(c.box))
            spin->setValue(5);
        else
            static_cast<QDoubleSpinBox*>(c.box)->setValue(5);
        enter(*c.box, c.input, wide(c.text));
        // Return makes the box finish its editing, so that refused text gives way to the last
        // value and the suffix is back in place before the text is compared.
        QTest::keyClick(c.box, Qt::Key_Return);
        const double value = qobject_cast<QSpinBox*>(c.box) ? qobject_cast<QSpinBox*>(c.box)->value()
                                                            : static_cast<QDoubleSpinBox*>(c.box)->value();
        EXPECT_DOUBLE_EQ(value, c.value) << c.what;
        // The text is compared besides the value because a box can keep the right value while it
        // shows nothing.
        EXPECT_EQ(boxText(*c.box), wide(c.shown)) << c.what;
    }
}

// Covers a composition that ends without a commit. The selected number vanishes from the text as
// soon as composing starts, so it has to be put back when nothing is committed.
TEST(NumberField, ACompositionGivenUpLeavesTheNumber)
{
    QSpinBox count;
    count.setRange(1, 20);
    count.setValue(4);
    AcceptWideDigits(&count);
    count.selectAll();
    QInputMethodEvent composing(QStringLiteral("３"), {});
    QApplication::sendEvent(&count, &composing);
    EXPECT_TRUE(boxText(count).isEmpty()) << "the composition stands in for the selected number";
    // An event with neither preedit nor commit text is all the box gets when the composition is
    // dropped, so the 4 must return on this event alone, with no Return key or loss of focus to
    // help.
    QInputMethodEvent givenUp; // Escape in the input method
    QApplication::sendEvent(&count, &givenUp);
    EXPECT_EQ(boxText(count), QStringLiteral("4"));
    EXPECT_EQ(count.value(), 4);
}

// ------------------------------------------------- every number field

// A window of the program and how to open it.
struct ProgramWindow {
    const char* name;
    // A function and not a ready window, so that each window is built in the test's loop and
    // destroyed before the next one is opened.
    std::function<std::unique_ptr<QWidget>()> open;
};

// Holds the objects that the windows are built on. As members they outlive the windows, which the
// test body creates and destroys.
class EveryNumberField : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // Has to be set before a window is built, which is why it is done here and not in the test
        // body. TearDown unsets it before the temporary directory is removed with the fixture.
        qputenv("TSUBASA_HOME", home.path().toUtf8());
    }
    void TearDown() override { qunsetenv("TSUBASA_HOME"); }

    QTemporaryDir home;
    test_support::ScriptedPrompts prompts;
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    PrinterSession printers;
    PrinterOffsetTable offsets;
    QPrinter printer{QPrinter::HighResolution};
};

// A value of box's range, away from its ends, at its decimals.
double valueInside(const QAbstractSpinBox& box)
{
    // Integer division keeps the result whole: for 1 to 20 it is 1 + 19 / 3 = 7. A third of the
    // way up is neither end, so a box that clamped the input to a limit would be noticed.
    if (const auto* spin = qobject_cast<const QSpinBox*>(&box))
        return spin->minimum() + (spin->maximum() - spin->minimum()) / 3;
    const auto& doubleBox = static_cast<const QDoubleSpinBox&>(box);
    const double scale = std::pow(10, doubleBox.decimals());
    // Rounded to the decimals the box can hold, or the typed text could not give back the same
    // value. For -10 to 10 with one decimal, -3.33 times 10 rounds to -33, and the result is -3.3.
    return std::round((doubleBox.minimum() + (doubleBox.maximum() - doubleBox.minimum()) / 3) * scale) / scale;
}

// Goes the opposite way to AsciiNumberText for digits, minus and period: "-3.3" becomes "－３．３".
// Other characters stay as they are.
QString fullWidth(const QString& ascii)
{
    QString text = ascii;
    for (QChar& c : text) {
        // The full-width digits follow one another from U+FF10, so 3 becomes U+FF13.
        if (c.isDigit())
            c = QChar(0xFF10 + c.digitValue());
        else if (c == QLatin1Char('-'))
            c = QChar(0xFF0D);
        else if (c == QLatin1Char('.'))
            c = QChar(0xFF0E);
    }
    return text;
}

// A window added to the program with a number field in it needs an entry in this table to be
// covered; the boxes inside each window are found without being named.
TEST_F(EveryNumberField, TakesANumberComposedInFullWidth)
{
    const ProgramWindow windows[] = {
        {"designer window", [&] { return std::make_unique<DesignerWindow>(ini, table, layout, printers, prompts); }},
        {"組設定", [&] { return std::make_unique<ClassSettingsDialog>(ini, table, QPoint(), 0, prompts); }},
        {"名称設定",
         [&] {
             return std::make_unique<NameSettingsDialog>(NameSettingsContext{ini, {}, QPoint(), 0}, prompts);
         }},
        {"font dialog", [&] { return std::make_unique<ItemFontDialog>(LayoutFont{}, nullptr); }},
        {"位置の調整",
         [&] {
             return std::make_unique<PrinterSetupDialog>(printer, QStringList{QStringLiteral("Office")}, offsets,
                                                         prompts);
         }},
        {"vertical date",
         [&] {
             return std::make_unique<DateEditPopup>(EraDate{QStringLiteral("令和"), 8, 4, 7});
         }},
        {"日付を選ぶ", [&] { return std::make_unique<DateChooserDialog>(QDate(2026, 4, 7)); }},
    };
    for (const ProgramWindow& window : windows) {
        const std::unique_ptr<QWidget> shown = window.open();
        // The search goes through all levels of children. The code below takes each box for either
        // a QSpinBox or a QDoubleSpinBox, so a spin box of another class would need a branch of
        // its own here and in valueInside.
        const QList<QAbstractSpinBox*> boxes = shown->findChildren<QAbstractSpinBox*>();
        // Without this a window in which no box is found would pass, as the loop below would have
        // nothing to check.
        EXPECT_FALSE(boxes.isEmpty()) << window.name;
        for (QAbstractSpinBox* box : boxes) {
            const double value = valueInside(*box);
            const auto* doubleBox = qobject_cast<QDoubleSpinBox*>(box);
            // The 'f' format writes exactly the decimals of the box and no exponent, so that
            // fullWidth meets only digits, a minus and a period.
            const QString ascii = doubleBox ? QString::number(value, 'f', doubleBox->decimals())
                                            : QString::number(int(value));
            // No Return follows here, unlike in the cases above: the value has to be taken over at
            // the commit itself.
            enter(*box, Input::Composed, fullWidth(ascii));
            const double taken = doubleBox ? doubleBox->value() : qobject_cast<QSpinBox*>(box)->value();
            EXPECT_DOUBLE_EQ(taken, value) << window.name << ": " << box->objectName().toStdString() << " given "
                                           << fullWidth(ascii).toStdString();
            EXPECT_FALSE(boxText(*box).isEmpty()) << window.name << ": " << box->objectName().toStdString();
        }
    }
}

} // namespace
