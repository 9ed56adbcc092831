#pragma once
// The program-wide settings, held in memory for the whole run and stored in
// the settings file beside the program (tsubasa.ini).
#include "data/FileResult.h"
#include "data/PrinterOffsets.h"

#include <QDate>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>

namespace tsubasa {

constexpr int kMaxClasses = 20; // class rows per block
constexpr int kMaxPosts = 15;   // posts per kind
constexpr int kGrades = 3;
constexpr int kRosterGroups = 4;

// The designer window's place when the settings file has none.
constexpr int kDesignedLeft = 556;
constexpr int kDesignedTop = 266;

// Each member's initializer is its default, for a first start and for a key
// the file lacks; where each is stored is listed once, in IniData.cpp.
struct IniData {
    QString LastFile;
    QString Era = QStringLiteral("平成");
    QString SchoolLine = QStringLiteral("若葉市立若葉中学校長");
    QString PrincipalLine = QStringLiteral("学校長名");
    QString Term = QStringLiteral("１学期");
    QString BodyText = QStringLiteral("本期間 □ であることを認証する");
    QString SpecialClassName = QStringLiteral("特別支援学級");
    QString BackgroundFile;
    int Year = 10;
    int Month = 10;
    int Day = 10;
    std::array<int, kGrades> ClassCount{1, 1, 1};  // [0] is grade 1
    std::array<QString, kRosterGroups> RosterFile; // grades 1-3, then the special-support group
    int CommitteePostCount = 5;
    int CouncilPostCount = 7;
    std::array<QString, kMaxPosts> CommitteePostName; // [0] is post 1
    std::array<QString, kMaxPosts> CouncilPostName;
    int MeiboHeight = 380;
    int HelpLeft = kDesignedLeft;
    int HelpTop = kDesignedTop;
    int HelpWidth = 400;
    int HelpHeight = 400;
    // The designer's zoom: "100", "150", "200" or "Fit" (the largest the
    // screen holds). The Windows program does not read it.
    QString Zoom = QStringLiteral("100");
    // 位置の調整 of each printer, by name (none: every page as drawn).
    PrinterOffsetTable PrinterOffsets;
    // ファイル → 最近使ったファイル: the data files last opened or saved, the
    // latest first, at most kMaxRecentFiles. The Windows program does not
    // read their section.
    QStringList RecentFiles;
};

constexpr int kMaxRecentFiles = 8;

// Puts path first in files, once, and keeps at most kMaxRecentFiles.
void NoteRecentFile(QStringList& files, const QString& path);

// Fills data from the settings file at path. windowPos comes in as the
// designer window's current place and goes out as the stored one.
// A missing file or key gives the default; counts beyond 20 classes or 15
// posts are clamped; roster paths that name no file are emptied. With no
// file at all (the first start) the date is today in the current era. The
// result is always Ok: its warning is for the user when the file was
// refused as too large (every setting then has its default) or held
// characters that could not be read (they are loaded as U+FFFD).
FileResult LoadSettings(IniData& data, const QString& path, QPoint& windowPos,
                        const QDate& today = QDate::currentDate());

// Writes data and the window's place to path, keeping every key and section
// it does not write. WriteFailed when the file could not be written (the
// old file then stays whole); the program goes on closing either way.
FileResult SaveSettings(const IniData& data, const QPoint& windowPos, const QString& path);

// The bytes SaveSettings would write to path, as they would be.
QByteArray SettingsFileBytes(const IniData& data, const QPoint& windowPos, const QString& path);

} // namespace tsubasa
