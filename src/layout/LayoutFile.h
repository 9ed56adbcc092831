#pragma once
// The layout files "NowFont.tsb" (current) and "IniFont.tsb" (default):
// eleven comma-separated records of places and fonts, then this program's
// own settings as "Key=Value" lines (Numerals=Kanji, Orientation=Portrait,
// Paper=B4, Placement=Sheet),
// which the Windows program does not read. A setting at its default is not
// written. A vertical item's font record has a tenth field "V"; the Windows
// program reads the first nine.
#include "data/FileResult.h"
#include "layout/CertificateLayout.h"
#include <QString>
#include <QStringList>

namespace tsubasa {

inline const QString kNowLayoutFile = QStringLiteral("NowFont.tsb");
inline const QString kDefaultLayoutFile = QStringLiteral("IniFont.tsb");

// Reads path into layout, record by record; Ok when all 11 records were
// applied, after which the settings lines are read (a missing one is the
// default). A field that is no whole number, a place outside
// kMinLayoutCoordinate..kMaxLayoutCoordinate or a size outside
// kMinFontPoints..kMaxFontPoints fails the read at that field (Unreadable,
// with the record's line). What was applied before a failing field stays
// applied. A file above kMaxReadFileSize is not read: TooLarge, with a
// message for the user naming the file. Other failures have no message:
// the default layout simply takes over.
FileResult LoadLayoutFile(const QString& path, CertificateLayout& layout);

// Writes layout to path through a temporary file and rename.
FileResult SaveLayoutFile(const QString& path, const CertificateLayout& layout);
// The exact bytes SaveLayoutFile writes.
QByteArray LayoutFileBytes(const CertificateLayout& layout);

// Start-up: the current layout file (NowFont.tsb), and the default one
// (IniFont.tsb) when that fails. Returns what the user should be told (a
// file refused as too large), or nothing.
QString LoadStartupLayout(const QString& currentFile, const QString& defaultFile, CertificateLayout& layout);

// The program's layout at start-up, for the designer and the export alike:
// the current layout file in the program's folder, or the default one
// wherever it was installed. Returns what the user should be told.
QString LoadProgramLayout(CertificateLayout& layout);

// One record as written (without the line end). Places and sizes beyond
// the bounds the reader takes are written at the bound.
QString LayoutFontRecord(const LayoutItem& item);

} // namespace tsubasa
