#pragma once
// A test program can run as the child process of one of its own tests (a
// program that is killed half way, say): started with TSUBASA_TEST_CHILD
// set to a mode's name, it runs that mode instead of its tests and exits
// with the mode's return value.
#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace test_support {

inline constexpr char kChildModeVariable[] = "TSUBASA_TEST_CHILD";

using ChildMode = std::function<int()>;

inline std::map<std::string, ChildMode>& ChildModes()
{
    static std::map<std::string, ChildMode> modes;
    return modes;
}

// Registers a mode at start-up: `const ChildModeEntry name("name", [] { ... });`
struct ChildModeEntry {
    ChildModeEntry(const char* name, ChildMode mode) { ChildModes()[name] = std::move(mode); }
};

// Starts this test program again in mode, with env (which should carry
// QT_QPA_PLATFORM and whatever the mode reads).
inline void StartChild(QProcess& process, const char* mode, QProcessEnvironment env)
{
    env.insert(QString::fromLatin1(kChildModeVariable), QString::fromLatin1(mode));
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationFilePath(), {});
}

// For main(): the mode's return value when this run is a child, nothing
// otherwise. An unknown mode fails.
inline std::optional<int> RunChildMode()
{
    const QByteArray name = qgetenv(kChildModeVariable);
    if (name.isEmpty())
        return std::nullopt;
    const auto mode = ChildModes().find(name.toStdString());
    if (mode == ChildModes().end())
        return 2;
    return mode->second();
}

} // namespace test_support
