#pragma once
// A window's widgets as the window tests reach them: by their object names,
// so that a test does not care which class of the window holds the widget.
#include "data/IniData.h"
#include "layout/CertificateLayout.h"
#include "designer/CertificateCanvas.h"
#include "render/PrintQueue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVector>
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

using namespace tsubasa;

namespace test_support {

// The one child of parent (at any depth) of type T named name. A missing or
// doubled name fails the test that asked, naming what was looked for.
template <class T>
T& Child(const QObject& parent, const QString& name)
{
    const QList<T*> found = parent.findChildren<T*>(name);
    if (found.size() != 1) {
        const std::string what = (found.isEmpty() ? "no child named \"" : "more than one child named \"")
                                 + name.toStdString() + "\" of type " + T::staticMetaObject.className() + " in "
                                 + parent.metaObject()->className() + " \"" + parent.objectName().toStdString() + "\"";
        ADD_FAILURE() << what;
        throw std::runtime_error(what);
    }
    return *found.first();
}

template <class T>
T& Child(const QObject& parent, const char* name)
{
    return Child<T>(parent, QString::fromLatin1(name));
}

// The designer window's parts.
inline CertificateCanvas& Canvas(const QObject& window)
{
    return Child<CertificateCanvas>(window, "certificateCanvas");
}
// A text of the certificate as the canvas draws it, and where.
inline QString ShownText(const QObject& window, CertificateText text)
{
    return Canvas(window).shownText(text);
}
inline QPoint ShownPos(const QObject& window, CertificateText text)
{
    return Canvas(window).textRect(text).topLeft();
}
inline EraDate ShownDate(const QObject& window)
{
    return Canvas(window).shownDate();
}
inline QString ShownTerm(const QObject& window)
{
    return Canvas(window).termText();
}
// A number of the date as a teacher changes it: a click on it where it is
// drawn, its digits typed, Enter.
inline void TypeDateField(const QObject& window, DateField field, const QString& digits)
{
    CertificateCanvas& canvas = Canvas(window);
    const QRect number = canvas.dateFieldRect(field);
    ASSERT_FALSE(number.isEmpty());
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, number.center());
    ASSERT_EQ(canvas.selectedDateField(), field);
    QTest::keyClicks(&canvas, digits);
    QTest::keyClick(&canvas, Qt::Key_Return);
}
// The term typed over it: a double click on it, the text, Enter.
inline void TypeTerm(const QObject& window, const QString& term)
{
    CertificateCanvas& canvas = Canvas(window);
    QTest::mouseDClick(&canvas, Qt::LeftButton, {}, canvas.termRect().center());
    auto* edit = canvas.findChild<QLineEdit*>(QStringLiteral("inPlaceEditor"));
    ASSERT_NE(edit, nullptr);
    edit->setText(term);
    QTest::keyClick(edit, Qt::Key_Return);
    // An empty text changes nothing: the list's empty term then.
    if (term.isEmpty() && !canvas.termText().isEmpty()) {
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, canvas.termRect().center());
        (void)QTest::qWaitFor([&canvas] { return canvas.findChild<QMenu*>(QStringLiteral("termMenu")) != nullptr; });
        auto* menu = canvas.findChild<QMenu*>(QStringLiteral("termMenu"));
        ASSERT_NE(menu, nullptr);
        Child<QAction>(*menu, "termChoice3").trigger();
        menu->close();
    }
}
inline QFrame& DragFrame(const QObject& window)
{
    return Child<QFrame>(window, "dragFrame");
}
inline QToolBar& ToolBar(const QObject& window)
{
    return Child<QToolBar>(window, "toolBar");
}

// The print selection dialog's class boxes, [grade - 1][class - 1].
inline std::array<QVector<QCheckBox*>, kGrades> ClassBoxes(const QObject& dialog)
{
    std::array<QVector<QCheckBox*>, kGrades> boxes;
    for (int g = 0; g < kGrades; ++g) {
        for (int c = 1;; ++c) {
            auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("grade%1Class%2Box").arg(g + 1).arg(c));
            if (!box)
                break;
            boxes[g].push_back(box);
        }
    }
    return boxes;
}

// Its quick buttons, one for each choice.
inline EnumArray<QuickChoice, QPushButton*, 7> QuickButtons(const QObject& dialog)
{
    static const EnumArray<QuickChoice, const char*, 7> names{
        {"clearAllButton", "committeeOnlyButton", "grade1OnlyButton", "grade2OnlyButton", "grade3OnlyButton",
         "councilOnlyButton", "specialOnlyButton"}};
    EnumArray<QuickChoice, QPushButton*, 7> buttons;
    for (std::size_t i = 0; i < names.size(); ++i)
        buttons.items[i] = &Child<QPushButton>(dialog, names.items[i]);
    return buttons;
}

// The class settings dialog's rows, index 0 for grade 1 (the roster rows:
// 3 for the special-support group).
inline QSpinBox& ClassCountSpin(const QObject& dialog, int index)
{
    return Child<QSpinBox>(dialog, QStringLiteral("grade%1ClassSpin").arg(index + 1));
}
inline QLineEdit& RosterFileEdit(const QObject& dialog, int index)
{
    return Child<QLineEdit>(dialog, QStringLiteral("rosterFileEdit%1").arg(index + 1));
}
inline QToolButton& RosterOpenButton(const QObject& dialog, int index)
{
    return Child<QToolButton>(dialog, QStringLiteral("rosterOpenButton%1").arg(index + 1));
}
inline QToolButton& RosterClearButton(const QObject& dialog, int index)
{
    return Child<QToolButton>(dialog, QStringLiteral("rosterClearButton%1").arg(index + 1));
}

} // namespace test_support

using namespace test_support;
