#pragma once
// A spin box of the certificate date's year, month or day. It shows its
// number in the layout's numerals, as the certificate prints it, and takes a
// number typed in any of them. A day may be typed up to 31 whatever the
// month: one past the month's end (the box's maximum) becomes that last day,
// never the first digit alone, and the box says so.
#include <QSpinBox>
#include <functional>

namespace tsubasa {

class DateSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    using Format = std::function<QString(int)>;
    explicit DateSpinBox(QWidget* parent = nullptr);

    // format: the number as shown; none for the plain digits of a spin box.
    void setFormat(Format format);
    // The largest number taken when typed: one above the maximum (and up to
    // this) is taken as the maximum. No more than the maximum by default.
    void setTypedMaximum(int typed) { typedMaximum_ = typed; }

Q_SIGNALS:
    // typed was past the maximum and taken as taken.
    void typedPastMaximum(int typed, int taken);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& input) const override;

private:
    // A number above the maximum that the box takes as the maximum.
    bool isPastMaximum(const QString& text) const;

    Format format_;
    int typedMaximum_ = 0;
};

} // namespace tsubasa
