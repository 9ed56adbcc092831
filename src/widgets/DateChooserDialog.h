#pragma once
// 日付を選ぶ: a calendar for the certificate date, with a button for today.
// Below the calendar the chosen day is shown as the certificate names it
// (令和元年5月1日), so the era and its year are seen before they are taken.
#include <QDate>
#include <QDialog>
#include <optional>

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace tsubasa {

class DateChooserDialog : public QDialog
{
    Q_OBJECT
public:
    // Opens on start, or on today when start is no valid day.
    explicit DateChooserDialog(const QDate& start, QWidget* parent = nullptr);

    QDate selectedDate() const;
    void setSelectedDate(const QDate& date);
    QCalendarWidget* calendar() const { return calendar_; }
    QPushButton* todayButton() const { return todayButton_; }

    // Runs the dialog: the chosen day, or none when cancelled.
    static std::optional<QDate> choose(const QDate& start, QWidget* parent);

private:
    void showEraDate();

    QCalendarWidget* calendar_ = nullptr;
    QPushButton* todayButton_ = nullptr;
    QLabel* eraDateLabel_ = nullptr;
};

} // namespace tsubasa
