#pragma once
// Who holds which post: 5 blocks (grades 1-3, council, special-support
// group) x 20 class rows x 30 slots. Slot k and slot 15 + k are the two
// entries of post k. All numbers here are 1-based.
#include "data/CommaText.h"
#include "data/FileResult.h"
#include "data/IniData.h"
#include <QString>
#include <array>

namespace tsubasa {

enum class Group { Grade1 = 1, Grade2 = 2, Grade3 = 3, Council = 4, Special = 5 };

// The three ways the groups are counted, and the one place they convert:
// - the table's blocks and the data file count them 1-5 as Group does;
// - name entry's group buttons and tabs count them from 0 (grades 0-2,
//   council 3, special-support group 4);
// - the roster files (settings' RosterFile, the roster window's buttons)
//   count 1-4: the grades, then the special-support group; the council has
//   no roster.
constexpr int BlockOf(Group group)
{
    return static_cast<int>(group);
}
constexpr int IndexOf(Group group)
{
    return BlockOf(group) - 1;
}
constexpr Group GroupAtIndex(int index)
{
    return static_cast<Group>(index + 1);
}
constexpr int RosterNumberOf(Group group)
{
    return group == Group::Special ? 4 : BlockOf(group);
}

class AppointeeTable
{
public:
    static constexpr int kBlocks = 5;
    static constexpr int kRows = kMaxClasses;
    static constexpr int kSlots = 2 * kMaxPosts;

    QString& Slot(int block, int row, int slot);
    const QString& Slot(int block, int row, int slot) const;

    // Empties every row and slot of the block.
    void ClearBlock(int block);

    // Empties every block, the special-support group's too.
    void Clear();

    bool operator==(const AppointeeTable& other) const { return slots_ == other.slots_; }

private:
    static int index(int block, int row, int slot);
    std::array<QString, kBlocks * kRows * kSlots> slots_;
};

// "指定された( name )がありません" with the file name without its folder.
QString MissingFileMessage(const QString& path);

// Reads the data file named by data.LastFile. The file is parsed whole
// first: on success the term, date, counts and every name are replaced (a
// file without special-support names leaves that group empty); on a
// missing file nothing changes and LastFile keeps its value; on any other failure nothing changes except
// that LastFile is emptied. Bytes that stand for no character are read as
// U+FFFD and named, with their first line, in the result's warning.
// Missing, or Unreadable with the line that could not be taken (0 when the
// file could not be read at all).
FileResult LoadDataFile(IniData& data, AppointeeTable& table);

// Writes the data file named by data.LastFile through a temporary file and
// rename: CP932 with CR LF, or UTF-8 with BOM when a text does not fit CP932.
// Blocks 1-4, then block 5 as a fifth block when it holds a name. A file
// written as UTF-8 is Ok with a warning naming the character that needs it;
// a file that could not be written is WriteFailed.
FileResult SaveDataFile(const IniData& data, const AppointeeTable& table);

// What the user is told when the data file at path was saved as UTF-8 because
// of character: the Windows program cannot read it.
QString SavedAsUtf8Warning(const QString& path, const QString& character);

// The exact bytes SaveDataFile writes.
QByteArray DataFileBytes(const IniData& data, const AppointeeTable& table);

} // namespace tsubasa
