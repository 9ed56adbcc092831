#include "designer/DateSpinBox.h"

#include "data/CertificateDate.h"

#include <QLineEdit>
#include <optional>

namespace tsubasa {

DateSpinBox::DateSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
}

void DateSpinBox::setFormat(Format format)
{
    if (!format && !format_)
        return;
    format_ = std::move(format);
    // QSpinBox redraws its text only when the value changes.
    lineEdit()->setText(textFromValue(value()));
}

QString DateSpinBox::textFromValue(int value) const
{
    return format_ ? format_(value) : QSpinBox::textFromValue(value);
}

int DateSpinBox::valueFromText(const QString& text) const
{
    if (!format_)
        return QSpinBox::valueFromText(text);
    return ParseNumerals(text).value_or(value());
}

bool DateSpinBox::isPastMaximum(const QString& text) const
{
    const std::optional<int> number = ParseNumerals(text);
    return number && *number > maximum() && *number <= typedMaximum_;
}

QValidator::State DateSpinBox::validate(QString& text, int& pos) const
{
    // Not yet a day: 29 typed in February waits for Enter or the keyboard
    // leaving, where fixup takes it as the month's last day. QSpinBox alone
    // would refuse the 9 and keep 2.
    if (isPastMaximum(text))
        return QValidator::Intermediate;
    if (!format_)
        return QSpinBox::validate(text, pos);
    if (text.trimmed().isEmpty())
        return QValidator::Intermediate;
    const std::optional<int> number = ParseNumerals(text);
    if (number && *number >= minimum() && *number <= maximum())
        return QValidator::Acceptable;
    // Part of a number being typed (二 on the way to 二十) may not read yet.
    static const QString numerals = QStringLiteral("0123456789０１２３４５６７８９〇一二三四五六七八九十百千元");
    for (QChar c : text) {
        if (!numerals.contains(c) && !c.isSpace())
            return QValidator::Invalid;
    }
    return QValidator::Intermediate;
}

void DateSpinBox::fixup(QString& input) const
{
    if (!isPastMaximum(input)) {
        QSpinBox::fixup(input);
        return;
    }
    const int typed = *ParseNumerals(input);
    input = textFromValue(maximum());
    // Qt declares fixup const; telling what was done changes nothing of the box.
    Q_EMIT const_cast<DateSpinBox*>(this)->typedPastMaximum(typed, maximum());
}

} // namespace tsubasa
