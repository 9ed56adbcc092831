#include "data/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace tsubasa {

namespace {

const char kUtf8Bom[] = "\xEF\xBB\xBF";
const char kCodePage[] = "CP932";
constexpr char16_t kReplacementCharacter = 0xFFFD;

// Characters that Linux input methods and Unicode text produce where
// Windows has a look-alike of its own. Windows' conversion writes them as
// the look-alike's bytes (and reads those bytes back as the look-alike), so
// a file with them stays a CP932 file the Windows program can read.
// Returns 0 for every other character.
char16_t WindowsLookAlike(char16_t character)
{
    switch (character) {
    case 0x301C:
        return 0xFF5E; // wave dash -> full-width tilde, 81 60
    case 0x2016:
        return 0x2225; // double vertical line -> parallel to, 81 61
    case 0x2212:
        return 0xFF0D; // minus sign -> full-width hyphen-minus, 81 7C
    case 0x00A2:
        return 0xFFE0; // cent sign -> full-width cent sign, 81 91
    case 0x00A3:
        return 0xFFE1; // pound sign -> full-width pound sign, 81 92
    case 0x00AC:
        return 0xFFE2; // not sign -> full-width not sign, 81 CA
    case 0x2014:
        return 0x2015; // em dash -> horizontal bar, 81 5C
    default:
        return 0;
    }
}

QString WithWindowsLookAlikes(const QString& text)
{
    QString windowsText = text; // copied only when a character changes
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const char16_t lookAlike = WindowsLookAlike(text.at(i).unicode()))
            windowsText[i] = QChar(lookAlike);
    }
    return windowsText;
}

bool StartsWithUtf8Bom(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArray::fromRawData(kUtf8Bom, 3));
}

bool IsCp932LeadByte(uchar byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsCp932TrailByte(uchar byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// A decoder keeps state between calls, so every piece gets its own; being
// stateless it also counts a lead byte at the very end as an error instead
// of keeping it for a next call that never comes.
QString DecodeCp932(const QByteArray& bytes, bool* readable)
{
    QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    *readable = !decoder.hasError();
    return text;
}

// The CP932 decoder reads some unreadable bytes as the control character
// U+001A and drops a lead byte at the end; read such text a character at a
// time so that every unreadable piece shows as U+FFFD.
QString DecodeCp932MarkingErrors(const QByteArray& bytes, bool* readable)
{
    QString text = DecodeCp932(bytes, readable);
    if (*readable)
        return text;
    text.clear();
    qsizetype at = 0;
    while (at < bytes.size()) {
        const bool pair = IsCp932LeadByte(uchar(bytes.at(at))) && at + 1 < bytes.size()
                          && IsCp932TrailByte(uchar(bytes.at(at + 1)));
        const qsizetype length = pair ? 2 : 1;
        bool characterReadable = false;
        const QString character = DecodeCp932(bytes.mid(at, length), &characterReadable);
        text += characterReadable ? character : QString(QChar(kReplacementCharacter));
        at += length;
    }
    return text;
}

// Qt's UTF-8 decoder already puts U+FFFD for every broken sequence.
QString DecodeUtf8(const QByteArray& bytes, bool* readable)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    *readable = !decoder.hasError();
    return text;
}

using PieceDecoder = QString (*)(const QByteArray& bytes, bool* readable);

DecodedText DecodeNamingTheLine(const QByteArray& bytes, PieceDecoder decode)
{
    DecodedText decoded;
    bool readable = true;
    decoded.text = decode(bytes, &readable);
    if (readable)
        return decoded;

    // Only a file with unreadable bytes is gone through again, line by line.
    // A LF byte is never part of a two-byte character, in CP932 or UTF-8.
    decoded.text.clear();
    qsizetype start = 0;
    for (int line = 1; start < bytes.size(); ++line) {
        const qsizetype lineFeed = bytes.indexOf('\n', start);
        const qsizetype end = lineFeed < 0 ? bytes.size() : lineFeed + 1;
        bool lineReadable = true;
        decoded.text += decode(bytes.mid(start, end - start), &lineReadable);
        if (!lineReadable && decoded.firstUnreadableLine == 0)
            decoded.firstUnreadableLine = line;
        start = end;
    }
    return decoded;
}

} // namespace

DecodedText DecodeFileTextChecked(const QByteArray& bytes)
{
    if (StartsWithUtf8Bom(bytes))
        return DecodeNamingTheLine(bytes.mid(3), DecodeUtf8);
    return DecodeNamingTheLine(bytes, DecodeCp932MarkingErrors);
}

QString DecodeFileText(const QByteArray& bytes)
{
    return DecodeFileTextChecked(bytes).text;
}

QString UnreadableCharactersWarning(const QString& fileKind, const QString& path, int line)
{
    return fileKind + QStringLiteral("( ") + QFileInfo(path).fileName() + QStringLiteral(" )の ")
           + QString::number(line) + QStringLiteral(" 行目に読めない文字があります。\n読めない文字は「")
           + QChar(kReplacementCharacter)
           + QStringLiteral("」に置き換えて読み込みました。このまま保存すると、"
                            "Windows 版では読めない形式（UTF-8）で保存されることがあります。");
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
        bool readable = false;
        *fits = !encoder.hasError() && DecodeCp932(bytes, &readable) == windowsText && readable;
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

QString FirstCharacterOutsideCp932(const QString& text)
{
    bool fits = false;
    EncodeCp932(text, &fits);
    if (fits)
        return {};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        EncodeCp932(character, &fits);
        if (!fits)
            return character;
        i += length - 1;
    }
    return {};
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

FileResult WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    auto failed = [&path](const QString& reason) { return FileResult::Failed(FileResult::WriteFailed, path, reason); };
    QSaveFile file(path);
    // A shared folder may let the user change its files but not add new
    // ones, such as the temporary file; then the file is written in place.
    file.setDirectWriteFallback(true);
    // Unbuffered, so that a short write (a full disk) shows in write()'s
    // count: a buffered flush inside commit() does not report it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.error() != QFileDevice::NoError
                                   ? file.errorString()
                                   : QStringLiteral("the file could not be written whole");
        file.cancelWriting();
        return failed(reason);
    }
    if (!file.commit())
        return failed(file.errorString());
    return FileResult::Done(path);
}

FileResult ReadWholeFile(const QString& path, QByteArray* bytes)
{
    bytes->clear();
    auto failed = [&path](FileResult::Status status, const QString& reason) {
        return FileResult::Failed(status, path, reason);
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.exists() ? FileResult::CannotOpen : FileResult::Missing, file.errorString());
    if (file.size() > kMaxReadFileSize)
        return failed(FileResult::TooLarge, FileTooLargeReason());
    // Read in pieces and stop one piece past the limit: a file that grew
    // since, or a device that gives bytes without end, is not read whole.
    QByteArray read;
    read.reserve(qsizetype(file.size()));
    char piece[64 * 1024];
    while (read.size() <= kMaxReadFileSize) {
        const qint64 got = file.read(piece, sizeof piece);
        if (got < 0)
            return failed(FileResult::ReadFailed, file.errorString());
        if (got == 0)
            break;
        read.append(piece, qsizetype(got));
    }
    if (read.size() > kMaxReadFileSize)
        return failed(FileResult::TooLarge, FileTooLargeReason());
    *bytes = read;
    return FileResult::Done(path);
}

QString FileTooLargeReason()
{
    return QStringLiteral("ファイルが大きすぎます（%1 MB を超えています）。").arg(kMaxReadFileSize / (1024 * 1024));
}

} // namespace tsubasa
