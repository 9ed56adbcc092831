/*
 * Stores one correction per printer in a list and turns that list into text records and back. Set
 * keeps the table's rules: no empty name, no zero offset, no printer twice, no value beyond the
 * limit. FromRecords and the comparison rely on them, and on Find giving zero for an unknown
 * printer.
 */
#include "data/PrinterOffsets.h"

#include <QUrl>
#include <algorithm>
#include <cmath>

namespace tsubasa {

PrinterOffset PrinterOffsetTable::Find(const QString& printer) const
{
    for (const Entry& entry : entries_) {
        if (entry.printer == printer)
            return entry.offset;
    }
    return {};
}

void PrinterOffsetTable::Set(const QString& printer, PrinterOffset offset)
{
    offset.RightTenths = std::clamp(offset.RightTenths, -kMaxOffsetTenths, kMaxOffsetTenths);
    offset.DownTenths = std::clamp(offset.DownTenths, -kMaxOffsetTenths, kMaxOffsetTenths);
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&printer](const Entry& entry) { return entry.printer == printer; });
    if (offset.IsZero()) {
        if (found != entries_.end())
            entries_.erase(found);
        return;
    }
    if (found != entries_.end())
        found->offset = offset;
    else if (!printer.isEmpty())
        entries_.append({printer, offset});
}

// Offsets of 20 and -15 tenths give "2.0,-1.5,name". Encoding turns a comma in the name into %2C.
QStringList PrinterOffsetTable::Records() const
{
    QStringList records;
    for (const Entry& entry : entries_)
        records << OffsetMmText(entry.offset.RightTenths) + QLatin1Char(',') + OffsetMmText(entry.offset.DownTenths)
                       + QLatin1Char(',') + QString::fromLatin1(QUrl::toPercentEncoding(entry.printer));
    return records;
}

PrinterOffsetTable PrinterOffsetTable::FromRecords(const QStringList& records)
{
    PrinterOffsetTable table;
    for (const QString& record : records) {
        const QStringList fields = record.split(QLatin1Char(','));
        if (fields.size() < 3)
            continue;
        // The name is encoded, so it holds no comma; a stray one stays part of it.
        const QString printer = QUrl::fromPercentEncoding(fields.mid(2).join(QLatin1Char(',')).trimmed().toUtf8());
        // The first nonzero record of a printer wins; one that reads as zero stores nothing, so a
        // later one still counts.
        if (printer.isEmpty() || table.Find(printer) != PrinterOffset())
            continue;
        table.Set(printer, {OffsetTenthsFromText(fields.at(0)), OffsetTenthsFromText(fields.at(1))});
    }
    return table;
}

// Order does not matter: with equal sizes and no printer twice, one direction is enough.
bool PrinterOffsetTable::operator==(const PrinterOffsetTable& o) const
{
    if (entries_.size() != o.entries_.size())
        return false;
    for (const Entry& entry : entries_) {
        if (o.Find(entry.printer) != entry.offset)
            return false;
    }
    return true;
}

QString OffsetMmText(int tenths)
{
    // The sign is added separately, since -5 / 10 is 0 and would lose it; -5 gives "-0.5".
    const QString digits = QString::number(std::abs(tenths) / 10) + QLatin1Char('.')
                           + QString::number(std::abs(tenths) % 10);
    return tenths < 0 ? QLatin1Char('-') + digits : digits;
}

int OffsetTenthsFromText(const QString& text)
{
    bool ok = false;
    const double mm = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(mm))
        return 0;
    const double tenths = std::round(mm * 10);
    // "20.1" gives 201 and so reads as 0, where Set would hold it at 200. The test also keeps the
    // cast within int.
    if (std::abs(tenths) > kMaxOffsetTenths)
        return 0;
    return int(tenths);
}

} // namespace tsubasa
