#pragma once
// Files as the tests see them: the fixtures in tests/data, and reading and
// writing bytes without going through the program's own readers.
#include "data/TextCodec.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <optional>

using namespace tsubasa;

namespace test_support {

// The lines of a small data file: the term and date, grade 1 with names in
// class 1 only, and the council with one name and one grade-and-class line.
inline const QStringList kSmallSchoolFile{QStringLiteral("３学期,21,4,10"),
                                          QStringLiteral("1,2"),
                                          QStringLiteral("生徒Ａ,生徒Ｂ,生徒Ｃ,"),
                                          QStringLiteral("1,2"),
                                          QStringLiteral(",,,"),
                                          QStringLiteral("1,2"),
                                          QStringLiteral(",,,"),
                                          QStringLiteral("1,2"),
                                          QStringLiteral("生徒Ｄ,,第３学年１組,")};

// A file of tests/data by name.
inline QString Fixture(const char* name)
{
    return QStringLiteral(TSUBASA_TEST_DATA "/") + QString::fromUtf8(name);
}

// The bytes of path; "<missing>" when it cannot be read, so that a missing
// file never equals an empty one.
inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The lines of a file of the program (CP932 or UTF-8, CR LF or LF).
inline QStringList FileLines(const QString& path)
{
    return SplitFileLines(DecodeFileText(FileBytes(path)));
}

// Writes bytes to path as they are; false when they were not written whole.
inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What program printed on standard output: none when the program is not
// installed (the test then skips), empty when it failed.
inline std::optional<QByteArray> RunTool(const QString& program, const QStringList& args)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// Writes lines in CP932, each ended by CR LF, as the Windows program writes them.
inline bool WriteCp932Lines(const QString& path, const QStringList& lines)
{
    return WriteBytes(path, EncodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

} // namespace test_support
