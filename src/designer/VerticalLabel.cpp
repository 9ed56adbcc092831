/*
 * Shows a label's text as a vertical column when switched to vertical, and leaves size and
 * painting to QLabel otherwise. Size hints and painting lay out the same font and text, so the
 * column drawn from the top left corner fits the size asked for.
 */
#include "designer/VerticalLabel.h"

#include "render/VerticalText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tsubasa {

void VerticalLabel::setVertical(bool vertical)
{
    if (vertical == vertical_)
        return;
    vertical_ = vertical;
    // The hints differ between the directions, so the parent layout must ask again.
    updateGeometry();
    update();
}

QSize VerticalLabel::sizeHint() const
{
    if (!vertical_)
        return QLabel::sizeHint();
    if (text().isEmpty())
        return QSize(1, 1);
    const VerticalLayout column = LayOutVertical(font(), text());
    // Rounded up: a column 20.2 wide gets 21 pixels.
    return QSize(int(std::ceil(column.width)), int(std::ceil(column.height)));
}

QSize VerticalLabel::minimumSizeHint() const
{
    return vertical_ ? sizeHint() : QLabel::minimumSizeHint();
}

void VerticalLabel::paintEvent(QPaintEvent* event)
{
    if (!vertical_) {
        QLabel::paintEvent(event);
        return;
    }
    if (text().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = palette().color(QPalette::WindowText);
    painter.setPen(color);
    const VerticalLayout column = LayOutVertical(font(), text());
    DrawVertical(painter, QPointF(0, 0), column);
    // Struck out, as the designer shows an item that is not printed.
    if (font().strikeOut()) {
        // At least one pixel; in a column 20 wide it runs from 9.5 to 10.5.
        const qreal thickness = qMax<qreal>(1, QFontMetricsF(font()).lineWidth());
        painter.fillRect(QRectF(column.width / 2 - thickness / 2, 0, thickness, column.height), color);
    }
}

} // namespace tsubasa
