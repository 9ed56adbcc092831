#include "layout/LayoutFile.h"

#include "data/AppPaths.h"
#include "data/CommaText.h"
#include "data/TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace tsubasa {

namespace {

const int kFontRecordCount = 10;
const int kRecordCount = kFontRecordCount + 1;
const QString kLineEnd = QStringLiteral("\r\n");

// Settings this program keeps beyond the eleven records, one "Key=Value" a
// line. The Windows program reads eleven lines and ignores the rest, so a
// file keeps working there; a setting at its default is not written, so a
// layout that uses none is the very file the Windows program writes.
const QString kNumeralsKey = QStringLiteral("Numerals");
const QString kOrientationKey = QStringLiteral("Orientation");
const QString kPaperKey = QStringLiteral("Paper");
const QString kPlacementKey = QStringLiteral("Placement");
const QString kSheetPlacement = QStringLiteral("Sheet");

struct NumeralsName {
    Numerals numerals;
    QLatin1String name;
};
const NumeralsName kNumeralsNames[] = {
    {Numerals::Arabic, QLatin1String("Arabic")},
    {Numerals::FullWidth, QLatin1String("FullWidth")},
    {Numerals::Kanji, QLatin1String("Kanji")},
};

struct OrientationName {
    PageOrientation orientation;
    QLatin1String name;
};
const OrientationName kOrientationNames[] = {
    {PageOrientation::Landscape, QLatin1String("Landscape")},
    {PageOrientation::Portrait, QLatin1String("Portrait")},
};

// The tenth field of a font record: the item is written vertically. The
// Windows program reads nine fields and ignores the rest.
const QString kVerticalMark = QStringLiteral("V");

QStringList LayoutSettingLines(const CertificateLayout& layout)
{
    QStringList lines;
    if (layout.DateNumerals != Numerals::Arabic) {
        for (const NumeralsName& entry : kNumeralsNames) {
            if (entry.numerals == layout.DateNumerals)
                lines.append(kNumeralsKey + QLatin1Char('=') + entry.name);
        }
    }
    if (layout.Orientation != PageOrientation::Landscape) {
        for (const OrientationName& entry : kOrientationNames) {
            if (entry.orientation == layout.Orientation)
                lines.append(kOrientationKey + QLatin1Char('=') + entry.name);
        }
    }
    if (layout.Paper != PaperSize::A4)
        lines.append(kPaperKey + QLatin1Char('=') + PaperSizeName(layout.Paper));
    if (layout.Fit == Placement::Sheet)
        lines.append(kPlacementKey + QLatin1Char('=') + kSheetPlacement);
    return lines;
}

// The settings of the lines after the records. A setting that is missing,
// or holds a value this program does not know, keeps its default.
void ApplyLayoutSettings(const QStringList& lines, CertificateLayout& layout)
{
    layout.DateNumerals = Numerals::Arabic;
    layout.Paper = PaperSize::A4;
    layout.Fit = Placement::PrintableArea;
    PageOrientation orientation = PageOrientation::Landscape;
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key.compare(kNumeralsKey, Qt::CaseInsensitive) == 0) {
            for (const NumeralsName& entry : kNumeralsNames) {
                if (value.compare(entry.name, Qt::CaseInsensitive) == 0)
                    layout.DateNumerals = entry.numerals;
            }
        } else if (key.compare(kOrientationKey, Qt::CaseInsensitive) == 0) {
            for (const OrientationName& entry : kOrientationNames) {
                if (value.compare(entry.name, Qt::CaseInsensitive) == 0)
                    orientation = entry.orientation;
            }
        } else if (key.compare(kPaperKey, Qt::CaseInsensitive) == 0) {
            layout.Paper = PaperSizeNamed(value).value_or(PaperSize::A4);
        } else if (key.compare(kPlacementKey, Qt::CaseInsensitive) == 0) {
            layout.Fit = value.compare(kSheetPlacement, Qt::CaseInsensitive) == 0 ? Placement::Sheet
                                                                                  : Placement::PrintableArea;
        }
    }
    layout.SetOrientation(orientation);
}

