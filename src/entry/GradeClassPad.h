#pragma once
// The grade-and-class pad: a small modal dialog in which the user picks the
// grade and class of a student council officer.
#include <QDialog>
#include <QRect>

class QButtonGroup;
class QListWidget;
class QPushButton;

namespace tsubasa {
struct IniData;

// Where the pad stands: against the right edge of the name input pad
// (padFrame, its outer rectangle), its top level with the upper part of
// the name pad's grid.
QPoint GradeClassPadPlace(const QRect& padFrame, int gridHeight, int topPanelTop, int topPanelHeight,
                          int bottomPanelHeight);

class GradeClassPad : public QDialog
{
    Q_OBJECT
public:
    explicit GradeClassPad(const IniData& ini, QWidget* parent = nullptr);

    // Fills the class list with the classes of grade index (0 is grade 1);
    // a class chosen before is lost with the old list.
    void chooseGrade(int index);

    int chosenGrade() const; // 0 for grade 1, -1 when none is chosen
    int chosenClass() const; // 0 for the first class, -1 when none is chosen

    // "第２学年３組" for the choice, or empty when the grade or the class is missing.
    QString gradeClassText() const;

    QButtonGroup* gradeButtons = nullptr;
    QListWidget* classList = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    const IniData& ini_;
};

} // namespace tsubasa
