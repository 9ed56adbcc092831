#include "entry/NameCellEditor.h"

#include "data/Logging.h"
#include "widgets/Composition.h"
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QMenu>

namespace tsubasa {

NameCellEditor::NameCellEditor(QWidget* parent)
    : QLineEdit(parent)
    , validator_(new NameValidator(this))
{
    setFrame(false);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setValidator(validator_);
    WatchComposition(this);
}

void NameCellEditor::showText(const QString& text)
{
    validator_->quiet = true;
    setText(text);
    validator_->quiet = false;
    if (!opened_) {
        opened_ = true;
        openedText_ = text;
    }
}

void NameCellEditor::inputMethodEvent(QInputMethodEvent* event)
{
    qCDebug(lcEntry) << "input method to the cell editor: composition" << event->preeditString() << "commit"
                     << event->commitString();
    const bool commits = !event->commitString().isEmpty();
    QLineEdit::inputMethodEvent(event);
    composing_ = !event->preeditString().isEmpty();
    if (commits && !composing_)
        committed_.start();
}

void NameCellEditor::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The menu's paste, found by its caption as the line edit words it
    // in the language loaded, pastes blocks of cells as Ctrl+V does.
    const QString pasteCaption = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions()) {
        if (!action->text().startsWith(pasteCaption))
            continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this] {
            if (pasteRequested)
                pasteRequested();
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QValidator::State NameValidator::validate(QString& input, int&) const
{
    // A tab moves between cells; it is never part of a name typed in.
    if (NameTableModel::IsAcceptedText(input) && !input.contains(QLatin1Char('\t')))
        return Acceptable;
    if (refused && !quiet)
        refused();
    return Invalid;
}

} // namespace tsubasa
