#pragma once
// Qt's own file dialog writes a file's size and date in the system's locale
// (bytes, KiB, Dec on an English or C system), not in the program's: these
// columns are written again in the program's locale, as a Japanese Windows
// writes them (「2 KB」, 「2026/12/18 9:05」).
#include <QIdentityProxyModel>

class QFileDialog;

namespace tsubasa {

// Over a QFileSystemModel: its size and date columns in QLocale(), the
// program's locale; everything else as the model has it.
class FileDetailsInProgramLocale : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// Puts the model above between the dialog and its files. Only Qt's own
// dialog has the columns; a desktop's dialog speaks the desktop's language.
void ShowFileDetailsInProgramLocale(QFileDialog& dialog);

// A file's size as the dialog shows it, as Windows shows it in a folder:
// whole kilobytes of 1024 bytes, rounded up (「1 KB」 for 1 to 1,024 bytes,
// 「1,234 KB」), short enough for the dialog's narrow column.
QString FileSizeText(qint64 bytes);

} // namespace tsubasa
