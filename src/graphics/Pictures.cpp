#include "graphics/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace tsubasa {

namespace {

// Signatures as the first word reads them (little-endian).
constexpr quint32 kJfif = 0xE0FFD8FF;         // FF D8 FF E0
constexpr quint32 kExif = 0xE1FFD8FF;         // FF D8 FF E1
constexpr quint32 kGif = 0x38464947;          // "GIF8"
constexpr quint32 kEmf = 0x00000001;          // 01 00 00 00
constexpr quint32 kPlaceableWmf = 0x9AC6CDD7; // D7 CD C6 9A
constexpr quint32 kIcon = 0x00010000;         // 00 00 01 00
constexpr quint32 kCursor = 0x00020000;       // 00 00 02 00
constexpr quint32 kOneCursor32 = 0x20200001;  // 01 00 20 20: one image, 32 x 32
constexpr quint32 kIconLike1 = 0x00010100;    // 00 01 01 00
constexpr quint32 kIconLike2 = 0x00030000;    // 00 00 03 00
constexpr quint32 kRiff = 0x46464952;         // "RIFF"
constexpr quint32 kSvg = 0x6776733C;          // "<svg"
constexpr quint32 kFlash = 0x00535746;        // "FWS", three bytes
constexpr quint32 kZlib = 0x0000DA78;         // 78 DA, two bytes
constexpr quint32 kPng1 = 0x474E5089;         // 89 "PNG"
constexpr quint32 kPng2 = 0x0A1A0A0D;         // 0D 0A 1A 0A
constexpr quint32 kBitmap = 0x00004D42;       // "BM", two bytes

const char* ReaderFormat(PictureKind kind)
{
    switch (kind) {
    case PictureKind::JpegJfif:
    case PictureKind::JpegExif:
        return "jpeg";
    case PictureKind::Gif:
        return "gif";
    case PictureKind::Bitmap:
        return "bmp";
    case PictureKind::Icon:
        return "ico";
    case PictureKind::Cursor:
        return "cur";
    case PictureKind::Png:
        return "png";
    default:
        return nullptr;
    }
}

// Data of a kind that has a decoder here, which the decoder refused.
QString UnreadableMessage(const QString& name)
{
    return PictureMessage(name, QStringLiteral("読み込めません。"));
}

// Data that nothing here decodes: unknown, too short, a metafile, SVG, ...
QString CannotShowMessage(const QString& name)
{
    return PictureMessage(name, QStringLiteral("表示できません。"));
}

PictureResult Failed(const QString& message)
{
    PictureResult result;
    result.failed = true;
    result.message = message;
    return result;
}

// GIF, icon, cursor and PNG pictures keep their transparent pixels; a Windows
// bitmap or JPEG is always opaque, whatever alpha bits a 32-bit file holds.
QImage Normalised(const QImage& image, bool keepsTransparency)
{
    if (!image.hasAlphaChannel())
        return image;
    return image.convertToFormat(keepsTransparency ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

bool KeepsTransparency(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Gif:
    case PictureKind::Icon:
    case PictureKind::Cursor:
    case PictureKind::Png:
        return true;
    default:
        return false;
    }
}

// A picture whose header declares more pixels than the bound is not
// decoded at all, so no memory is asked for it; one whose header says
// nothing of its size is checked once decoded.
QImage ReadWithinBound(QImageReader& reader)
{
    const QSize declared = reader.size();
    if (declared.isValid() && !IsWithinPictureBound(declared))
        return QImage();
    QImage image = reader.read();
    if (!IsWithinPictureBound(image.size()))
        return QImage();
    return image;
}

bool IsGifName(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
}

// A ".gif" file: the first eight bytes pick the kind, and the reader of that
// kind alone is asked, so neither the extension nor the reader's own guessing
// decides.
PictureResult LoadByContentTable(const QByteArray& data, const QString& name)
{
    const PictureKind kind = DetectPictureKind(data);
    if (!IsLoadedKind(kind))
        return Failed(CannotShowMessage(name));

    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, ReaderFormat(kind));
    reader.setAutoDetectImageFormat(false);
    const QImage image = ReadWithinBound(reader);
    if (image.isNull())
        return Failed(UnreadableMessage(name));
    PictureResult result;
    result.image = Normalised(image, KeepsTransparency(kind));
    return result;
}

// Vector drawings have no pixels of their own and nothing here draws them,
// even when a reader for them is installed.
bool IsVectorFormat(const QByteArray& format)
{
    return format == "svg" || format == "svgz";
}

// Any other file: Qt's readers look at the content (a buffer carries no file
// name, so the extension plays no part) and the first that knows it reads it.
PictureResult LoadByReaders(const QByteArray& data, const QString& name)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (format.isEmpty() || IsVectorFormat(format))
        return Failed(CannotShowMessage(name));
    const QImage image = ReadWithinBound(reader);
    if (image.isNull())
        return Failed(UnreadableMessage(name));
    PictureResult result;
    result.image = Normalised(image, !(format == "bmp" || format == "jpeg" || format == "jpg"));
    return result;
}

} // namespace

