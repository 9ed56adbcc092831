/*
 * Filters the events of a spin box before it sees them and replays them with the wide characters
 * turned into ASCII. Key presses and input method commits are rebuilt and sent to the box again,
 * while a paste goes straight into its line edit. A flag lets the replayed event through the
 * filter. Text that needs no conversion in a key press or paste takes the box's usual path.
 */
#include "widgets/NumberField.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace tsubasa {

namespace {

QChar asciiNumberChar(QChar c)
{
    const char16_t u = c.unicode();
    // The full-width digits are consecutive: ３ is 0xFF13, which is 3 above 0xFF10 and becomes '3'.
    if (u >= 0xFF10 && u <= 0xFF19) // ０ to ９
        return QLatin1Char(char('0' + (u - 0xFF10)));
    switch (u) {
    case 0xFF0D: // －
    case 0x2212: // − (the minus sign of JIS text)
    case 0x30FC: // ー, the minus key in hiragana
        return QLatin1Char('-');
    case 0xFF0B: // ＋
        return QLatin1Char('+');
    case 0xFF0E: // ．
    case 0x3002: // 。, the period key in hiragana
        return QLatin1Char('.');
    default:
        return c;
    }
}

class WideDigits : public QObject
{
public:
    explicit WideDigits(QAbstractSpinBox* box)
        : QObject(box)
        , box_(box)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An event sent by forward comes through this filter again; without the flag it would be
        // caught and replayed without end.
        if (watched != box_ || forwarding_)
            return false;
        switch (event->type()) {
        case QEvent::InputMethod:
            takeComposition(*static_cast<QInputMethodEvent*>(event));
            return true;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Paste is tested before the text, since the key's own text is not what gets pasted.
            if (key->matches(QKeySequence::Paste))
                return paste();
            const QString text = AsciiNumberText(key->text());
            if (text == key->text())
                return false;
            QKeyEvent ascii(QEvent::KeyPress, key->key(), key->modifiers(), text, key->isAutoRepeat(),
                            ushort(key->count()));
            forward(ascii);
            return true;
        }
        default:
            return false;
        }
    }

private:
    QLineEdit* edit() const { return box_->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly); }

    void forward(QEvent& event)
    {
        forwarding_ = true;
        // sendEvent returns only after the box has handled the event, so the flag covers the whole
        // delivery and the event may live on the caller's stack.
        QCoreApplication::sendEvent(box_, &event);
        forwarding_ = false;
    }

    void takeComposition(const QInputMethodEvent& event)
    {
        // The unfinished composition passes unchanged so the input method can go on with it; only
        // committed text is converted, 「１２」 to "12". One character becomes one character.
        QInputMethodEvent ascii(event.preeditString(), event.attributes());
        ascii.setCommitString(AsciiNumberText(event.commitString()), event.replacementStart(),
                              event.replacementLength());
        forward(ascii);
        // A composition starts by taking the selected number away; when
        // the box refuses what it ends with, the number comes back.
        if (ascii.preeditString().isEmpty() && edit() && edit()->text().isEmpty())
            box_->interpretText();
    }

    bool paste()
    {
        QLineEdit* line = edit();
        const QString text = QGuiApplication::clipboard()->text();
        const QString ascii = AsciiNumberText(text);
        // Returning false leaves the paste to the box, as for a clipboard that is already ASCII.
        if (!line || ascii == text)
            return false;
        line->insert(ascii);
        return true;
    }

    QAbstractSpinBox* box_;
    bool forwarding_ = false;
};

} // namespace

QString AsciiNumberText(const QString& text)
{
    QString ascii = text;
    for (QChar& c : ascii)
        c = asciiNumberChar(c);
    return ascii;
}

void AcceptWideDigits(QAbstractSpinBox* box)
{
    // The box is the filter's parent and deletes it, so the filter needs no other owner.
    box->installEventFilter(new WideDigits(box));
}

} // namespace tsubasa
