#include "data/IniData.h"

#include "data/CertificateDate.h"
#include "data/IniFile.h"
#include "data/TextCodec.h"

#include <QFileInfo>
#include <QVector>
#include <QtGlobal>
#include <algorithm>
#include <functional>

namespace tsubasa {

namespace {

// What the settings file stores: the settings and the designer window's place.
struct Stored {
    IniData& data;
    QPoint& window;
};

// One key of the settings file and the value it holds in memory. The table
// below lists them in the order they are written, which is also the order
// of the sections and keys of a new file.
struct Setting {
    Setting(const QString& section, const QString& key)
        : section(section)
        , key(key)
    {
    }

    QString section;
    QString key;
    std::function<QString&(Stored&)> text; // a text setting, or
    std::function<int&(Stored&)> number;   // a whole-number setting, or
    // a list of records kept as "count" and the keys key1, key2, ...;
    // written only when there is one, or the file had the list already
    std::function<QStringList(const Stored&)> recordsOut;
    std::function<void(Stored&, const QStringList&)> recordsIn;
    // The value when the file has none; without it, the value a first start
    // has (IniData's own, or the window's place as it came in).
    std::function<int(const Stored&)> numberDefault;
    // Only stored while this holds (post names up to the post count).
    std::function<bool(const Stored&)> present;
    int atMost = 0;             // a larger number read is taken as this; 0 for no limit
    bool mustNameAFile = false; // a path that names no file is read as empty
    // A key of this program alone: written once it differs from its
    // default or the file has it, so that files stay as they were otherwise.
    bool onlyOnceChanged = false;
};

const QString kWindow = QStringLiteral("Window");
const QString kData = QStringLiteral("Data");
const QString kCommittee = QStringLiteral("学級委員");
const QString kCouncil = QStringLiteral("生徒会役員");
const QString kGradeSection = QStringLiteral("学年");
const QString kRosterSection = QStringLiteral("名簿");
const QString kOffsetSection = QStringLiteral("位置の調整");
const QString kRecentSection = QStringLiteral("最近使ったファイル");
const QString kCountKey = QStringLiteral("count");
// More records than any school has printers; a larger count read is cut to it.
constexpr int kMaxRecords = 200;

Setting Text(const QString& section, const QString& key, QString IniData::*member)
{
    Setting setting(section, key);
    setting.text = [member](Stored& s) -> QString& { return s.data.*member; };
    return setting;
}

Setting Number(const QString& section, const QString& key, int IniData::*member)
{
    Setting setting(section, key);
    setting.number = [member](Stored& s) -> int& { return s.data.*member; };
    return setting;
}

Setting WindowPlace(const QString& key, int& (QPoint::*coordinate)())
{
    Setting setting(kWindow, key);
    setting.number = [coordinate](Stored& s) -> int& { return (s.window.*coordinate)(); };
    return setting;
}

// The help window opens where the designer window was, until it is moved.
Setting HelpPlace(const QString& key, int IniData::*member, int (QPoint::*coordinate)() const)
{
    Setting setting = Number(kWindow, key, member);
    setting.numberDefault = [coordinate](const Stored& s) { return (s.window.*coordinate)(); };
    return setting;
}

void AddPosts(QVector<Setting>& table, const QString& section, int IniData::*count,
              std::array<QString, kMaxPosts> IniData::*names)
{
    Setting counted = Number(section, QStringLiteral("count"), count);
    counted.atMost = kMaxPosts;
    table.append(counted);
    for (int post = 1; post <= kMaxPosts; ++post) {
        Setting name(section, QStringLiteral("data") + QString::number(post));
        name.text = [names, post](Stored& s) -> QString& { return (s.data.*names)[post - 1]; };
        name.present = [count, post](const Stored& s) { return post <= s.data.*count; };
        table.append(name);
    }
}

const QVector<Setting>& Settings()
{
    static const QVector<Setting> table = [] {
        QVector<Setting> t;
        t.append(WindowPlace(QStringLiteral("Left"), &QPoint::rx));
        t.append(WindowPlace(QStringLiteral("Top"), &QPoint::ry));
        t.append(Number(kWindow, QStringLiteral("MeiboHeight"), &IniData::MeiboHeight));
        // The Windows program read this one as "Helptop"; names are compared
        // without case, so its files are read the same.
        t.append(HelpPlace(QStringLiteral("HelpTop"), &IniData::HelpTop, &QPoint::y));
        t.append(HelpPlace(QStringLiteral("HelpLeft"), &IniData::HelpLeft, &QPoint::x));
        t.append(Number(kWindow, QStringLiteral("HelpWidth"), &IniData::HelpWidth));
        t.append(Number(kWindow, QStringLiteral("HelpHeight"), &IniData::HelpHeight));
        Setting zoom = Text(kWindow, QStringLiteral("Zoom"), &IniData::Zoom);
        zoom.onlyOnceChanged = true;
        t.append(zoom);

        t.append(Text(kData, QStringLiteral("最新ファイル名"), &IniData::LastFile));
        t.append(Text(kData, QStringLiteral("元号"), &IniData::Era));
        t.append(Text(kData, QStringLiteral("学校名"), &IniData::SchoolLine));
        t.append(Text(kData, QStringLiteral("学校長"), &IniData::PrincipalLine));
        t.append(Text(kData, QStringLiteral("学期"), &IniData::Term));
        t.append(Text(kData, QStringLiteral("本文"), &IniData::BodyText));
        t.append(Number(kData, QStringLiteral("年"), &IniData::Year));
        t.append(Number(kData, QStringLiteral("月"), &IniData::Month));
        t.append(Number(kData, QStringLiteral("日"), &IniData::Day));
        t.append(Text(kData, QStringLiteral("特別支援学級"), &IniData::SpecialClassName));
        t.append(Text(kData, QStringLiteral("背景画像ファイル名"), &IniData::BackgroundFile));

        AddPosts(t, kCommittee, &IniData::CommitteePostCount, &IniData::CommitteePostName);
        AddPosts(t, kCouncil, &IniData::CouncilPostCount, &IniData::CouncilPostName);

        for (int grade = 1; grade <= kGrades; ++grade) {
            Setting classes(kGradeSection, QString::number(grade));
            classes.number = [grade](Stored& s) -> int& { return s.data.ClassCount[grade - 1]; };
            classes.atMost = kMaxClasses;
            t.append(classes);
        }
        // Grades 1-3, then the special-support group.
        for (int group = 1; group <= kRosterGroups; ++group) {
            Setting roster(kRosterSection, QString::number(group) + QStringLiteral("年"));
            roster.text = [group](Stored& s) -> QString& { return s.data.RosterFile[group - 1]; };
            roster.mustNameAFile = true;
            t.append(roster);
        }

        Setting offsets(kOffsetSection, QStringLiteral("printer"));
        offsets.recordsOut = [](const Stored& s) { return s.data.PrinterOffsets.Records(); };
        offsets.recordsIn = [](Stored& s, const QStringList& records) {
            s.data.PrinterOffsets = PrinterOffsetTable::FromRecords(records);
        };
        t.append(offsets);

        Setting recent(kRecentSection, QStringLiteral("file"));
        recent.recordsOut = [](const Stored& s) { return s.data.RecentFiles; };
        recent.recordsIn = [](Stored& s, const QStringList& records) {
            s.data.RecentFiles.clear();
            for (auto path = records.crbegin(); path != records.crend(); ++path)
                NoteRecentFile(s.data.RecentFiles, *path);
        };
        t.append(recent);
        return t;
    }();
    return table;
}

bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

void Load(const IniFile& ini, const Setting& setting, Stored& stored, Stored& defaults)
{
    if (setting.present && !setting.present(stored))
        return;
    if (setting.recordsIn) {
        const int count = std::clamp(ini.ReadInteger(setting.section, kCountKey, 0), 0, kMaxRecords);
        QStringList records;
        for (int i = 1; i <= count; ++i)
            records << ini.ReadString(setting.section, setting.key + QString::number(i), QString());
        setting.recordsIn(stored, records);
        return;
    }
    if (setting.text) {
        QString value = ini.ReadString(setting.section, setting.key, setting.text(defaults));
        if (setting.mustNameAFile && !FileExists(value))
            value.clear();
        setting.text(stored) = value;
        return;
    }
    const int fallback = setting.numberDefault ? setting.numberDefault(stored) : setting.number(defaults);
    int value = ini.ReadInteger(setting.section, setting.key, fallback);
    // A hand-edited file may hold more than the tables have room for.
    if (setting.atMost > 0)
        value = qMin(value, setting.atMost);
    setting.number(stored) = value;
}

void Save(IniFile& ini, const Setting& setting, Stored& stored, Stored& defaults)
{
    if (setting.present && !setting.present(stored))
        return;
    if (setting.recordsOut) {
        const QStringList records = setting.recordsOut(stored);
        if (records.isEmpty() && !ini.HasKey(setting.section, kCountKey))
            return;
        ini.WriteInteger(setting.section, kCountKey, int(records.size()));
        for (int i = 0; i < records.size(); ++i)
            ini.WriteString(setting.section, setting.key + QString::number(i + 1), records.at(i));
        return;
    }
    if (setting.onlyOnceChanged && !ini.HasKey(setting.section, setting.key)
        && (setting.text ? setting.text(stored) == setting.text(defaults)
                         : setting.number(stored) == setting.number(defaults)))
        return;
    if (setting.text)
        ini.WriteString(setting.section, setting.key, setting.text(stored));
    else
        ini.WriteInteger(setting.section, setting.key, setting.number(stored));
}

QString TooLargeWarning(const QString& path)
{
    return QStringLiteral("設定ファイル( ") + QFileInfo(path).fileName() + QStringLiteral(" )を読めませんでした。\n")
           + FileTooLargeReason()
           + QStringLiteral("\n既定の設定を使います。終了するときに、このファイルは書き直されます。");
}

} // namespace

void NoteRecentFile(QStringList& files, const QString& path)
{
    if (path.isEmpty())
        return;
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
}

FileResult LoadSettings(IniData& data, const QString& path, QPoint& windowPos, const QDate& today)
{
    const bool firstStart = !QFileInfo::exists(path);
    IniFile ini;
    const FileResult read = ini.Load(path);
    IniData defaultData;
    QPoint cameIn = windowPos; // the window's place is its own default
    Stored defaults{defaultData, cameIn};
    Stored stored{data, windowPos};
    for (const Setting& setting : Settings())
        Load(ini, setting, stored, defaults);
    // A certificate of a first start is dated today rather than with the
    // stored defaults' 平成 10 年 10 月 10 日, long past.
    if (const std::optional<EraDate> date = JapaneseDateOf(today); firstStart && date) {
        data.Era = date->Era;
        data.Year = date->Year;
        data.Month = date->Month;
        data.Day = date->Day;
    }

    // A file that could not be read is a first start: the settings have
    // their defaults, and the file is written anew at the end.
    FileResult result = FileResult::Done(path);
    if (read.status == FileResult::TooLarge)
        result.warning = TooLargeWarning(path);
    else if (ini.FirstUnreadableLine() > 0)
        result.warning = UnreadableCharactersWarning(QStringLiteral("設定ファイル"), path, ini.FirstUnreadableLine());
    return result;
}

namespace {

IniFile SettingsFileWith(const IniData& data, const QPoint& windowPos, const QString& path)
{
    // Start from what the file holds so that keys this program does not
    // write (post names beyond the count, a user's own notes) survive.
    IniFile ini;
    ini.Load(path);
    IniData saved = data;
    QPoint place = windowPos;
    Stored stored{saved, place};
    IniData defaultData;
    QPoint defaultPlace = windowPos;
    Stored defaults{defaultData, defaultPlace};
    for (const Setting& setting : Settings())
        Save(ini, setting, stored, defaults);
    return ini;
}

} // namespace

FileResult SaveSettings(const IniData& data, const QPoint& windowPos, const QString& path)
{
    return SettingsFileWith(data, windowPos, path).Save(path);
}

QByteArray SettingsFileBytes(const IniData& data, const QPoint& windowPos, const QString& path)
{
    return EncodeFileText(SettingsFileWith(data, windowPos, path).ToText());
}

} // namespace tsubasa
