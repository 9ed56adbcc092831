#pragma once
// A small edit box laid over a certificate text to retype it. Enter or the
// keyboard leaving it asks for the text to be taken (commitRequested);
// Escape throws it away.
#include <QObject>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <optional>

class QWidget;

namespace tsubasa {

class InPlaceTextEditor : public QObject
{
    Q_OBJECT
public:
    // client: the area the boxes open in, which takes the keyboard back
    // when a box closes.
    InPlaceTextEditor(QWidget* client, QObject* parent = nullptr);

    // Opens a box over the text drawn in `over` (client pixels) in font,
    // holding text, a little wider than the drawn text (extraWidth) and
    // wider still whenever the text needs it. A vertical column is retyped
    // in a box of one line from the column's top. Any box already open is
    // thrown away: take its text first.
    void open(const QRect& over, const QFont& font, bool vertical, const QString& text, int extraWidth);
    bool isOpen() const { return edit_ != nullptr; }
    QLineEdit* lineEdit() const { return edit_; }
    // Closes the box and returns its text, a composition under way
    // included; none when no box is open.
    std::optional<QString> take();
    void discard();

Q_SIGNALS:
    void commitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* client_;
    QPointer<QLineEdit> edit_;
};

} // namespace tsubasa
