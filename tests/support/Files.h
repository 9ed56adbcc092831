#pragma once
// Files as the tests see them: the fixtures in tests/data, and reading and
// writing bytes without going through the program's own readers.
#include "data/TextCodec.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

using namespace tsubasa;

namespace test_support {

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

// Writes bytes to path as they are; false when they were not written whole.
inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes lines in CP932, each ended by CR LF, as the Windows program writes them.
inline bool WriteCp932Lines(const QString& path, const QStringList& lines)
{
    return WriteBytes(path, EncodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

} // namespace test_support
