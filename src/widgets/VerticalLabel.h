#pragma once
// A label of the certificate that can be written vertically (縦書き): one
// column from its top-left corner down, drawn as the page draws it and
// sized to the column. Horizontal, it is an ordinary QLabel.
#include <QLabel>

namespace tsubasa {

class VerticalLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    void setVertical(bool vertical);
    bool isVertical() const { return vertical_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool vertical_ = false;
};

} // namespace tsubasa
