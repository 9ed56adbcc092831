#pragma once
// The initial settings dialog (初期設定): classes per grade and the roster
// file of each grade and of the special-support group.
#include "data/IniData.h"

#include <QDialog>
#include <QPoint>
#include <array>
#include <functional>

class QLineEdit;
class QSpinBox;
class QToolButton;

class ClassSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // designerPos and nonClientHeight place the dialog below the designer
    // window's menu bar.
    ClassSettingsDialog(IniData& ini, QPoint designerPos, int nonClientHeight, QWidget* parent = nullptr);

    // Asks for a roster file, starting in folder with fileName preselected
    // (both may be empty); the chosen full path, or empty when cancelled.
    // Replaceable for tests; the real file dialog by default.
    std::function<QString(const QString& folder, const QString& fileName)> chooseRosterFile;

    std::array<QSpinBox*, kGrades> classCountSpins{};          // grades 1-3
    std::array<QLineEdit*, kRosterGroups> rosterFileEdits{};    // grades 1-3, special-support
    std::array<QToolButton*, kRosterGroups> rosterOpenButtons{};

    // Chooses the roster file of group 1-4; the choice is in force at once,
    // whether the dialog then ends with OK or Cancel.
    void chooseRoster(int group);

    // OK: the class counts go into the settings.
    void accept() override;

private:
    void build();
    void showRoster(int group);

    IniData& ini_;
};
