/*
 * Fits a tab bar to a group of names by adding and removing tabs at its end only; SetClassTabs
 * takes the number of class tabs from ClassesOfGrade, which bounds the stored count.
 */
#include "entry/ClassTabs.h"

#include "data/AppointeeTable.h"
#include "data/IniData.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>

namespace tsubasa {

int ClassesOfGrade(const IniData& ini, int gradeIndex)
{
    if (gradeIndex < 0 || gradeIndex >= kGrades)
        return 0;
    return std::clamp(ini.ClassCount[gradeIndex], 0, kMaxClasses);
}

void SetClassTabs(QTabBar& tabs, const IniData& ini, int shownGroup, int group)
{
    const QSignalBlocker blocker(tabs);
    // The tabs of a non-grade group bear other texts, so they go first. Tabs left by a grade
    // already read right: going from 3 classes to 5 adds just 4組 and 5組.
    if (shownGroup >= kGrades) {
        while (tabs.count() > 0)
            tabs.removeTab(tabs.count() - 1);
    }
    if (group < kGrades) {
        const int wanted = ClassesOfGrade(ini, group);
        for (int c = tabs.count() + 1; c <= wanted; ++c)
            tabs.addTab(QString::number(c) + QStringLiteral("組"));
        while (tabs.count() > wanted)
            tabs.removeTab(tabs.count() - 1);
        return;
    }
    while (tabs.count() > 0)
        tabs.removeTab(tabs.count() - 1);
    tabs.addTab(GroupAtIndex(group) == Group::Council ? QStringLiteral("役員") : ini.SpecialClassName);
}

} // namespace tsubasa
