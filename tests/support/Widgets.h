#pragma once
// A window's widgets as the window tests reach them: by their object names,
// so that a test does not care which class of the window holds the widget.
#include "data/IniData.h"
#include "layout/CertificateLayout.h"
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
inline QLabel& CertificateLabel(const QObject& window, CertificateText text)
{
    static const EnumArray<CertificateText, const char*, 5> names{
        {"gradeClassLabel", "nameLabel", "bodyLabel", "schoolLabel", "principalLabel"}};
    return Child<QLabel>(window, names[text]);
}
inline QLabel& DateLabel(const QObject& window, DatePart part)
{
    static const EnumArray<DatePart, const char*, 4> names{{"eraLabel", "yearLabel", "monthLabel", "dayLabel"}};
    return Child<QLabel>(window, names[part]);
}
inline QWidget& DatePanel(const QObject& window)
{
    return Child<QWidget>(window, "datePanel");
}
inline QSpinBox& YearSpin(const QObject& window)
{
    return Child<QSpinBox>(window, "yearSpin");
}
inline QSpinBox& MonthSpin(const QObject& window)
{
    return Child<QSpinBox>(window, "monthSpin");
}
inline QSpinBox& DaySpin(const QObject& window)
{
    return Child<QSpinBox>(window, "daySpin");
}
inline QComboBox& TermBox(const QObject& window)
{
    return Child<QComboBox>(window, "termBox");
}
inline QLabel& SealImage(const QObject& window)
{
    return Child<QLabel>(window, "sealImage");
}
inline QLabel& BackgroundImage(const QObject& window)
{
    return Child<QLabel>(window, "backgroundImage");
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
