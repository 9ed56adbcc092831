/*
 * Builds the list of certificates for a print run from the appointee table and the checked boxes.
 * BuildPrintQueue walks the classes, council posts and special-support row in print order, skips
 * slots without a name, and has CertificateFor choose the grade line and put the post name into
 * the body. QuickSelection and EverySelection only work out check box states and never touch a
 * queue. Class and post counts from the settings are clamped before they index anything.
 */
#include "render/PrintQueue.h"

#include "data/TextHelpers.h"

#include <algorithm>

namespace tsubasa {

namespace {

constexpr int kCouncilBlock = BlockOf(Group::Council);
constexpr int kSpecialBlock = BlockOf(Group::Special);
constexpr int kOfficerPosts = 5; // 会長など役員; 専門部長 are the posts after them

// Hand-edited settings may hold any count; the table has no more rows or posts.
int ClampedClasses(int count)
{
    return std::clamp(count, 0, kMaxClasses);
}
int ClampedPosts(int count)
{
    return std::clamp(count, 0, kMaxPosts);
}

// Slot k, then slot 15 + k, of every committee post of one class row.
void AddCommitteeRow(const IniData& data, const AppointeeTable& table, int block, int row, PrintQueue& queue)
{
    // Slots and posts count from 1, the name array from 0: post 2 reads slots 2 and kMaxPosts + 2,
    // both titled CommitteePostName[1]. A post thus yields two, one or no certificates.
    for (int k = 1; k <= ClampedPosts(data.CommitteePostCount); ++k) {
        for (int slot : {k, kMaxPosts + k}) {
            const QString& name = table.Slot(block, row, slot);
            if (!name.isEmpty())
                queue.Add(CertificateFor(data, block, row, data.CommitteePostName[k - 1], name));
        }
    }
}

// One officer per council post; the officer's own grade-and-class text sits in
// the second slot of the post.
void AddCouncilPosts(const IniData& data, const AppointeeTable& table, int firstPost, int lastPost, PrintQueue& queue)
{
    // With firstPost above lastPost the loop does not run, which BuildPrintQueue relies on when
    // there are no department heads.
    for (int k = firstPost; k <= lastPost; ++k) {
        const QString& name = table.Slot(kCouncilBlock, 1, k);
        if (name.isEmpty())
            continue;
        queue.Add(CertificateFor(data, kCouncilBlock, 1, data.CouncilPostName[k - 1], name,
                                 table.Slot(kCouncilBlock, 1, kMaxPosts + k)));
    }
}

} // namespace

CertificateEntry CertificateFor(const IniData& data, int block, int row, const QString& postName, const QString& name,
                                const QString& officerGrade)
{
    CertificateEntry entry;
    // officerGrade counts for the council block alone. For a class the block number is the grade,
    // as BuildPrintQueue passes it.
    if (block == kCouncilBlock)
        entry.Grade = officerGrade;
    else if (block == kSpecialBlock)
        entry.Grade = data.SpecialClassName;
    else
        entry.Grade = GradeClassLine(block, row);
    entry.Name = name;
    entry.Body = InsertPostName(data.BodyText, postName);
    return entry;
}

void PrintQueue::Clear()
{
    Entries.clear();
    // Page 1 to page 0 is the empty range.
    FromPage = 1;
    ToPage = 0;
}

void PrintQueue::Add(CertificateEntry entry)
{
    // The page range stays as it was; BuildPrintQueue sets it after the last entry.
    Entries.append(std::move(entry));
}

void PrintQueue::Add(const QString& grade, const QString& name, const QString& body)
{
    Entries.append({grade, name, body});
}

bool PrintSelection::operator==(const PrintSelection& o) const
{
    return Classes == o.Classes && CouncilOfficers == o.CouncilOfficers && CouncilHeads == o.CouncilHeads
           && Special == o.Special;
}

PrintSelection QuickSelection(QuickChoice choice, const PrintSelection& current)
{
    PrintSelection s; // every box off
    // Fills all kMaxClasses boxes, also those past the class count; BuildPrintQueue does not visit
    // the surplus.
    auto checkGrade = [&s](int grade) { s.Classes[grade - 1].fill(true); };
    switch (choice) {
    case QuickChoice::ClearAll:
        break;
    case QuickChoice::CommitteeOnly:
        checkGrade(1);
        checkGrade(2);
        checkGrade(3);
        s.Special = true;
        break;
    case QuickChoice::Grade1Only:
        checkGrade(1);
        break;
    case QuickChoice::Grade2Only:
        checkGrade(2);
        break;
    case QuickChoice::Grade3Only:
        checkGrade(3);
        break;
    case QuickChoice::CouncilOnly:
        s.CouncilOfficers = true;
        s.CouncilHeads = true;
        break;
    case QuickChoice::SpecialOnly:
        s.Special = true;
        break;
    default:
        return current;
    }
    return s;
}

int BuildPrintQueue(const IniData& data, const AppointeeTable& table, const PrintSelection& selection,
                    PrintQueue& queue)
{
    queue.Clear();
    for (int g = 1; g <= kGrades; ++g) {
        // The clamp also keeps c - 1 inside the selection's array of kMaxClasses.
        for (int c = 1; c <= ClampedClasses(data.ClassCount[g - 1]); ++c) {
            if (selection.Classes[g - 1][c - 1])
                AddCommitteeRow(data, table, g, c, queue);
        }
    }
    // Posts beyond the council count are neither shown nor editable, so
    // whatever an earlier, larger count left in them is not printed.
    const int councilPosts = ClampedPosts(data.CouncilPostCount);
    // A council count of 3 gives officers 1 to 3 and an empty range 6 to 3 for the heads; a count
    // of 8 gives 1 to 5 and 6 to 8.
    if (selection.CouncilOfficers)
        AddCouncilPosts(data, table, 1, std::min(kOfficerPosts, councilPosts), queue);
    if (selection.CouncilHeads)
        AddCouncilPosts(data, table, kOfficerPosts + 1, councilPosts, queue);
    if (selection.Special)
        AddCommitteeRow(data, table, kSpecialBlock, 1, queue);
    queue.FromPage = 1;
    queue.ToPage = queue.Count();
    return queue.Count();
}

PrintSelection EverySelection()
{
    // CommitteeOnly already checks every class and the special-support group, so just the council
    // boxes are left to set.
    PrintSelection all = QuickSelection(QuickChoice::CommitteeOnly, PrintSelection());
    all.CouncilOfficers = all.CouncilHeads = true;
    return all;
}

} // namespace tsubasa
