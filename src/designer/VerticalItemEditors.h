#pragma once
// Small editors that a double-click opens on a vertical item: a vertical
// date has no spin boxes of its own to type in, a vertical term no box.
#include "data/CertificateDate.h"

#include <QDialog>
#include <QStringList>
#include <optional>
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace tsubasa {

class Prompts;

// The era, the year of the era, the month and the day, as the spin boxes of
// the horizontal date panel have them: in the numerals the date is printed
// in, a day past the month's end taken as its last, and a note under them
// while the date lies outside its era.
class DateEditPopup : public QDialog
{
    Q_OBJECT
public:
    explicit DateEditPopup(const EraDate& start, Numerals numerals = Numerals::Arabic, QWidget* parent = nullptr);
    ~DateEditPopup() override;

    // The date as edited; an era left empty keeps the one it started with.
    EraDate date() const;

    // Opens the editor below anchor through prompts; the edited date, or
    // none when cancelled.
    static std::optional<EraDate> edit(const EraDate& start, Numerals numerals, QWidget* anchor, Prompts& prompts);

    QLineEdit* eraEdit = nullptr;
    QSpinBox* yearSpin = nullptr;
    QSpinBox* monthSpin = nullptr;
    QSpinBox* daySpin = nullptr;
    QLabel* note = nullptr; // what was done to a typed day, or the era's warning

private:
    void limitDay();
    void showFormats();
    void showEraWarning();

    EraDate start_;
    Numerals numerals_;
};

// The term, typed or picked from the term box's list.
class TermEditPopup : public QDialog
{
    Q_OBJECT
public:
    TermEditPopup(const QString& start, const QStringList& choices, QWidget* parent = nullptr);
    QString term() const;

    static std::optional<QString> edit(const QString& start, const QStringList& choices, QWidget* anchor,
                                       Prompts& prompts);

    QComboBox* termBox = nullptr;
};

} // namespace tsubasa
