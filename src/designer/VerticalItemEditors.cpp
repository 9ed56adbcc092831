/*
 * Runs two small modal dialogs, one for a date and one for a term, each opened under its item by a
 * static edit() that returns the new value, or nothing on cancel. In the date dialog a change of
 * era, year or month resets the day's upper limit, a change of era also renews how the numbers are
 * shown, and the end of an edit checks the date against its era. The message about a typed day and
 * the era warning share one note label. The dialogs only return a value; using it is up to the
 * caller.
 */
#include "designer/VerticalItemEditors.h"

#include "designer/DateSpinBox.h"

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

// The dialog is a window of its own, so the anchor's bottom left corner is turned into screen
// coordinates. Without an anchor its place is left to Qt.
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

DateEditPopup::DateEditPopup(const EraDate& start, Numerals numerals, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , start_(start)
    , numerals_(numerals)
{
    setObjectName(QStringLiteral("dateEditPopup"));
    setWindowTitle(QStringLiteral("日付"));
    eraEdit = new QLineEdit(start.Era, this);
    eraEdit->setObjectName(QStringLiteral("eraEdit"));
    eraEdit->setMaximumWidth(80);
    RefuseFieldBreaks(eraEdit);
    // The members are plain QSpinBox pointers, but each box made here is a DateSpinBox;
    // showFormats() casts them back and relies on that.
    const auto makeSpin = [this](const char* name, int max, int value) {
        auto* spin = new DateSpinBox(this);
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(1, max);
        spin->setValue(value);
        AcceptWideDigits(spin);
        return spin;
    };
    yearSpin = makeSpin("yearSpin", 9999, start.Year);
    monthSpin = makeSpin("monthSpin", 12, start.Month);
    auto* day = makeSpin("daySpin", 31, start.Day);
    daySpin = day;
    day->setTypedMaximum(31);
    note = new QLabel(this);
    note->setObjectName(QStringLiteral("dateNote"));
    note->setWordWrap(true);
    note->hide();
    limitDay();
    daySpin->setValue(start.Day);
    showFormats();
    // With 31 typed in month 4 and 30 taken, the note reads 4月は30日までです。31日は30日にしました。 One arg()
    // fills both places of %2.
    connect(day, &DateSpinBox::typedPastMaximum, this, [this](int typed, int taken) {
        note->setText(
            QStringLiteral("%1月は%2日までです。%3日は%2日にしました。").arg(monthSpin->value()).arg(taken).arg(typed));
        note->show();
    });
    connect(yearSpin, &QSpinBox::valueChanged, this, &DateEditPopup::limitDay);
    connect(monthSpin, &QSpinBox::valueChanged, this, &DateEditPopup::limitDay);
    // The day's limit depends on the era too, as the year is counted within it: the same year
    // number can be a leap year in one era and not in another.
    connect(eraEdit, &QLineEdit::textChanged, this, &DateEditPopup::limitDay);
    connect(eraEdit, &QLineEdit::textChanged, this, &DateEditPopup::showFormats);
    for (QSpinBox* spin : {yearSpin, monthSpin, daySpin})
        connect(spin, &QSpinBox::editingFinished, this, &DateEditPopup::showEraWarning);
    connect(eraEdit, &QLineEdit::editingFinished, this, &DateEditPopup::showEraWarning);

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
    column->addWidget(note);
    column->addWidget(okCancel(this));
    // A starting date outside its era gets its warning at once, before anything is edited.
    showEraWarning();
}

// The slots and the lambda on the day box are connected with the popup as receiver or context, so
// disconnecting by receiver reaches them all.
DateEditPopup::~DateEditPopup()
{
    // QWidget's destructor closes the window after this part is gone; the focus
    // leaving a spin box then finishes its editing, which must reach no slot here.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// Lowering the maximum also lowers a day beyond it: with 31 set, changing the month to 4 leaves
// 30, and going back to month 3 does not bring 31 back.
void DateEditPopup::limitDay()
{
    daySpin->setMaximum(DaysInMonth(date().Era, yearSpin->value(), monthSpin->value()));
}

void DateEditPopup::showFormats()
{
    // The numbers as the certificate prints them (元年 and a Western year
    // depend on the era).
    const Numerals numerals = numerals_;
    if (numerals == Numerals::Arabic)
        return;
    const QString era = date().Era;
    // The era is copied into the function, so a later change of era must come through here again;
    // the textChanged of eraEdit sees to that.
    static_cast<DateSpinBox*>(yearSpin)->setFormat(
        [era, numerals](int year) { return YearNumeral(era, year, numerals); });
    for (QSpinBox* spin : {monthSpin, daySpin})
        static_cast<DateSpinBox*>(spin)->setFormat([numerals](int n) { return NumberText(n, numerals); });
}

void DateEditPopup::showEraWarning()
{
    const QString warning = EraRangeWarning(date());
    // A warning replaces whatever the note says. Without one, the note is hidden only if its text
    // has the phrase that marks an era warning, so a message about a typed day stays.
    if (!warning.isEmpty()) {
        note->setText(warning + QStringLiteral("このままでも印刷できます。"));
        note->show();
    } else if (note->text().contains(QStringLiteral("の日付です"))) {
        note->hide(); // the date is back within its era
    }
}

EraDate DateEditPopup::date() const
{
    // Trimmed for the test only: an era of nothing but blanks counts as empty, while any other
    // text is returned with its blanks.
    const QString era = eraEdit->text().trimmed();
    return {era.isEmpty() ? start_.Era : eraEdit->text(), yearSpin->value(), monthSpin->value(), daySpin->value()};
}

std::optional<EraDate> DateEditPopup::edit(const EraDate& start, Numerals numerals, QWidget* anchor, Prompts& prompts)
{
    DateEditPopup popup(start, numerals, anchor);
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
    // Adding items to an empty box selects the first and puts it in the edit, so the starting term
    // is set after them. It need not be one of the choices.
    termBox->setEditText(start);
    // The box has a line edit only once it is editable.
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
