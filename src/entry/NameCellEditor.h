#pragma once
// The editor of a name cell: a plain line edit, so the desktop's input
// method composes in place, that refuses what the data file cannot hold.
#include "entry/NameTableModel.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QValidator>
#include <functional>

namespace tsubasa {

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

    State validate(QString& input, int&) const override;
};

// The cell editor: a plain line edit, so the desktop's input method
// composes in place. It knows whether a composition is under way.
class NameCellEditor : public QLineEdit
{
public:
    explicit NameCellEditor(QWidget* parent);

    std::function<void()> pasteRequested;

    void setRefusedHandler(std::function<void()> handler) { validator_->refused = std::move(handler); }

    // Shows text from the table; it was checked when it went in.
    void showText(const QString& text);
    QString openedText() const { return openedText_; }
    bool hasShownText() const { return opened_; }

    bool isComposing() const { return composing_; }
    bool justCommitted() const { return committed_.isValid() && committed_.elapsed() < kCommitEchoMs; }

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    NameValidator* validator_;
    bool composing_ = false;
    bool opened_ = false;
    QString openedText_;
    QElapsedTimer committed_;
};

} // namespace tsubasa
