/*
 * Measures, without painting, the pixel boxes that a page's texts and seal take up. DateSpans
 * builds the date string and notes where each number falls in it; ItemRects then boxes each text
 * from its font and position, and cuts the date's box into parts with those spans. Lines are
 * measured with font metrics and columns with LayOutVertical. An empty QRect means there is
 * nothing to hit, whether the item is hidden, blank or could not be matched.
 */
#include "render/ItemGeometry.h"

#include "render/VerticalText.h"

#include <QFontMetricsF>
#include <cmath>

namespace tsubasa {

namespace {

// Whole pixels that hold a box of the given size from a corner.
QRect Holding(QPoint corner, qreal width, qreal height)
{
    // Rounds up, so a fraction of a pixel still counts: 20.2 by 9.0 becomes 21 by 9.
    return QRect(corner, QSize(int(std::ceil(width)), int(std::ceil(height))));
}

// The length along the text of its first `count` characters: across for a
// line, down for a column.
qreal Advance(const PageText& text, const QString& content, int count)
{
    if (count <= 0)
        return 0;
    if (text.Vertical)
        return LayOutVertical(text.Font, content.left(count)).height;
    return QFontMetricsF(text.Font).horizontalAdvance(content.left(count));
}

QRect TextBox(const PageText& text, const QString& content)
{
    if (!text.Visible || content.isEmpty())
        return QRect();
    if (text.Vertical) {
        const VerticalLayout column = LayOutVertical(text.Font, content);
        return Holding(text.Pos, column.width, column.height);
    }
    const QFontMetricsF metrics(text.Font);
    return Holding(text.Pos, metrics.horizontalAdvance(content), metrics.height());
}

// The part of a text's box taken by the characters from..from+length.
QRect PartOfBox(const PageText& text, const QString& content, const QRect& box, int from, int length)
{
    // A hidden date has an empty box, so its numbers come out empty too.
    if (box.isEmpty() || length <= 0)
        return QRect();
    // Both ends are measured from the start of the text, so the part's offset and extent come from
    // the same prefix measurements.
    const qreal start = Advance(text, content, from);
    const qreal end = Advance(text, content, from + length);
    // The start is floored and the end is ceiled, so the part covers every pixel it touches: 10.4
    // to 20.2 gives offset 10 and extent 21 - 10 = 11.
    if (text.Vertical)
        return QRect(box.left(), box.top() + int(std::floor(start)), box.width(),
                     int(std::ceil(end) - std::floor(start)));
    return QRect(box.left() + int(std::floor(start)), box.top(), int(std::ceil(end) - std::floor(start)), box.height());
}

} // namespace

DateTextSpans DateSpans(const QString& era, int year, int month, int day, Numerals numerals)
{
    const bool western = era == QStringLiteral("西暦");
    const bool arabic = numerals == Numerals::Arabic;
    DateTextSpans spans;
    QString& text = spans.Text;
    const auto add = [&text](const QString& part) { text += part; };
    const auto addNumber = [&text, &spans](DateField field, const QString& number) {
        // The position is taken before the number is appended. With a two-character era in Arabic
        // numerals, the era and its space put the year at 3; for 西暦 no era is written and the year
        // starts at 0.
        spans.Numbers[std::size_t(field)] = {int(text.size()), int(number.size())};
        text += number;
    };
    if (!western)
        add(arabic ? era + QLatin1Char(' ') : era);
    addNumber(DateField::Year, YearNumeral(era, year, numerals));
    add(arabic ? QStringLiteral(" 年 ") : QStringLiteral("年"));
    addNumber(DateField::Month, arabic ? QString::number(month) : NumberText(month, numerals));
    add(arabic ? QStringLiteral(" 月 ") : QStringLiteral("月"));
    addNumber(DateField::Day, arabic ? QString::number(day) : NumberText(day, numerals));
    add(arabic ? QStringLiteral(" 日") : QStringLiteral("日"));
    return spans;
}

PageItemRects ItemRects(const PageDrawing& drawing, const QString& grade, const QString& name, const QString& body,
                        const DateTextSpans& dateSpans)
{
    PageItemRects rects;
    rects.Labels[CertificateText::GradeClass] = TextBox(drawing.Labels[CertificateText::GradeClass],
                                                        GradeClassText(grade, drawing.GradeNumerals));
    rects.Labels[CertificateText::Name] = TextBox(drawing.Labels[CertificateText::Name], name);
    rects.Labels[CertificateText::Body] = TextBox(drawing.Labels[CertificateText::Body], body);
    rects.Labels[CertificateText::School] = TextBox(drawing.Labels[CertificateText::School], drawing.SchoolLine);
    rects.Labels[CertificateText::Principal] = TextBox(drawing.Labels[CertificateText::Principal],
                                                       drawing.PrincipalLine);
    rects.Term = TextBox(drawing.Term, drawing.TermText);
    rects.Date = TextBox(drawing.Date, drawing.DateText);
    // The spans are offsets into dateSpans.Text, so they fit only an identical drawn text.
    // Otherwise the number boxes stay empty while the whole date keeps its box.
    if (dateSpans.Text == drawing.DateText) {
        for (DateField field : kDateFields) {
            const DateTextSpans::Span span = dateSpans.Numbers[std::size_t(field)];
            rects.DateNumbers[std::size_t(field)] = PartOfBox(drawing.Date, drawing.DateText, rects.Date, span.From,
                                                              span.Length);
        }
    }
    if (!drawing.Seal.isNull())
        rects.Seal = drawing.SealRect;
    return rects;
}

} // namespace tsubasa
