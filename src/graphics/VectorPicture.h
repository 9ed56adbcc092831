#pragma once
// Pictures drawn as vectors: an SVG file as a background. On paper it is
// drawn at the printer's own resolution (a 1200-dpi printer gets lines as
// sharp as it can make them) and a PDF keeps it as paths, not as pixels; the
// designer shows it as an image.
#include "graphics/Pictures.h"

#include <QRectF>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;
class QSvgRenderer;

namespace tsubasa {

// True for a file name that ends ".svg" (any case): such a file is read as a
// vector drawing. Every other name goes to the picture readers.
bool IsVectorPictureName(const QString& fileName);

class VectorPicture
{
public:
    VectorPicture() = default;
    bool isNull() const { return !renderer_; }
    // The drawing's own size in its units.
    QSize defaultSize() const;
    // Draws the whole drawing stretched over target.
    void draw(QPainter& painter, const QRectF& target) const;
    // The drawing as an image of the given size (white where it draws
    // nothing); null for a size beyond the pictures' bound.
    QImage toImage(QSize size) const;

    // A drawing from SVG data; null when the data is no valid drawing.
    static VectorPicture FromData(const QByteArray& data);

private:
    std::shared_ptr<QSvgRenderer> renderer_;
};

struct VectorPictureResult {
    VectorPicture picture; // null when nothing was read
    bool failed = false;   // the file is there but is no drawing
    QString message;       // for the user, naming the file, whenever failed
};

// Reads an SVG file. A missing file gives a null picture quietly, as
// LoadPictureFile does; a file that is no valid drawing fails with a message.
VectorPictureResult LoadVectorPicture(const QString& path);
// The same from the data of a file called name.
VectorPictureResult ReadVectorPicture(const QByteArray& data, const QString& name);

// A background picture of either kind as an image for the screen: an SVG
// file drawn at shownSize, the size the designer shows it at (its own size
// plays no part: a drawing may declare any size), any other picture through
// LoadPictureFile, as it is.
PictureResult LoadBackgroundImage(const QString& path, QSize shownSize);
// The same from the data of a file called fileName.
PictureResult LoadBackgroundData(const QByteArray& data, const QString& fileName, QSize shownSize);

} // namespace tsubasa
