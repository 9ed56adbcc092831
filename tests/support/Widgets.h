#pragma once
// A window's widgets as the window tests reach them: by their object names,
// so that a test does not care which class of the window holds the widget.
#include "layout/CertificateLayout.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QSpinBox>
#include <QString>
#include <QToolBar>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace test_support {

// The one child of parent (at any depth) of type T named name. A missing or
// doubled name fails the test that asked, naming what was looked for.
template <class T>
T& Child(const QObject& parent, const QString& name)
{
    const QList<T*> found = parent.findChildren<T*>(name);
    if (found.size() != 1) {
        const std::string what = (found.isEmpty() ? "no child named \"" : "more than one child named \"")
                                 + name.toStdString() + "\" of type " + T::staticMetaObject.className()
                                 + " in " + parent.metaObject()->className() + " \""
                                 + parent.objectName().toStdString() + "\"";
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
inline QWidget& DatePanel(const QObject& window) { return Child<QWidget>(window, "datePanel"); }
inline QSpinBox& YearSpin(const QObject& window) { return Child<QSpinBox>(window, "yearSpin"); }
inline QSpinBox& MonthSpin(const QObject& window) { return Child<QSpinBox>(window, "monthSpin"); }
inline QSpinBox& DaySpin(const QObject& window) { return Child<QSpinBox>(window, "daySpin"); }
inline QComboBox& TermBox(const QObject& window) { return Child<QComboBox>(window, "termBox"); }
inline QLabel& SealImage(const QObject& window) { return Child<QLabel>(window, "sealImage"); }
inline QLabel& BackgroundImage(const QObject& window) { return Child<QLabel>(window, "backgroundImage"); }
inline QFrame& DragFrame(const QObject& window) { return Child<QFrame>(window, "dragFrame"); }
inline QToolBar& ToolBar(const QObject& window) { return Child<QToolBar>(window, "toolBar"); }

} // namespace test_support

using namespace test_support;
