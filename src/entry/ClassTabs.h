#pragma once
// The class tabs shared by the name input pad and the roster window.
#include <QString>

class QTabBar;

namespace tsubasa {
struct IniData;

// Replaces the tabs of shownGroup by those of group: for a grade one tab
// per class ("1組", "12組"), keeping the tabs it shares with a grade shown
// before and adding or removing the rest; "役員" for the council; the
// special-support print name for that group. No tab is selected here and
// no signal of tabs is sent.
void SetClassTabs(QTabBar& tabs, const IniData& ini, int shownGroup, int group);

// The number of classes of a grade index, within the table's 0 to 20.
int ClassesOfGrade(const IniData& ini, int gradeIndex);

} // namespace tsubasa
