#pragma once
// The fonts the windows and dialogs are drawn in: the Windows faces at a size
// in pixels, so every window keeps its designed geometry whatever the
// desktop's font settings (layout/Fonts maps the faces to the ones installed).
#include <QFont>
#include <QString>

namespace tsubasa {

// The face of texts, labels and grids.
inline const QString kDialogFace = QStringLiteral("ＭＳ Ｐゴシック");
// The face of push buttons.
inline const QString kButtonFace = QStringLiteral("MS UI Gothic");

// face at pixelSize pixels.
QFont PixelFont(int pixelSize, const QString& face = kDialogFace);
// The same, bold.
QFont BoldPixelFont(int pixelSize, const QString& face = kDialogFace);

} // namespace tsubasa
