#pragma once
// Loading pictures by their content, whatever the file's extension. Files
// named ".gif" go by the content table below (the picture kinds the GIF loader
// knows); every other file goes to Qt's image readers, which also decide by
// the content.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace tsubasa {

enum class PictureKind {
    JpegJfif,
    JpegExif,
    Gif,
    Bitmap,
    EnhancedMetafile,
    PlaceableMetafile,
    Icon,
    Cursor,
    Png,
    IconLike,    // recognised, not loaded
    Unsupported, // RIFF, SVG, Flash, zlib: recognised, not loaded
    Unknown,
};

// Classifies picture data by its first eight bytes, read as two 32-bit
// little-endian words.
PictureKind DetectPictureKind(quint32 firstWord, quint32 secondWord);
PictureKind DetectPictureKind(const QByteArray& data); // Unknown when shorter than 8 bytes
bool IsLoadedKind(PictureKind kind);

// The largest picture taken as a seal or a background: 20,000 pixels a side
// and 100 megapixels in all. A scanned A3 sheet at 600 dpi (7,016 x 9,921)
// is well within it; a picture beyond it would ask for gigabytes, and the
// PDF writer cannot hold more than 65,500 pixels a side anyway.
constexpr int kMaxPictureSide = 20000;
constexpr qint64 kMaxPicturePixels = 100'000'000;
bool IsWithinPictureBound(QSize size);

struct PictureResult {
    QImage image;        // null when nothing was loaded
    bool failed = false; // the file is there but gives no picture
    QString message;     // for the user, naming the file, whenever failed
};

// Decodes the data of a file called fileName (a bare name, or a path): a
// ".gif" name, in any case, goes by the content table, any other name by Qt's
// readers. Data that gives no picture (broken, too short, a kind nothing here
// draws such as a metafile or SVG, or unknown) fails with a message; so does
// a picture beyond the bound above, which is refused by the size its header
// declares, before it is decoded.
PictureResult LoadPictureData(const QByteArray& data, const QString& fileName);

// "画像ファイル( NAME )を" + what: how every message about a picture reads.
QString PictureMessage(const QString& name, const QString& what);

// A missing file gives a null image quietly; the callers treat it as "no
// picture". A file that is there but gives no picture fails as above.
PictureResult LoadPictureFile(const QString& path);

} // namespace tsubasa