// What is written is always what the reader takes: a place or a size beyond
// the bounds (a font typed larger than any the file may hold) is written at
// the bound instead of making the whole file unreadable.
int WithinLayoutBounds(int coordinate)
{
    return std::clamp(coordinate, kMinLayoutCoordinate, kMaxLayoutCoordinate);
}

// A whole decimal number in the 32-bit signed range, with an optional sign.
bool ParseInt32(const QString& text, qint32& value)
{
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == QLatin1Char('-') || text.at(pos) == QLatin1Char('+')))
        negative = text.at(pos++) == QLatin1Char('-');
    if (pos == text.size())
        return false;
    qint64 magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        magnitude = magnitude * 10 + (c.unicode() - '0');
        if (magnitude > qint64(std::numeric_limits<qint32>::max()) + 1)
            return false;
    }
    const qint64 signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<qint32>::max())
        return false;
    value = qint32(signedValue);
    return true;
}

// Hands out the fields of one record in order; a missing field or a bad
// number makes the read fail at that field.
class FieldReader
{
public:
    explicit FieldReader(const QString& line)
        : fields_(SplitCommaText(line))
    {
    }

    bool Text(int index, QString& text) const
    {
        if (index >= fields_.size())
            return false;
        text = fields_.at(index);
        return true;
    }

    bool Number(int index, qint32& value) const
    {
        QString text;
        return Text(index, text) && ParseInt32(text, value);
    }

    bool NumberWithin(int index, int lowest, int highest, qint32& value) const
    {
        qint32 number = 0;
        if (!Number(index, number) || number < lowest || number > highest)
            return false;
        value = number;
        return true;
    }

    bool Coordinate(int index, qint32& value) const
    {
        return NumberWithin(index, kMinLayoutCoordinate, kMaxLayoutCoordinate, value);
    }

private:
    QStringList fields_;
};

// Applies one font record field by field, so that a bad field leaves the
// fields before it applied.
bool ApplyFontRecord(const QString& line, LayoutItem& item)
{
    const FieldReader fields(line);
    qint32 number = 0;
    if (!fields.Coordinate(0, number))
        return false;
    item.Pos.setX(number);
    if (!fields.Coordinate(1, number))
        return false;
    item.Pos.setY(number);
    if (!fields.NumberWithin(2, kMinFontPoints, kMaxFontPoints, number))
        return false;
    item.Font.SetSizePt(number);
    if (!fields.Number(3, number))
        return false;
    item.Font.Color = number;

    QString text;
    if (!fields.Text(4, text))
        return false;
    if (!text.isEmpty())
        item.Font.Face = text;

    LayoutFont& font = item.Font;
    font.Bold = font.Italic = font.Underline = font.StrikeOut = false;
    const struct {
        bool LayoutFont::*flag;
        QLatin1String mark;
    } styles[] = {
        {&LayoutFont::Bold, QLatin1String("B")},
        {&LayoutFont::Italic, QLatin1String("I")},
        {&LayoutFont::Underline, QLatin1String("U")},
        {&LayoutFont::StrikeOut, QLatin1String("S")},
    };
    int index = 5;
    for (const auto& style : styles) {
        if (!fields.Text(index++, text))
            return false;
        font.*style.flag = text == style.mark;
    }
    // The writing direction is this program's own field: a record without
    // it (every Windows file) is horizontal.
    font.Vertical = fields.Text(index, text) && text == kVerticalMark;
    return true;
}

bool ApplySealRecord(const QString& line, QPoint& seal)
{
    const FieldReader fields(line);
    qint32 number = 0;
    if (!fields.Coordinate(0, number))
        return false;
    seal.setX(number);
    if (!fields.Coordinate(1, number))
        return false;
    seal.setY(number);
    return true;
}

// The ten font records in file order.
template <typename Layout>
auto FontRecordItems(Layout& layout)
{
    std::array<decltype(&layout.Term), kFontRecordCount> items{};
    auto item = items.begin();
    for (CertificateText text : kCertificateTexts)
        *item++ = &layout.Labels[text];
    for (DatePart part : kDateParts)
        *item++ = &layout.DateLabels[part];
    *item = &layout.Term;
    return items;
}

