#include "widgets/VerticalLabel.h"

#include "render/VerticalText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace tsubasa {

void VerticalLabel::setVertical(bool vertical)
{
    if (vertical == vertical_)
        return;
    vertical_ = vertical;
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
    // A label sized to its column (as on the certificate) starts at its
    // corner; a larger one places the column by its alignment.
    const QSize columnSize(int(std::ceil(column.width)), int(std::ceil(column.height)));
    const QPointF topLeft = QStyle::alignedRect(layoutDirection(), alignment(), columnSize, rect()).topLeft();
    DrawVertical(painter, topLeft, column);
    // Struck out, as the designer shows an item that is not printed.
    if (font().strikeOut()) {
        const qreal thickness = qMax<qreal>(1, QFontMetricsF(font()).lineWidth());
        painter.fillRect(QRectF(topLeft.x() + column.width / 2 - thickness / 2, topLeft.y(), thickness, column.height),
                         color);
    }
}

} // namespace tsubasa
