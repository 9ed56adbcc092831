#pragma once
// The editor of a name cell: a plain line edit, so the desktop's input
// method composes in place, that refuses what the data file cannot hold.
#include "widgets/Composition.h"
#include "entry/NameTableModel.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QValidator>
#include <functional>

// An input method that commits a composition on Enter may let the key
// through as well; a key that close behind the commit belongs to it.
constexpr int kCommitEchoMs = 100;

// Refuses text the data file cannot hold: its fields are comma-separated
// and its records are lines.
class NameValidator : public QValidator
{
public:
    using QValidator::QValidator;
    std::function<void()> refused;
    bool quiet = false;

    State validate(QString& input, int&) const override
    {
        // A tab moves between cells; it is never part of a name typed in.
        if (NameTableModel::IsAcceptedText(input) && !input.contains(QLatin1Char('\t')))
            return Acceptable;
        if (refused && !quiet)
            refused();
        return Invalid;
    }
};

// The cell editor: a plain line edit, so the desktop's input method
// composes in place. It knows whether a composition is under way.
class NameCellEditor : public QLineEdit
{
public:
    explicit NameCellEditor(QWidget* parent)
        : QLineEdit(parent)
        , validator_(new NameValidator(this))
    {
        setFrame(false);
        setAttribute(Qt::WA_InputMethodEnabled, true);
        setValidator(validator_);
        WatchComposition(this);
    }

    std::function<void()> pasteRequested;

    void setRefusedHandler(std::function<void()> handler) { validator_->refused = std::move(handler); }

    // Shows text from the table; it was checked when it went in.
    void showText(const QString& text)
    {
        validator_->quiet = true;
        setText(text);
        validator_->quiet = false;
        if (!opened_) {
            opened_ = true;
            openedText_ = text;
        }
    }
    QString openedText() const { return openedText_; }
    bool hasShownText() const { return opened_; }

    bool isComposing() const { return composing_; }
    bool justCommitted() const { return committed_.isValid() && committed_.elapsed() < kCommitEchoMs; }

protected:
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        const bool commits = !event->commitString().isEmpty();
        QLineEdit::inputMethodEvent(event);
        composing_ = !event->preeditString().isEmpty();
        if (commits && !composing_)
            committed_.start();
    }

    void contextMenuEvent(QContextMenuEvent* event) override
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

private:
    NameValidator* validator_;
    bool composing_ = false;
    bool opened_ = false;
    QString openedText_;
    QElapsedTimer committed_;
};
