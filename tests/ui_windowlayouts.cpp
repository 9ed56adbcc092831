// Every dialog and entry window as it shows: each caption whole (a label,
// button or check box at least as large as it asks to be), nothing cut off
// by its panel or the window, and no two controls on top of each other, at
// the class counts that change a window and with a larger font.
//
// TSUBASA_WINDOW_SHOTS=DIR also saves each window checked as DIR/NAME.png
// (NAME@2x.png under QT_SCALE_FACTOR=2), for looking at them.
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "data/TextCodec.h"
#include "dialogs/ClassSettingsDialog.h"
#include "dialogs/NameSettingsDialog.h"
#include "entry/GradeClassPad.h"
#include "entry/NameInputPad.h"
#include "entry/RosterWindow.h"
#include "help/AboutBox.h"
#include "layout/CertificateLayout.h"
#include "print/PrintSelectionDialog.h"
#include "print/PrinterSession.h"
#include "render/PrintQueue.h"
#include "support/Widgets.h"

#include "app/SystemPrompts.h"
#include "widgets/LayOutNow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace tsubasa;

namespace {

const int kClassCounts[] = {1, 9, 10, 15, 20};

bool isControl(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
           || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w)
           || qobject_cast<const QTabBar*>(w);
}

// A caption that must show whole: labels, buttons, check and radio boxes.
bool hasCaption(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w);
}

QString describe(const QWidget* w)
{
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    return QStringLiteral("%1 \"%2\" %3").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text);
}

// The controls a user sees in window: the parts of a control (a spin box's
// edit, a grid's scroll bars) are the control's own business.
QList<QWidget*> visibleControls(QWidget* window)
{
    QList<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || !isControl(w))
            continue;
        bool part = false;
        for (QWidget* up = w->parentWidget(); up && up != window && !part; up = up->parentWidget())
            part = isControl(up);
        if (!part)
            found << w;
    }
    return found;
}

// The part of w that its panels and the window leave visible, in window
// coordinates.
QRect shownPart(const QWidget* w, const QWidget* window)
{
    QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget()) {
        shown &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
        if (up == window)
            break;
    }
    return shown;
}

void expectNothingClippedOrCovered(QWidget* window, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(window->isVisible());
    const QList<QWidget*> controls = visibleControls(window);
    ASSERT_FALSE(controls.isEmpty());
    for (QWidget* w : controls) {
        const std::string name = describe(w).toStdString();
        const QRect whole(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!whole.isEmpty()) { // a tab bar without tabs takes no room
            EXPECT_EQ(shownPart(w, window), whole) << name << " is cut off by its panel or the window";
        }
        if (!hasCaption(w))
            continue;
        const QSize wanted = w->sizeHint();
        auto* label = qobject_cast<QLabel*>(w);
        if (label && label->wordWrap()) {
            // A text that wraps needs its height at the width it has.
            EXPECT_GE(w->height(), label->heightForWidth(w->width())) << name;
            continue;
        }
        EXPECT_GE(w->width(), wanted.width()) << name;
        EXPECT_GE(w->height(), wanted.height()) << name;
    }
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            if (controls[i]->size().isEmpty() || controls[j]->size().isEmpty())
                continue;
            const QRect a(controls[i]->mapTo(window, QPoint(0, 0)), controls[i]->size());
            const QRect b(controls[j]->mapTo(window, QPoint(0, 0)), controls[j]->size());
            EXPECT_FALSE(a.intersects(b))
                << describe(controls[i]).toStdString() << " covers " << describe(controls[j]).toStdString();
        }
    }
}

// Every font in window half as large again, as a larger desktop font or a
// wider substitute face would make it.
void enlargeFonts(QWidget* window)
{
    QList<QWidget*> widgets{window};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() == window) // not the windows it owns
            widgets << w;
    }
    QList<QFont> fonts;
    for (QWidget* w : widgets)
        fonts << w->font();
    for (int i = 0; i < widgets.size(); ++i) {
        QFont font = fonts[i];
        if (font.pixelSize() > 0)
            font.setPixelSize(font.pixelSize() * 3 / 2);
        else
            font.setPointSizeF(font.pointSizeF() * 1.5);
        widgets[i]->setFont(font);
    }
    LayOutNow(window);
    QApplication::processEvents();
}

void saveShot(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("TSUBASA_WINDOW_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    const QString suffix = window->devicePixelRatioF() > 1.5 ? QStringLiteral("@2x") : QString();
    window->grab().save(QDir(dir).filePath(name + suffix + QStringLiteral(".png")));
}

// Shows window, checks it, then checks it again with larger fonts.
void checkWindow(QWidget* window, const QString& name)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
    expectNothingClippedOrCovered(window, name.toStdString());
    saveShot(window, name);
    enlargeFonts(window);
    expectNothingClippedOrCovered(window, (name + QStringLiteral(" with larger fonts")).toStdString());
    saveShot(window, name + QStringLiteral("-large"));
}

