#pragma once
// The certificates of one print run, one per page: entry k prints as page k + 1.
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include <QString>
#include <QVector>
#include <array>

namespace tsubasa {

// What goes on one certificate.
struct CertificateEntry {
    QString Grade; // grade-and-class line, printed in the grade-and-class label's place and font
    QString Name;  // student name
    QString Body;  // body text with the post name in place
    bool operator==(const CertificateEntry& o) const { return Grade == o.Grade && Name == o.Name && Body == o.Body; }
};

// The certificate of name on the post postName in class row of block: the
// grade-and-class line of a grade's class (第２学年３組), the special-support
// group's print name, or for a council officer the officer's own
// grade-and-class text, officerGrade; the body with the post name in place.
CertificateEntry CertificateFor(const IniData& data, int block, int row, const QString& postName, const QString& name,
                                const QString& officerGrade = QString());

struct PrintQueue {
    QVector<CertificateEntry> Entries;
    int FromPage = 1; // 1-based, inclusive
    int ToPage = 0;

    int Count() const { return Entries.size(); }
    void Clear();
    void Add(CertificateEntry entry);
    void Add(const QString& grade, const QString& name, const QString& body);
};

// The check boxes of the print selection dialog.
struct PrintSelection {
    std::array<std::array<bool, kMaxClasses>, kGrades> Classes{}; // [grade-1][class-1]
    bool CouncilOfficers = false;                                 // 会長など役員: council posts 1-5
    bool CouncilHeads = false;                                    // 専門部長: council posts 6 to the count
    bool Special = false;                                         // 特別支援学級
    bool operator==(const PrintSelection& o) const;
};

// The quick buttons of the print selection dialog.
enum class QuickChoice {
    ClearAll,      // 全て印刷解除
    CommitteeOnly, // 学級委員のみ: every class and the special-support group
    Grade1Only,    // １学年のみ
    Grade2Only,    // ２学年のみ
    Grade3Only,    // ３学年のみ
    CouncilOnly,   // 生徒会のみ
    SpecialOnly,   // 特別支援学級のみ
};

// The state every box takes on a quick button. A value outside the enum
// returns current unchanged.
PrintSelection QuickSelection(QuickChoice choice, const PrintSelection& current);

// Every box checked: all classes, both council boxes and the special-support group.
PrintSelection EverySelection();

// Clears queue and fills it in the fixed order: grades 1-3 class by class,
// council officers, council heads, the special-support group. Returns the
// number of entries; sets FromPage 1 and ToPage to that number.
int BuildPrintQueue(const IniData& data, const AppointeeTable& table, const PrintSelection& selection,
                    PrintQueue& queue);

} // namespace tsubasa
