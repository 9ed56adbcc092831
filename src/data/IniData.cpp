#include "data/IniData.h"

#include "data/CertificateDate.h"
#include "data/IniFile.h"
#include "data/TextCodec.h"

#include <QFileInfo>
#include <QtGlobal>

namespace {

const QString kWindow = QStringLiteral("Window");
const QString kData = QStringLiteral("Data");
const QString kCommittee = QStringLiteral("学級委員");
const QString kCouncil = QStringLiteral("生徒会役員");
const QString kGradeSection = QStringLiteral("学年");
const QString kRosterSection = QStringLiteral("名簿");
const QString kCount = QStringLiteral("count");
const QString kAbout = QStringLiteral("About");

QString PostKey(int post)
{
    return QStringLiteral("data") + QString::number(post);
}

QString GradeKey(int grade)
{
    return QString::number(grade);
}

QString RosterKey(int group)
{
    return QString::number(group) + QStringLiteral("年");
}

// A hand-edited file may hold more than the tables have room for.
int AtMost(int value, int limit)
{
    return qMin(value, limit);
}

bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

void LoadWindow(const IniFile& ini, IniData& data, QPoint& windowPos)
{
    windowPos.setX(ini.ReadInteger(kWindow, QStringLiteral("Left"), windowPos.x()));
    windowPos.setY(ini.ReadInteger(kWindow, QStringLiteral("Top"), windowPos.y()));
    data.MeiboHeight = ini.ReadInteger(kWindow, QStringLiteral("MeiboHeight"), 380);
    // Read under the spelling the Windows program used; names are compared
    // without case, so the "HelpTop" written below is found.
    data.HelpTop = ini.ReadInteger(kWindow, QStringLiteral("Helptop"), windowPos.y());
    data.HelpLeft = ini.ReadInteger(kWindow, QStringLiteral("HelpLeft"), windowPos.x());
    data.HelpWidth = ini.ReadInteger(kWindow, QStringLiteral("HelpWidth"), 400);
    data.HelpHeight = ini.ReadInteger(kWindow, QStringLiteral("HelpHeight"), 400);
}

void LoadTexts(const IniFile& ini, IniData& data)
{
    data.LastFile = ini.ReadString(kData, QStringLiteral("最新ファイル名"), QString());
    data.Era = ini.ReadString(kData, QStringLiteral("元号"), QStringLiteral("平成"));
    data.SchoolLine = ini.ReadString(kData, QStringLiteral("学校名"), QStringLiteral("若葉市立若葉中学校長"));
    data.PrincipalLine = ini.ReadString(kData, QStringLiteral("学校長"), QStringLiteral("学校長名"));
    data.Term = ini.ReadString(kData, QStringLiteral("学期"), QStringLiteral("１学期"));
    data.BodyText = ini.ReadString(kData, QStringLiteral("本文"), QStringLiteral("本期間 □ であることを認証する"));
    data.Year = ini.ReadInteger(kData, QStringLiteral("年"), 10);
    data.Month = ini.ReadInteger(kData, QStringLiteral("月"), 10);
    data.Day = ini.ReadInteger(kData, QStringLiteral("日"), 10);
    data.SpecialClassName = ini.ReadString(kData, QStringLiteral("特別支援学級"), QStringLiteral("特別支援学級"));
    data.BackgroundFile = ini.ReadString(kData, QStringLiteral("背景画像ファイル名"), QString());
}

void LoadPostNames(const IniFile& ini, const QString& section, int count,
                   std::array<QString, kMaxPosts>& names)
{
    for (int i = 1; i <= count; ++i)
        names[i - 1] = ini.ReadString(section, PostKey(i), QString());
}

void LoadPosts(const IniFile& ini, IniData& data)
{
    data.CommitteePostCount = AtMost(ini.ReadInteger(kCommittee, kCount, 5), kMaxPosts);
    data.CouncilPostCount = AtMost(ini.ReadInteger(kCouncil, kCount, 7), kMaxPosts);
    LoadPostNames(ini, kCommittee, data.CommitteePostCount, data.CommitteePostName);
    LoadPostNames(ini, kCouncil, data.CouncilPostCount, data.CouncilPostName);
}

void LoadSchool(const IniFile& ini, IniData& data)
{
    for (int grade = 1; grade <= kGrades; ++grade)
        data.ClassCount[grade - 1] = AtMost(ini.ReadInteger(kGradeSection, GradeKey(grade), 1), kMaxClasses);
    for (int group = 1; group <= kRosterGroups; ++group) {
        QString path = ini.ReadString(kRosterSection, RosterKey(group), QString());
        if (!FileExists(path))
            path.clear();
        data.RosterFile[group - 1] = path;
    }
}

void LoadAbout(const IniFile& ini, IniData& data)
{
    const IniData defaults;
    data.WebAddress = ini.ReadString(kAbout, QStringLiteral("URL"), defaults.WebAddress);
    data.MailAddress = ini.ReadString(kAbout, QStringLiteral("Mail"), defaults.MailAddress);
}

void SaveWindow(IniFile& ini, const IniData& data, const QPoint& windowPos)
{
    ini.WriteInteger(kWindow, QStringLiteral("Left"), windowPos.x());
    ini.WriteInteger(kWindow, QStringLiteral("Top"), windowPos.y());
    ini.WriteInteger(kWindow, QStringLiteral("MeiboHeight"), data.MeiboHeight);
    ini.WriteInteger(kWindow, QStringLiteral("HelpTop"), data.HelpTop);
    ini.WriteInteger(kWindow, QStringLiteral("HelpLeft"), data.HelpLeft);
    ini.WriteInteger(kWindow, QStringLiteral("HelpWidth"), data.HelpWidth);
    ini.WriteInteger(kWindow, QStringLiteral("HelpHeight"), data.HelpHeight);
}

void SaveTexts(IniFile& ini, const IniData& data)
{
    ini.WriteString(kData, QStringLiteral("最新ファイル名"), data.LastFile);
    ini.WriteString(kData, QStringLiteral("元号"), data.Era);
    ini.WriteString(kData, QStringLiteral("学校名"), data.SchoolLine);
    ini.WriteString(kData, QStringLiteral("学校長"), data.PrincipalLine);
    ini.WriteString(kData, QStringLiteral("学期"), data.Term);
    ini.WriteString(kData, QStringLiteral("本文"), data.BodyText);
    ini.WriteInteger(kData, QStringLiteral("年"), data.Year);
    ini.WriteInteger(kData, QStringLiteral("月"), data.Month);
    ini.WriteInteger(kData, QStringLiteral("日"), data.Day);
    ini.WriteString(kData, QStringLiteral("特別支援学級"), data.SpecialClassName);
    ini.WriteString(kData, QStringLiteral("背景画像ファイル名"), data.BackgroundFile);
}

void SavePostNames(IniFile& ini, const QString& section, int count,
                   const std::array<QString, kMaxPosts>& names)
{
    for (int i = 1; i <= AtMost(count, kMaxPosts); ++i)
        ini.WriteString(section, PostKey(i), names[i - 1]);
}

void SavePosts(IniFile& ini, const IniData& data)
{
    ini.WriteInteger(kCommittee, kCount, data.CommitteePostCount);
    ini.WriteInteger(kCouncil, kCount, data.CouncilPostCount);
    SavePostNames(ini, kCommittee, data.CommitteePostCount, data.CommitteePostName);
    SavePostNames(ini, kCouncil, data.CouncilPostCount, data.CouncilPostName);
}

void SaveSchool(IniFile& ini, const IniData& data)
{
    for (int grade = 1; grade <= kGrades; ++grade)
        ini.WriteInteger(kGradeSection, GradeKey(grade), data.ClassCount[grade - 1]);
    for (int group = 1; group <= kRosterGroups; ++group)
        ini.WriteString(kRosterSection, RosterKey(group), data.RosterFile[group - 1]);
}

void SaveAbout(IniFile& ini, const IniData& data)
{
    ini.WriteString(kAbout, QStringLiteral("URL"), data.WebAddress);
    ini.WriteString(kAbout, QStringLiteral("Mail"), data.MailAddress);
}

} // namespace

