#pragma once
// 位置の調整: how far each printer's pages are moved to make up for where
// that printer puts the page on the sheet, kept by printer name.
#include <QString>
#include <QStringList>
#include <QVector>

namespace tsubasa {

// The largest correction a teacher may enter, in tenths of a millimetre.
constexpr int kMaxOffsetTenths = 200;

// A correction in tenths of a millimetre, right and down positive.
struct PrinterOffset {
    int RightTenths = 0;
    int DownTenths = 0;
    bool IsZero() const { return RightTenths == 0 && DownTenths == 0; }
    bool operator==(const PrinterOffset& o) const { return RightTenths == o.RightTenths && DownTenths == o.DownTenths; }
    bool operator!=(const PrinterOffset& o) const { return !(*this == o); }
};

class PrinterOffsetTable
{
public:
    // The printer's correction; none stored is zero.
    PrinterOffset Find(const QString& printer) const;
    // Stores the printer's correction (values beyond the limit are held
    // at it); zero removes the printer from the table.
    void Set(const QString& printer, PrinterOffset offset);
    bool IsEmpty() const { return entries_.isEmpty(); }
    int Count() const { return int(entries_.size()); }

    // One record per printer, as the settings file keeps them:
    // "right,down,name", the millimetres with one decimal and the name
    // percent-encoded (UTF-8), so that any name (with '=', '[', ';', or
    // characters the file's code page lacks) survives the file.
    QStringList Records() const;
    // The table from such records. A record without a name is skipped; a
    // number that cannot be read, or one beyond the limit, is read as 0.
    static PrinterOffsetTable FromRecords(const QStringList& records);

    bool operator==(const PrinterOffsetTable& o) const;
    bool operator!=(const PrinterOffsetTable& o) const { return !(*this == o); }

private:
    struct Entry {
        QString printer;
        PrinterOffset offset;
    };
    QVector<Entry> entries_;
};

// Millimetres with one decimal ("2.0", "-1.5") from tenths, and back; a
// text that is no such number, or beyond the limit, reads as 0.
QString OffsetMmText(int tenths);
int OffsetTenthsFromText(const QString& text);

} // namespace tsubasa
