#include "designer/VerticalItemEditors.h"

#include "widgets/FieldText.h"
#include "widgets/NumberField.h"
#include "widgets/Prompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tsubasa {

namespace {

void placeBelow(QDialog& dialog, QWidget* anchor)
{
    if (anchor)
        dialog.move(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

DateEditPopup::DateEditPopup(const EraDate& start, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , start_(start)
{
    setObjectName(QStringLiteral("dateEditPopup"));
    setWindowTitle(QStringLiteral("日付"));
    eraEdit = new QLineEdit(start.Era, this);
    eraEdit->setObjectName(QStringLiteral("eraEdit"));
    eraEdit->setMaximumWidth(80);
    RefuseFieldBreaks(eraEdit);
    const auto makeSpin = [this](const char* name, int max, int value) {
        auto* spin = new QSpinBox(this);
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(1, max);
        spin->setValue(value);
        AcceptWideDigits(spin);
        return spin;
    };
    yearSpin = makeSpin("yearSpin", 9999, start.Year);
    monthSpin = makeSpin("monthSpin", 12, start.Month);
    daySpin = makeSpin("daySpin", 31, start.Day);
    limitDay();
    daySpin->setValue(start.Day);
    connect(yearSpin, &QSpinBox::valueChanged, this, &DateEditPopup::limitDay);
    connect(monthSpin, &QSpinBox::valueChanged, this, &DateEditPopup::limitDay);
    connect(eraEdit, &QLineEdit::textChanged, this, &DateEditPopup::limitDay);

    auto* row = new QHBoxLayout;
    row->addWidget(eraEdit);
    row->addWidget(yearSpin);
    row->addWidget(new QLabel(QStringLiteral("年"), this));
    row->addWidget(monthSpin);
    row->addWidget(new QLabel(QStringLiteral("月"), this));
    row->addWidget(daySpin);
    row->addWidget(new QLabel(QStringLiteral("日"), this));
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(okCancel(this));
}

void DateEditPopup::limitDay()
{
    daySpin->setMaximum(DaysInMonth(date().Era, yearSpin->value(), monthSpin->value()));
}

EraDate DateEditPopup::date() const
{
    const QString era = eraEdit->text().trimmed();
    return {era.isEmpty() ? start_.Era : eraEdit->text(), yearSpin->value(), monthSpin->value(), daySpin->value()};
}

std::optional<EraDate> DateEditPopup::edit(const EraDate& start, QWidget* anchor, Prompts& prompts)
{
    DateEditPopup popup(start, anchor);
    placeBelow(popup, anchor);
    if (prompts.exec(popup) != QDialog::Accepted)
        return std::nullopt;
    return popup.date();
}

TermEditPopup::TermEditPopup(const QString& start, const QStringList& choices, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("termEditPopup"));
    setWindowTitle(QStringLiteral("学期"));
    termBox = new QComboBox(this);
    termBox->setObjectName(QStringLiteral("termBox"));
    termBox->setEditable(true);
    termBox->addItems(choices);
    termBox->setInsertPolicy(QComboBox::NoInsert);
    termBox->setEditText(start);
    RefuseFieldBreaks(termBox->lineEdit());
    auto* column = new QVBoxLayout(this);
    column->addWidget(termBox);
    column->addWidget(okCancel(this));
}

QString TermEditPopup::term() const
{
    return termBox->currentText();
}

std::optional<QString> TermEditPopup::edit(const QString& start, const QStringList& choices, QWidget* anchor,
                                           Prompts& prompts)
{
    TermEditPopup popup(start, choices, anchor);
    placeBelow(popup, anchor);
    if (prompts.exec(popup) != QDialog::Accepted)
        return std::nullopt;
    return popup.term();
}

} // namespace tsubasa