QString LayoutFileText(const CertificateLayout& layout)
{
    QString text;
    for (const LayoutItem* item : FontRecordItems(layout))
        text += LayoutFontRecord(*item) + kLineEnd;
    text += QString::number(WithinLayoutBounds(layout.SealPos.x())) + QLatin1Char(',')
            + QString::number(WithinLayoutBounds(layout.SealPos.y())) + kLineEnd;
    for (const QString& line : LayoutSettingLines(layout))
        text += line + kLineEnd;
    return text;
}

} // namespace

QString LayoutFontRecord(const LayoutItem& item)
{
    const LayoutFont& font = item.Font;
    // Quotes in a face name are doubled so that the name reads back whole;
    // real face names hold none, so files stay as they always were.
    QString face = font.Face;
    face.replace(QLatin1Char('"'), QLatin1String("\"\""));
    QStringList fields{
        QString::number(WithinLayoutBounds(item.Pos.x())),
        QString::number(WithinLayoutBounds(item.Pos.y())),
        QString::number(std::clamp(font.SizePt(), kMinFontPoints, kMaxFontPoints)),
        QString::number(font.Color),
        QLatin1Char('"') + face + QLatin1Char('"'),
        font.Bold ? QStringLiteral("B") : QStringLiteral("x"),
        font.Italic ? QStringLiteral("I") : QStringLiteral("x"),
        font.Underline ? QStringLiteral("U") : QStringLiteral("x"),
        // The Windows program left a comma after "S" but not after "x";
        // readers count on it, since "S," reads as ten fields.
        font.StrikeOut ? QStringLiteral("S") : QStringLiteral("x"),
    };
    // The tenth field: "V" for a vertical item, else empty after "S" and
    // absent after "x", as the Windows program writes it.
    if (font.Vertical)
        fields.append(kVerticalMark);
    else if (font.StrikeOut)
        fields.append(QString());
    return fields.join(QLatin1Char(','));
}

FileResult LoadLayoutFile(const QString& path, CertificateLayout& layout)
{
    QByteArray bytes;
    if (FileResult read = ReadWholeFile(path, &bytes); !read) {
        if (read.status == FileResult::TooLarge)
            read.message = QStringLiteral("書式ファイル( ") + QFileInfo(path).fileName()
                           + QStringLiteral(" )を読めませんでした。\n") + FileTooLargeReason();
        else
            read.message.clear();
        return read;
    }
    const QStringList lines = SplitFileLines(DecodeFileText(bytes));
    // Past the end of the file a line reads as empty, so a short file fails
    // at its first missing record.
    auto line = [&lines](int index) { return index < lines.size() ? lines.at(index) : QString(); };

    auto broken = [&path](int index) { return FileResult::Failed(FileResult::Unreadable, path, QString(), index + 1); };
    int index = 0;
    for (LayoutItem* item : FontRecordItems(layout)) {
        if (!ApplyFontRecord(line(index), *item))
            return broken(index);
        ++index;
    }
    if (!ApplySealRecord(line(index), layout.SealPos))
        return broken(index);
    ApplyLayoutSettings(lines.mid(kRecordCount), layout);
    return FileResult::Done(path);
}

FileResult SaveLayoutFile(const QString& path, const CertificateLayout& layout)
{
    return WriteFileAtomically(path, LayoutFileBytes(layout));
}

QByteArray LayoutFileBytes(const CertificateLayout& layout)
{
    return EncodeFileText(LayoutFileText(layout));
}

QString LoadStartupLayout(const QString& currentFile, const QString& defaultFile, CertificateLayout& layout)
{
    const FileResult current = LoadLayoutFile(currentFile, layout);
    if (current)
        return QString();
    const FileResult fallback = LoadLayoutFile(defaultFile, layout);
    QStringList told;
    for (const FileResult& read : {current, fallback}) {
        if (!read.message.isEmpty())
            told.append(read.message);
    }
    if (told.isEmpty())
        return QString();
    return told.join(QLatin1Char('\n')) + QStringLiteral("\n既定の書式を使います。");
}

QString LoadProgramLayout(CertificateLayout& layout)
{
    return LoadStartupLayout(AppPaths::ProgramFile(kNowLayoutFile), AppPaths::ReadOnlyFile(kDefaultLayoutFile), layout);
}

} // namespace tsubasa
