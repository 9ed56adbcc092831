/*
 * Shows a modal calendar with the selected day written below it as a Japanese era date. The
 * calendar holds the only copy of the selection: the today button and the starting date set it,
 * its change signal rewrites the label, and the result is read back from it after the dialog is
 * accepted. Cancelling gives no date.
 */
#include "widgets/DateChooserDialog.h"

#include "data/CertificateDate.h"
#include "widgets/NumberField.h"

#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace tsubasa {

namespace {

// The Gregorian calendar came into use in Japan on 明治6年1月1日; an era
// year before it would not name the day the calendar shows.
const QDate kFirstDay(1873, 1, 1);
const QDate kLastDay(9999, 12, 31);

} // namespace

DateChooserDialog::DateChooserDialog(const QDate& start, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dateChooserDialog"));
    setWindowTitle(QStringLiteral("日付を選ぶ"));

    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("dateCalendar"));
    calendar_->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    calendar_->setDateRange(kFirstDay, kLastDay);
    calendar_->setGridVisible(true);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The year the calendar shows can be typed.
    for (QAbstractSpinBox* year : calendar_->findChildren<QAbstractSpinBox*>())
        AcceptWideDigits(year);

    eraDateLabel_ = new QLabel(this);
    eraDateLabel_->setObjectName(QStringLiteral("eraDateLabel"));
    eraDateLabel_->setAlignment(Qt::AlignCenter);

    todayButton_ = new QPushButton(QStringLiteral("今日(&T)"), this);
    todayButton_->setObjectName(QStringLiteral("todayButton"));
    // Keeps Enter from pressing this button when it has the focus.
    todayButton_->setAutoDefault(false);
    connect(todayButton_, &QPushButton::clicked, this, [this] { setSelectedDate(QDate::currentDate()); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click on a day takes it at once.
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
    // Connected before the starting date is set below, so that change reaches the label too.
    connect(calendar_, &QCalendarWidget::selectionChanged, this, &DateChooserDialog::showEraDate);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(todayButton_);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar_);
    layout->addWidget(eraDateLabel_);
    layout->addLayout(bottom);

    setSelectedDate(start.isValid() ? start : QDate::currentDate());
    // A new calendar already has today selected, so starting on today signals no change and the
    // label would stay empty without this call.
    showEraDate();
}

QDate DateChooserDialog::selectedDate() const
{
    return calendar_->selectedDate();
}

void DateChooserDialog::setSelectedDate(const QDate& date)
{
    calendar_->setSelectedDate(date);
    // The page follows the day the calendar took, not the one asked for, since the calendar keeps
    // its selection within its date range.
    calendar_->setCurrentPage(calendar_->selectedDate().year(), calendar_->selectedDate().month());
}

void DateChooserDialog::showEraDate()
{
    const std::optional<EraDate> date = JapaneseDateOf(selectedDate());
    if (!date) {
        // Without this the label would go on showing the era date of the day selected before.
        eraDateLabel_->clear();
        return;
    }
    // The first year of an era is written 元, not 1: Era 令和, Year 1, Month 5, Day 1 gives 令和元年5月1日,
    // and Year 2 gives 令和2年5月1日.
    const QString year = date->Year == 1 ? QStringLiteral("元") : QString::number(date->Year);
    // Era and year fill %1 and %2 in one pass; the later calls then take the lowest marker left,
    // so month must come before day.
    eraDateLabel_->setText(QStringLiteral("%1%2年%3月%4日").arg(date->Era, year).arg(date->Month).arg(date->Day));
}

// An invalid start opens the calendar on today.
std::optional<QDate> DateChooserDialog::choose(const QDate& start, QWidget* parent)
{
    DateChooserDialog dialog(start, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedDate();
}

} // namespace tsubasa