class WindowLayouts : public ::testing::Test
{
protected:
    // A roster with one student in each of classes 1 to classes.
    QString writeRoster(int classes)
    {
        QStringList lines;
        for (int c = 1; c <= classes; ++c)
            lines << QStringLiteral("%1,男,生徒　%2").arg(c * 100 + 1).arg(c);
        const QString path = QDir(dir.path()).filePath(QStringLiteral("roster%1.csv").arg(classes));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        return path;
    }

    QTemporaryDir dir;
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    PrinterSession printers;
};

TEST_F(WindowLayouts, ClassSettingsDialog)
{
    ini.ClassCount = {20, 20, 20};
    ini.RosterFile = {dir.filePath(QStringLiteral("１年生の名簿ファイル.csv")), QString(), QString(), QString()};
    ClassSettingsDialog dialog(ini, table, QPoint(100, 100), 30, SystemPrompts());
    checkWindow(&dialog, QStringLiteral("class-settings"));
}

TEST_F(WindowLayouts, NameSettingsDialog)
{
    ini.CommitteePostCount = 15;
    ini.CouncilPostCount = 15;
    ini.BackgroundFile = dir.filePath(QStringLiteral("背景/卒業式の背景画像.png"));
    NameSettingsDialog dialog(NameSettingsContext{ini, {}, QPoint(100, 100), 30}, SystemPrompts());
    checkWindow(&dialog, QStringLiteral("name-settings"));
}

TEST_F(WindowLayouts, PrintSelectionDialogAtEachClassCount)
{
    for (int count : kClassCounts) {
        // The other grades smaller, so the columns differ in length.
        ini.ClassCount = {count, std::max(1, count - 3), std::max(1, count / 2)};
        PrintContext context{ini, table, layout, printers, QPoint(100, 100), 30, QString()};
        PrintSelectionDialog dialog(std::move(context), SystemPrompts());
        checkWindow(&dialog, QStringLiteral("print-selection-%1").arg(count));
        // Every class keeps its box, whatever the count.
        EXPECT_EQ(ClassBoxes(dialog)[0].size(), count);
    }
}

TEST_F(WindowLayouts, GradeClassPadAtEachClassCount)
{
    for (int count : kClassCounts) {
        ini.ClassCount = {count, count, count};
        GradeClassPad pad(ini);
        Child<QButtonGroup>(pad, "gradeButtons").button(0)->click();
        checkWindow(&pad, QStringLiteral("grade-class-pad-%1").arg(count));
        // The longest class name shows whole beside the scroll bar.
        auto& list = Child<QListWidget>(pad, "classList");
        const QListWidgetItem* last = list.item(list.count() - 1);
        EXPECT_GE(list.viewport()->width(), list.fontMetrics().horizontalAdvance(last->text())) << count;
    }
}

TEST_F(WindowLayouts, AboutBox)
{
    AboutBox about(QStringLiteral("https://school.example.jp/"), QStringLiteral("jouhou@school.example.jp"),
                   SystemPrompts());
    checkWindow(&about, QStringLiteral("about"));
}

TEST_F(WindowLayouts, NameInputPadAndRosterAtEachClassCount)
{
    ini.CommitteePostCount = 8;
    for (int count : kClassCounts) {
        ini.ClassCount = {count, count, count};
        ini.RosterFile[0] = writeRoster(count);
        QWidget owner;
        PrintContext context{ini, table, layout, printers, QPoint(100, 100), 30, QString()};
        auto* pad = new NameInputPad(std::move(context), SystemPrompts(), &owner);
        RosterWindow* roster = pad->roster();
        // Many classes scroll in the tabs: the windows keep their widths.
        pad->show();
        EXPECT_EQ(pad->size(), QSize(374, 313)) << count;
        EXPECT_EQ(roster->width(), roster->fittingWidth()) << count;
        EXPECT_LT(roster->width(), 400) << count;
        checkWindow(pad, QStringLiteral("name-input-pad-%1").arg(count));
        checkWindow(roster, QStringLiteral("roster-%1").arg(count));
        EXPECT_EQ(roster->width(), roster->fittingWidth()) << count;
        roster->closeForPad();
        pad->close();
    }
}

TEST_F(WindowLayouts, RosterWindowWithoutARoster)
{
    ini.RosterFile[0].clear();
    QWidget owner;
    PrintContext context{ini, table, layout, printers, QPoint(100, 100), 30, QString()};
    auto* pad = new NameInputPad(std::move(context), SystemPrompts(), &owner);
    checkWindow(pad->roster(), QStringLiteral("roster-none"));
    pad->roster()->closeForPad();
    pad->close();
}

} // namespace
