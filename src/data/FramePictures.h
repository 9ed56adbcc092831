#pragma once
// The certificate frames that come with the program: a border with the
// title 「認　証　状」, one for each shape of certificate, drawn as SVG. The
// settings keep a chosen frame as the background picture's path, as any
// other picture.
#include <QString>
#include <QVector>

namespace tsubasa {

struct FramePicture {
    QString Caption; // as the background chooser offers it
    QString Path;    // where it is installed
    bool Portrait = false;
};

// The frames that are there, the landscape one first.
QVector<FramePicture> InstalledFramePictures();

// The installed frame for a shape of certificate; empty when it is missing.
QString FramePicturePath(bool portrait);

// True when path names one of the frames that come with the program.
bool IsFramePicturePath(const QString& path);

} // namespace tsubasa
