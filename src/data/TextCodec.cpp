#include "data/TextCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const char kUtf8Bom[] = "\xEF\xBB\xBF";
const char kCodePage[] = "CP932";

bool StartsWithUtf8Bom(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArray::fromRawData(kUtf8Bom, 3));
}

QString DecodeCp932(const QByteArray& bytes)
{
    // A decoder keeps state between calls, so every file gets its own.
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
}

} // namespace

QString DecodeFileText(const QByteArray& bytes)
{
    if (StartsWithUtf8Bom(bytes))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return DecodeCp932(bytes);
}

QByteArray EncodeCp932(const QString& text, bool* fits)
{
    QStringEncoder encoder(kCodePage);
    QByteArray bytes = encoder.encode(text);
    if (fits) {
        // The encoder marks a character it cannot hold only through
        // hasError() (it writes FC FC for it); the read-back also catches a
        // character that would come back as a different one.
        *fits = !encoder.hasError() && DecodeCp932(bytes) == text;
    }
    return bytes;
}

QByteArray EncodeFileText(const QString& text)
{
    bool fits = false;
    QByteArray bytes = EncodeCp932(text, &fits);
    if (fits)
        return bytes;
    return QByteArray(kUtf8Bom, 3) + text.toUtf8();
}

QStringList SplitFileLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        qsizetype lineEnd = end;
        if (lineEnd > start && text.at(lineEnd - 1) == QLatin1Char('\r') && end < text.size())
            --lineEnd;
        lines.append(text.mid(start, lineEnd - start));
        start = end + 1;
    }
    return lines;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in write()'s
    // count: a buffered flush inside commit() does not report it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.error() != QFileDevice::NoError ? file.errorString()
                                                          : QStringLiteral("the file could not be written whole");
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool ReadWholeFile(const QString& path, QByteArray* bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
