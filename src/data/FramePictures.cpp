/*
 * Finds which of the bundled frames are installed, looking at the disk on every call, so a frame
 * that is missing is neither offered nor recognised.
 */
#include "data/FramePictures.h"

#include "data/AppPaths.h"

#include <QFileInfo>

namespace tsubasa {

namespace {

struct FrameFile {
    const char* caption;
    const char* name; // under the program's read-only files
    bool portrait;
};

// This order is the order of the list, and FramePicturePath takes the first frame of the wanted
// shape.
const FrameFile kFrameFiles[] = {
    {"認証状の枠（横長）", "frames/frame-landscape.svg", false},
    {"認証状の枠（縦長）", "frames/frame-portrait.svg", true},
};

} // namespace

QVector<FramePicture> InstalledFramePictures()
{
    QVector<FramePicture> frames;
    for (const FrameFile& file : kFrameFiles) {
        const QString path = AppPaths::ReadOnlyFile(QString::fromUtf8(file.name));
        if (QFileInfo(path).isFile())
            frames.append({QString::fromUtf8(file.caption), QFileInfo(path).absoluteFilePath(), file.portrait});
    }
    return frames;
}

QString FramePicturePath(bool portrait)
{
    for (const FramePicture& frame : InstalledFramePictures())
        if (frame.Portrait == portrait)
            return frame.Path;
    return QString();
}

bool IsFramePicturePath(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Made absolute in the same way as the listed paths, since the two are compared as text.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const FramePicture& frame : InstalledFramePictures())
        if (frame.Path == absolute)
            return true;
    return false;
}

} // namespace tsubasa
