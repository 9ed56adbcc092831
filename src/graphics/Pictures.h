#pragma once
// Loading pictures by their content, whatever the file's extension.
#include <QByteArray>
#include <QImage>
#include <QString>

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
    IconLike,      // recognised, not loaded
    Unsupported,   // RIFF, SVG, Flash, zlib: recognised, not loaded
    Unknown,
};

// Classifies picture data by its first eight bytes, read as two 32-bit
// little-endian words.
PictureKind DetectPictureKind(quint32 firstWord, quint32 secondWord);
PictureKind DetectPictureKind(const QByteArray& data); // Unknown when shorter than 8 bytes
bool IsLoadedKind(PictureKind kind);

struct PictureResult {
    QImage image;   // null when nothing was loaded
    bool failed = false; // a file that could not be read, or data of a loaded kind that no decoder read
    QString message;     // for the user when failed
};

// Decodes data by its content. Kinds that are not loaded and data shorter
// than eight bytes give a null image quietly.
PictureResult LoadPictureData(const QByteArray& data, const QString& nameForMessage = QString());
PictureResult LoadPictureFile(const QString& path);
