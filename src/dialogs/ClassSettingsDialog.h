#pragma once
// The initial settings dialog (初期設定): classes per grade and the roster
// file of each grade and of the special-support group.
#include "data/AppointeeTable.h"
#include "data/IniData.h"

#include <QDialog>
#include <QPoint>
#include <array>
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace tsubasa {

class Prompts;

class ClassSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // designerPos and nonClientHeight place the dialog below the designer
    // window's menu bar; table is read to warn before classes holding names
    // are dropped.
    // Files are chosen and questions asked through prompts.
    ClassSettingsDialog(IniData& ini, const AppointeeTable& table, QPoint designerPos, int nonClientHeight,
                        Prompts& prompts, QWidget* parent = nullptr);

    std::array<QSpinBox*, kGrades> classCountSpins{};        // grades 1-3
    std::array<QLineEdit*, kRosterGroups> rosterFileEdits{}; // grades 1-3, special-support
    std::array<QToolButton*, kRosterGroups> rosterOpenButtons{};
    std::array<QToolButton*, kRosterGroups> rosterClearButtons{};

    // Chooses the roster file of group 1-4; the choice is in force at once,
    // whether the dialog then ends with OK or Cancel.
    void chooseRoster(int group);
    // Takes the roster file away from group 1-4, in force at once as a choice is.
    void clearRoster(int group);

    // OK: the class counts go into the settings, after a question when a
    // lower count leaves classes with names out.
    void accept() override;

private:
    void build();
    void showRoster(int group);

    QString droppedNamesWarning() const;

    IniData& ini_;
    const AppointeeTable& table_;
    Prompts& prompts_;
};

} // namespace tsubasa
