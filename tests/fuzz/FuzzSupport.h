#pragma once
// What the fuzz targets share: the application object that fonts, pictures
// and page drawing need, a private folder for the files the readers read
// and the saves write, and a way to stop loudly on a broken promise.
// Each target defines LLVMFuzzerTestOneInput (and LLVMFuzzerInitialize);
// libFuzzer drives it in the fuzzing build, CorpusDriver.cpp over the
// stored corpus in the ordinary build.
#include "layout/Fonts.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tsubasa;

namespace fuzz {

inline void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Made once per process, as the program makes it: offscreen, with the
// program's font substitutions.
inline void StartApplication()
{
    static int argc = 1;
    static char name[] = "tsubasa-fuzz";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    static QGuiApplication application(argc, argv);
    InstallFontSubstitutions();
}

inline const QTemporaryDir& Folder()
{
    static const QTemporaryDir folder;
    return folder;
}

inline QString FilePath(const QString& name)
{
    return Folder().filePath(name);
}

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline void WriteInput(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(Bytes(data, size)) != qsizetype(size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

// A promise of the code under test that the input broke.
[[noreturn]] inline void Broken(const char* promise)
{
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

inline void Expect(bool kept, const char* promise)
{
    if (!kept)
        Broken(promise);
}

} // namespace fuzz
