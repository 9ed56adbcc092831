/*
 * Puts a proxy over the file dialog's model that rewrites the display text of two columns. Other
 * columns, other roles and a source that is no QFileSystemModel pass through unchanged.
 */
#include "widgets/FileDialogDetails.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

namespace tsubasa {

namespace {

// The columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

} // namespace

QString FileSizeText(qint64 bytes)
{
    // Subtracting before dividing rounds up without overflow: 1024 gives 1023 / 1024 + 1 = 1, and
    // 1025 gives 1 + 1 = 2. Zero and negative sizes give 0.
    const qint64 kilobytes = bytes <= 0 ? 0 : (bytes - 1) / 1024 + 1;
    return QLocale().toString(kilobytes) + QStringLiteral(" KB");
}

QVariant FileDetailsInProgramLocale::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    // The file system model understands only its own indexes, not those of the proxy.
    const QModelIndex file = mapToSource(index);
    switch (index.column()) {
    case kSizeColumn:
        // A folder has no size of its own: the column stays empty.
        if (files->isDir(file))
            break;
        return FileSizeText(files->size(file));
    case kDateColumn:
        return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}

void ShowFileDetailsInProgramLocale(QFileDialog& dialog)
{
    dialog.setProxyModel(new FileDetailsInProgramLocale(&dialog));
}

} // namespace tsubasa
