/*
 * Builds fonts measured in pixels rather than points; the bold one starts from the plain one.
 */
#include "widgets/DialogFont.h"

namespace tsubasa {

QFont PixelFont(int pixelSize, const QString& face)
{
    QFont font(face);
    font.setPixelSize(pixelSize);
    return font;
}

QFont BoldPixelFont(int pixelSize, const QString& face)
{
    QFont font = PixelFont(pixelSize, face);
    font.setBold(true);
    return font;
}

} // namespace tsubasa