PictureKind DetectPictureKind(quint32 firstWord, quint32 secondWord)
{
    switch (firstWord) {
    case kJfif:
        return PictureKind::JpegJfif;
    case kExif:
        return PictureKind::JpegExif;
    case kGif:
        return PictureKind::Gif;
    case kEmf:
        return PictureKind::EnhancedMetafile;
    case kPlaceableWmf:
        return PictureKind::PlaceableMetafile;
    case kIcon:
        return PictureKind::Icon;
    case kCursor:
        return secondWord == kOneCursor32 ? PictureKind::Cursor : PictureKind::IconLike;
    case kIconLike1:
    case kIconLike2:
        return PictureKind::IconLike;
    case kRiff:
    case kSvg:
        return PictureKind::Unsupported;
    case kPng1:
        if (secondWord == kPng2)
            return PictureKind::Png;
        break;
    default:
        break;
    }
    if ((firstWord & 0xFFFFFF) == kFlash || (firstWord & 0xFFFF) == kZlib)
        return PictureKind::Unsupported;
    if ((firstWord & 0xFFFF) == kBitmap)
        return PictureKind::Bitmap;
    return PictureKind::Unknown;
}

PictureKind DetectPictureKind(const QByteArray& data)
{
    if (data.size() < 8)
        return PictureKind::Unknown;
    // Byte by byte: GCC takes the pointer of an empty array for a one-byte
    // array and warns of reading past it, whatever size was checked.
    const auto word = [&data](int at) {
        quint32 value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | uchar(data.at(at + i));
        return value;
    };
    return DetectPictureKind(word(0), word(4));
}

bool IsLoadedKind(PictureKind kind)
{
    // Metafiles were drawn by Windows itself; no decoder here reads them,
    // so they count as not loaded.
    return ReaderFormat(kind) != nullptr;
}

bool IsWithinPictureBound(QSize size)
{
    return size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide
           && qint64(size.width()) * size.height() <= kMaxPicturePixels;
}

QString PictureMessage(const QString& name, const QString& what)
{
    if (name.isEmpty())
        return QStringLiteral("画像ファイルを") + what;
    return QStringLiteral("画像ファイル( ") + name + QStringLiteral(" )を") + what;
}

PictureResult LoadPictureData(const QByteArray& data, const QString& fileName)
{
    return IsGifName(fileName) ? LoadByContentTable(data, fileName) : LoadByReaders(data, fileName);
}

PictureResult LoadPictureFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return PictureResult();
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly))
        return Failed(PictureMessage(name, QStringLiteral("開けません。")));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Failed(UnreadableMessage(name));
    return LoadPictureData(data, name);
}

} // namespace tsubasa