SettingsLoadResult LoadSettings(IniData& data, const QString& path, QPoint& windowPos, const QDate& today)
{
    const bool firstStart = !QFileInfo::exists(path);
    IniFile ini;
    const FileReadResult read = ini.Load(path);
    LoadWindow(ini, data, windowPos);
    LoadTexts(ini, data);
    // A certificate of a first start is dated today rather than with the
    // stored defaults' 平成 10 年 10 月 10 日, long past.
    if (const std::optional<EraDate> date = JapaneseDateOf(today); firstStart && date) {
        data.Era = date->Era;
        data.Year = date->Year;
        data.Month = date->Month;
        data.Day = date->Day;
    }
    LoadPosts(ini, data);
    LoadSchool(ini, data);
    LoadAbout(ini, data);

    SettingsLoadResult result;
    if (read.status == FileReadResult::TooLarge)
        result.warning = QStringLiteral("設定ファイル( ") + QFileInfo(path).fileName()
                         + QStringLiteral(" )を読めませんでした。\n") + FileTooLargeReason()
                         + QStringLiteral("\n既定の設定を使います。終了するときに、このファイルは書き直されます。");
    else if (ini.FirstUnreadableLine() > 0)
        result.warning = UnreadableCharactersWarning(QStringLiteral("設定ファイル"), path, ini.FirstUnreadableLine());
    return result;
}

bool SaveSettings(const IniData& data, const QPoint& windowPos, const QString& path)
{
    // Start from what the file holds so that keys this program does not
    // write (post names beyond the count, a user's own notes) survive.
    IniFile ini;
    ini.Load(path);
    SaveWindow(ini, data, windowPos);
    SaveTexts(ini, data);
    SavePosts(ini, data);
    SaveSchool(ini, data);
    SaveAbout(ini, data);
    return ini.Save(path);
}
