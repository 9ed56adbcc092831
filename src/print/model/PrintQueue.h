#pragma once
// The certificates of one print run, one per page: entry k prints as page k + 1.
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include <QString>
#include <QVector>
#include <array>

struct PrintQueue {
    QVector<QString> Grade;  // grade-and-class line, printed in grade1's place and font
    QVector<QString> Name;   // student name (name1)
    QVector<QString> Ninsho; // body text with the post name in place (ninsho1)
    int FromPage = 1;        // 1-based, inclusive
    int ToPage = 0;

    int Count() const { return Grade.size(); }
    void Clear();
    void Add(const QString& grade, const QString& name, const QString& ninsho);
};

// The check boxes of the print selection dialog.
struct PrintSelection {
    std::array<std::array<bool, kMaxClasses>, kGrades> Classes{}; // [grade-1][class-1]
    bool CouncilOfficers = false; // 会長など役員: council posts 1-5
    bool CouncilHeads = false;    // 専門部長: council posts 6 to the count
    bool Special = false;         // 特別支援学級
    bool operator==(const PrintSelection& o) const;
};

// The quick buttons 1-7 (全て印刷解除, 学級委員のみ, １学年のみ, ２学年のみ,
// ３学年のみ, 生徒会のみ, 特別支援学級のみ): the state every box takes.
// Any other number returns current unchanged.
PrintSelection QuickSelection(int tag, const PrintSelection& current);

// Every box checked: all classes, both council boxes and the special-support group.
PrintSelection EverySelection();

// Clears queue and fills it in the fixed order: grades 1-3 class by class,
// council officers, council heads, the special-support group. Returns the
// number of entries; sets FromPage 1 and ToPage to that number.
int BuildPrintQueue(const IniData& data, const AppointeeTable& table, const PrintSelection& selection,
                    PrintQueue& queue);
