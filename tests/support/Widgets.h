#pragma once
// A window's widgets as the window tests reach them: by their object names,
// so that a test does not care which class of the window holds the widget.
#include <QObject>
#include <QString>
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

} // namespace test_support

using test_support::Child;
