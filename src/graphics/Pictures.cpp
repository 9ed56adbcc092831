#include "graphics/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace {

// Signatures as the first word reads them (little-endian).
constexpr quint32 kJfif = 0xE0FFD8FF;          // FF D8 FF E0
constexpr quint32 kExif = 0xE1FFD8FF;          // FF D8 FF E1
constexpr quint32 kGif = 0x38464947;           // "GIF8"
constexpr quint32 kEmf = 0x00000001;           // 01 00 00 00
constexpr quint32 kPlaceableWmf = 0x9AC6CDD7;  // D7 CD C6 9A
constexpr quint32 kIcon = 0x00010000;          // 00 00 01 00
constexpr quint32 kCursor = 0x00020000;        // 00 00 02 00
constexpr quint32 kOneCursor32 = 0x20200001;   // 01 00 20 20: one image, 32 x 32
constexpr quint32 kIconLike1 = 0x00010100;     // 00 01 01 00
constexpr quint32 kIconLike2 = 0x00030000;     // 00 00 03 00
constexpr quint32 kRiff = 0x46464952;          // "RIFF"
constexpr quint32 kSvg = 0x6776733C;           // "<svg"
constexpr quint32 kFlash = 0x00535746;         // "FWS", three bytes
constexpr quint32 kZlib = 0x0000DA78;          // 78 DA, two bytes
constexpr quint32 kPng1 = 0x474E5089;          // 89 "PNG"
constexpr quint32 kPng2 = 0x0A1A0A0D;          // 0D 0A 1A 0A
constexpr quint32 kBitmap = 0x00004D42;        // "BM", two bytes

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

QString UnreadableMessage(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("画像ファイルを読み込めません。");
    return QStringLiteral("画像ファイル( ") + name + QStringLiteral(" )を読み込めません。");
}

// GIF, icon and cursor pictures keep their transparent pixels; a Windows
// bitmap or JPEG is always opaque, whatever alpha bits a 32-bit file holds.
QImage Normalised(const QImage& image, PictureKind kind)
{
    switch (kind) {
    case PictureKind::Gif:
    case PictureKind::Icon:
    case PictureKind::Cursor:
    case PictureKind::Png:
        return image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied) : image;
    default:
        return image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image;
    }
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
    return DetectPictureKind(qFromLittleEndian<quint32>(data.constData()),
                             qFromLittleEndian<quint32>(data.constData() + 4));
}

bool IsLoadedKind(PictureKind kind)
{
    // Metafiles were drawn by Windows itself; no decoder here reads them,
    // so they count as not loaded.
    return ReaderFormat(kind) != nullptr;
}

PictureResult LoadPictureData(const QByteArray& data, const QString& nameForMessage)
{
    PictureResult result;
    const PictureKind kind = DetectPictureKind(data);
    if (!IsLoadedKind(kind))
        return result;

    // The reader is told the format the content showed, so neither the
    // file's extension nor the reader's own guessing decides.
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, ReaderFormat(kind));
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        result.failed = true;
        result.message = UnreadableMessage(nameForMessage);
        return result;
    }
    result.image = Normalised(image, kind);
    return result;
}

PictureResult LoadPictureFile(const QString& path)
{
    PictureResult result;
    QFile file(path);
    if (!file.exists())
        return result;
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        result.failed = true;
        result.message = QStringLiteral("画像ファイル( ") + name + QStringLiteral(" )を開けません。");
        return result;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.failed = true;
        result.message = UnreadableMessage(name);
        return result;
    }
    return LoadPictureData(data, name);
}
