#include "data/TextCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const char kUtf8Bom[] = "\xEF\xBB\xBF";
const char kCodePage[] = "CP932";

// Characters that Linux input methods and Unicode text produce where
// Windows has a look-alike of its own. Windows' conversion writes them as
// the look-alike's bytes (and reads those bytes back as the look-alike), so
// a file with them stays a CP932 file the Windows program can read.
struct LookAlike {
    char16_t unicode;
    char16_t windows;
};
constexpr LookAlike kWindowsLookAlikes[] = {
    {0x301C, 0xFF5E}, // wave dash -> full-width tilde, 81 60
    {0x2016, 0x2225}, // double vertical line -> parallel to, 81 61
    {0x2212, 0xFF0D}, // minus sign -> full-width hyphen-minus, 81 7C
    {0x00A2, 0xFFE0}, // cent sign -> full-width cent sign, 81 91
    {0x00A3, 0xFFE1}, // pound sign -> full-width pound sign, 81 92
    {0x00AC, 0xFFE2}, // not sign -> full-width not sign, 81 CA
    {0x2014, 0x2015}, // em dash -> horizontal bar, 81 5C
};

QString WithWindowsLookAlikes(const QString& text)
{
    QString windowsText = text;
    for (const LookAlike& pair : kWindowsLookAlikes)
        windowsText.replace(QChar(pair.unicode), QChar(pair.windows));
    return windowsText;
}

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
    const QString windowsText = WithWindowsLookAlikes(text);
    QStringEncoder encoder(kCodePage);
    QByteArray bytes = encoder.encode(windowsText);
    if (fits) {
        // The encoder marks a character it cannot hold only through
        // hasError() (it writes FC FC for it); the read-back also catches a
        // character that would come back as a different one.
        *fits = !encoder.hasError() && DecodeCp932(bytes) == windowsText;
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
    // A shared folder may let the user change its files but not add new
    // ones, such as the temporary file; then the file is written in place.
    file.setDirectWriteFallback(true);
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
