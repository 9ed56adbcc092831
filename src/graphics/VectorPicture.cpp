/*
 * Reads SVG drawings and either paints them as vectors or turns them into images at the size they
 * are shown at. LoadVectorPicture checks and reads a file, then passes its bytes to
 * ReadVectorPicture, which parses them through FromData. The two background functions take this
 * path for names ending in ".svg" and leave other names to the pixel picture loaders. Without a
 * parsed renderer a VectorPicture has no size, draws nothing and gives a null image.
 */
#include "graphics/VectorPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

namespace tsubasa {

namespace {

// An SVG file larger than this is no frame: it is refused rather than read.
constexpr qint64 kMaxVectorFileSize = 16 * 1024 * 1024;

VectorPictureResult Failed(const QString& message)
{
    VectorPictureResult result;
    result.failed = true;
    result.message = message;
    return result;
}

// The drawing as the designer shows it: drawn at the size it is shown at,
// whatever size it declares for itself.
PictureResult ShownBackground(const VectorPictureResult& vector, QSize shownSize)
{
    PictureResult result;
    result.failed = vector.failed;
    result.message = vector.message;
    if (!vector.picture.isNull())
        result.image = vector.picture.toImage(shownSize);
    return result;
}

} // namespace

bool IsVectorPictureName(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

VectorPicture VectorPicture::FromData(const QByteArray& data)
{
    auto renderer = std::make_shared<QSvgRenderer>();
    VectorPicture picture;
    // The renderer is kept only when the data parses and its default size has both sides above
    // zero; otherwise the picture is returned without one.
    if (renderer->load(data) && renderer->isValid() && !renderer->defaultSize().isEmpty())
        picture.renderer_ = std::move(renderer);
    return picture;
}

QSize VectorPicture::defaultSize() const
{
    return renderer_ ? renderer_->defaultSize() : QSize();
}

void VectorPicture::draw(QPainter& painter, const QRectF& target) const
{
    if (!renderer_ || target.isEmpty())
        return;
    painter.save();
    renderer_->render(&painter, target);
    painter.restore();
}

QImage VectorPicture::toImage(QSize size) const
{
    // Checked before the image is allocated: 20,000 x 5,000 is exactly 100,000,000 pixels and
    // passes, 20,000 x 5,001 is refused.
    if (!renderer_ || size.isEmpty() || !IsWithinPictureBound(size))
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so without the fill the parts the drawing leaves
    // bare would show garbage.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

VectorPictureResult LoadVectorPicture(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return VectorPictureResult();
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly))
        return Failed(PictureMessage(name, QStringLiteral("開けません。")));
    // Tested before readAll, so an oversized file is not read into memory; exactly 16,777,216
    // bytes still passes.
    if (file.size() > kMaxVectorFileSize)
        return Failed(PictureMessage(name, QStringLiteral("表示できません。")));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Failed(PictureMessage(name, QStringLiteral("読み込めません。")));
    return ReadVectorPicture(data, name);
}

VectorPictureResult ReadVectorPicture(const QByteArray& data, const QString& name)
{
    VectorPictureResult result;
    result.picture = VectorPicture::FromData(data);
    if (result.picture.isNull())
        return Failed(PictureMessage(name, QStringLiteral("読み込めません。")));
    return result;
}

PictureResult LoadBackgroundImage(const QString& path, QSize shownSize)
{
    if (!IsVectorPictureName(path))
        return LoadPictureFile(path);
    return ShownBackground(LoadVectorPicture(path), shownSize);
}

PictureResult LoadBackgroundData(const QByteArray& data, const QString& fileName, QSize shownSize)
{
    if (!IsVectorPictureName(fileName))
        return LoadPictureData(data, fileName);
    // The path is cut to the bare name, so messages read the same as those from LoadVectorPicture.
    return ShownBackground(ReadVectorPicture(data, QFileInfo(fileName).fileName()), shownSize);
}

} // namespace tsubasa
