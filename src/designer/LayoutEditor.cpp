#include "designer/LayoutEditor.h"

#include "widgets/Composition.h"
#include "designer/DesignerWindow.h"
#include "designer/ItemFontDialog.h"
#include "data/CommaText.h"
#include "data/IniData.h"
#include "data/TextHelpers.h"

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QToolBar>
#include <QToolTip>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

// Where the drag frame waits, hidden, outside the 512-pixel-wide client area.
const QPoint kParkedFrame(530, 370);
// The frame of the date panel and of the term box stands this far outside
// the item on every side.
constexpr int kFrameMargin = 2;

const QChar kPostMarker(0x25A1); // □
const QString kNoPostMarker = QStringLiteral("委員名を差し込みするための書式 □ がありません。\n\n"
                                             "正しく、差し込み印刷ができません。");

// The lock's menu pictures: a shut padlock while locked, an open one while not.
QIcon lockIcon(bool locked)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1.6));
    p.setBrush(Qt::NoBrush);
    if (locked)
        p.drawArc(QRectF(4, 1.5, 8, 9), 0, 180 * 16);
    else
        p.drawArc(QRectF(8, 0.5, 7, 8), 0, 180 * 16);
    p.drawLine(QPointF(4, 6), QPointF(4, 8));
    p.drawLine(QPointF(12, 6), QPointF(12, 8));
    if (!locked) {
        p.drawLine(QPointF(15, 4.5), QPointF(15, 7));
        p.eraseRect(QRectF(11.4, 6, 1.2, 2));
    }
    p.setPen(QPen(QColor(120, 90, 20), 1));
    p.setBrush(locked ? QColor(230, 180, 40) : QColor(250, 220, 120));
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 8), 1.5, 1.5);
    p.setPen(QPen(QColor(90, 60, 10), 1.4));
    p.drawLine(QPointF(8, 10.5), QPointF(8, 12.5));
    return QIcon(pixmap);
}

// Layout records and the settings file are comma-separated lines: a comma
// or a line break typed or pasted into a certificate text is taken out at
// once, with a short note under the box.
void refuseSeparators(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const auto isSeparator = [](QChar c) {
            return IsFieldBreak(c);
        };
        if (std::none_of(text.begin(), text.end(), isSeparator))
            return;
        QStringList notes;
        if (text.contains(QLatin1Char(',')))
            notes << QStringLiteral("半角のカンマ「,」は使えません。");
        if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
            notes << QStringLiteral("改行は使えません。");
        QString cleaned;
        int cursor = edit->cursorPosition();
        for (int i = 0; i < text.size(); ++i) {
            if (!isSeparator(text[i]))
                cleaned += text[i];
            else if (i < edit->cursorPosition())
                --cursor;
        }
        edit->setText(cleaned);
        edit->setCursorPosition(cursor);
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), notes.join(QLatin1Char('\n')), edit);
    });
}

QString editableTextName(EditableText which)
{
    switch (which) {
    case EditableText::Body: return QStringLiteral("本文");
    case EditableText::School: return QStringLiteral("学校名");
    case EditableText::Principal: return QStringLiteral("校長名");
    case EditableText::Era: return QStringLiteral("元号");
    }
    return QString();
}

void copyEditablePart(const CertificateLayout& from, CertificateLayout& to)
{
    to.Labels = from.Labels;
    to.DateLabels = from.DateLabels;
    to.Term = from.Term;
    to.SealPos = from.SealPos;
    to.DatePanelPos = from.DatePanelPos;
}

// One change of places or fonts: the layout before and after it.
class LayoutChange : public QUndoCommand
{
public:
    LayoutChange(LayoutEditor& editor, const CertificateLayout& before, const CertificateLayout& after,
                 const QString& description)
        : QUndoCommand(description), editor_(editor), before_(before), after_(after)
    {
    }
    void undo() override { editor_.showLayout(before_); }
    void redo() override { editor_.showLayout(after_); }

private:
    LayoutEditor& editor_;
    CertificateLayout before_;
    CertificateLayout after_;
};

// One retyped certificate text.
class TextChange : public QUndoCommand
{
public:
    TextChange(LayoutEditor& editor, EditableText which, const QString& before, const QString& after)
        : QUndoCommand(editableTextName(which) + QStringLiteral("の書き換え"))
        , editor_(editor), which_(which), before_(before), after_(after)
    {
    }
    void undo() override { editor_.showText(which_, before_); }
    void redo() override { editor_.showText(which_, after_); }

private:
    LayoutEditor& editor_;
    EditableText which_;
    QString before_;
    QString after_;
};

} // namespace

QString MovableItemName(MovableItem item)
{
    switch (item) {
    case MovableItem::GradeClass: return QStringLiteral("学年・組");
    case MovableItem::Name: return QStringLiteral("氏名");
    case MovableItem::Body: return QStringLiteral("本文");
    case MovableItem::School: return QStringLiteral("学校名");
    case MovableItem::Principal: return QStringLiteral("校長名");
    case MovableItem::DatePanel: return QStringLiteral("日付");
    case MovableItem::Term: return QStringLiteral("学期");
    case MovableItem::Seal: return QStringLiteral("印");
    }
    return QString();
}

// The five text items come first, in the order of CertificateText.
static_assert(int(MovableItem::GradeClass) == int(CertificateText::GradeClass)
              && int(MovableItem::Principal) == int(CertificateText::Principal));

QPoint ItemPos(const CertificateLayout& layout, MovableItem item)
{
    switch (item) {
    case MovableItem::DatePanel: return layout.DatePanelPos;
    case MovableItem::Term: return layout.Term.Pos;
    case MovableItem::Seal: return layout.SealPos;
    default: return layout.Labels[CertificateText(int(item))].Pos;
    }
}

void SetItemPos(CertificateLayout& layout, MovableItem item, QPoint pos)
{
    switch (item) {
    case MovableItem::DatePanel: layout.DatePanelPos = pos; break;
    case MovableItem::Term: layout.Term.Pos = pos; break;
    case MovableItem::Seal: layout.SealPos = pos; break;
    default: layout.Labels[CertificateText(int(item))].Pos = pos; break;
    }
}

bool SameEditableLayout(const CertificateLayout& a, const CertificateLayout& b)
{
    return a.Labels == b.Labels && a.DateLabels == b.DateLabels && a.Term == b.Term && a.SealPos == b.SealPos
        && a.DatePanelPos == b.DatePanelPos;
}

LayoutEditor::LayoutEditor(DesignerWindow& window, IniData& ini, CertificateLayout& layout)
    : QObject(&window)
    , window_(window)
    , ini_(ini)
    , layout_(layout)
    , client_(window.centralWidget())
{
    setObjectName(QStringLiteral("layoutEditor"));
    installDefaultDialogs();

    for (CertificateText text : kCertificateTexts)
        watch(window.certificateLabels[text], {Role::Label, int(text)});
    for (DatePart part : kDateParts)
        watch(window.dateLabels[part], {Role::DateLabel, int(part)});
    watch(window.datePanel, {Role::DatePanel});
    for (QSpinBox* spin : {window.yearSpin, window.monthSpin, window.daySpin}) {
        watch(spin, {Role::DatePanel});
        for (QLineEdit* edit : spin->findChildren<QLineEdit*>())
            watch(edit, {Role::DatePanel});
    }
    watch(window.termBox, {Role::Term});
    watch(window.termBox->lineEdit(), {Role::Term});
    watch(window.sealImage, {Role::Seal});
    watch(client_, {Role::Background});
    watch(window.backgroundImage, {Role::Background});

    undoStack_ = new QUndoStack(this);
    undoAction_ = undoStack_->createUndoAction(this, QStringLiteral("元に戻す(&U)"));
    undoAction_->setObjectName(QStringLiteral("undoAction"));
    undoAction_->setShortcut(QKeySequence::Undo);
    redoAction_ = undoStack_->createRedoAction(this, QStringLiteral("やり直し(&R)"));
    redoAction_->setObjectName(QStringLiteral("redoAction"));
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    if (QMenu* edit = window.findChild<QMenu*>(QStringLiteral("editMenu"))) {
        edit->insertAction(window.editLockAction, undoAction_);
        edit->insertAction(window.editLockAction, redoAction_);
        edit->insertSeparator(window.editLockAction);
    }
    window.addAction(undoAction_);
    window.addAction(redoAction_);

    showLockState();
}

LayoutEditor::~LayoutEditor() = default;

void LayoutEditor::installDefaultDialogs()
{
    DesignerWindow::Dialogs& dialogs = window_.dialogs;
    if (!dialogs.chooseColor)
        dialogs.chooseColor = [this](const QColor& start) {
            return QColorDialog::getColor(start, &window_, QStringLiteral("色の設定"));
        };
    if (!dialogs.chooseFont)
        dialogs.chooseFont = [this](const LayoutFont& start) -> std::optional<LayoutFont> {
            ItemFontDialog dialog(start, [this](const QColor& color) { return window_.dialogs.chooseColor(color); },
                                  &window_);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return dialog.selectedFont();
        };
}

void LayoutEditor::watch(QWidget* widget, Target target)
{
    targets_.insert(widget, target);
    widget->installEventFilter(this);
}

void LayoutEditor::toggleEditLock()
{
    endDrag();
    commitInPlaceEdit();
    window_.editLocked = !window_.editLocked;
    // The caption names the state; the accelerator of the first caption goes.
    window_.editLockAction->setText(window_.editLocked ? QStringLiteral("編集Lock") : QStringLiteral("編集UnLock"));
    showLockState();
}

void LayoutEditor::showLockState()
{
    window_.editLockAction->setIcon(lockIcon(window_.editLocked));
    // Unlocked, every item shows that it moves, and the keyboard leaves the
    // term box and the spin boxes so that the arrow keys move items.
    for (auto it = targets_.cbegin(); it != targets_.cend(); ++it) {
        if (it.value().role == Role::Background)
            continue;
        auto* widget = static_cast<QWidget*>(it.key());
        if (!window_.editLocked && !cursorsBeforeUnlock_.contains(widget)) {
            cursorsBeforeUnlock_.insert(widget, widget->testAttribute(Qt::WA_SetCursor)
                                                    ? std::optional<QCursor>(widget->cursor())
                                                    : std::nullopt);
            widget->setCursor(Qt::SizeAllCursor);
        } else if (window_.editLocked && cursorsBeforeUnlock_.contains(widget)) {
            const std::optional<QCursor> before = cursorsBeforeUnlock_.take(widget);
            if (before)
                widget->setCursor(*before);
            else
                widget->unsetCursor();
        }
    }
    if (!window_.editLocked)
        client_->setFocus(Qt::OtherFocusReason);
}

bool LayoutEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (editor_ && watched == editor_)
        return editorEvent(event);
    const auto target = targets_.constFind(watched);
    if (target == targets_.cend())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (drag_ && dragEvent(widget, event))
        return true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return mousePress(widget, *target, static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonDblClick:
        return doubleClick(*target);
    case QEvent::ContextMenu:
        return contextMenu(*target);
    case QEvent::KeyPress:
        return watched == client_ && arrowKey(event);
    default:
        return false;
    }
}

bool LayoutEditor::mousePress(QWidget* widget, Target target, QMouseEvent* event)
{
    if (window_.editLocked)
        return false;
    if (target.role == Role::Background) {
        commitInPlaceEdit();
        return false;
    }
    // The press is stale once a warning box has come and gone.
    if (editor_ && !commitInPlaceEdit())
        return true;
    client_->setFocus(Qt::MouseFocusReason);

    const QPoint local = event->position().toPoint();
    const QPoint at = widget->mapTo(client_, local);
    const bool right = event->button() == Qt::RightButton;
    switch (target.role) {
    case Role::Label: {
        const auto item = MovableItem(target.index);
        lastTouched_ = item;
        if (right)
            chooseLabelFont(CertificateText(target.index));
        else
            beginDrag(item, local, widget->geometry(), event->button(), widget, at);
        return true;
    }
    case Role::DateLabel:
    case Role::DatePanel: {
        lastTouched_ = MovableItem::DatePanel;
        if (right) {
            if (target.role == Role::DateLabel)
                chooseDateFont();
            return true;
        }
        // The frame surrounds the panel with a margin; the grab point is
        // taken from the frame's corner.
        QWidget* panel = window_.datePanel;
        const QPoint margin(kFrameMargin, kFrameMargin);
        const QRect frame = panel->geometry().adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin);
        beginDrag(MovableItem::DatePanel, widget->mapTo(panel, local) + margin, frame, event->button(), widget, at);
        return true;
    }
    case Role::Term:
        lastTouched_ = MovableItem::Term;
        if (event->button() == Qt::LeftButton) {
            const QRect frame = window_.termBox->geometry().adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin,
                                                                     kFrameMargin);
            beginDrag(MovableItem::Term, QPoint(), frame, Qt::LeftButton, widget, at);
        }
        return true;
    case Role::Seal:
        lastTouched_ = MovableItem::Seal;
        if (!right)
            beginDrag(MovableItem::Seal, local, widget->geometry(), event->button(), widget, at);
        return true;
    case Role::Background:
        break;
    }
    return false;
}

bool LayoutEditor::doubleClick(Target target)
{
    if (window_.editLocked)
        return false;
    if (target.role == Role::DateLabel) {
        openInPlaceEditor(EditableText::Era);
        return true;
    }
    if (target.role != Role::Label)
        return false;
    switch (CertificateText(target.index)) {
    case CertificateText::GradeClass:
    case CertificateText::Name:
        // These texts come from the names entered; nothing to retype here.
        commitInPlaceEdit();
        break;
    case CertificateText::Body: openInPlaceEditor(EditableText::Body); break;
    case CertificateText::School: openInPlaceEditor(EditableText::School); break;
    case CertificateText::Principal: openInPlaceEditor(EditableText::Principal); break;
    }
    return true;
}

bool LayoutEditor::contextMenu(Target target)
{
    // Locked, the term box keeps its ordinary edit menu.
    if (window_.editLocked || target.role != Role::Term)
        return false;
    commitInPlaceEdit();
    lastTouched_ = MovableItem::Term;
    chooseTermFont();
    return true;
}

bool LayoutEditor::arrowKey(QEvent* event)
{
    if (window_.editLocked || !lastTouched_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    QPoint step;
    switch (key->key()) {
    case Qt::Key_Left: step = QPoint(-1, 0); break;
    case Qt::Key_Right: step = QPoint(1, 0); break;
    case Qt::Key_Up: step = QPoint(0, -1); break;
    case Qt::Key_Down: step = QPoint(0, 1); break;
    default: return false;
    }
    if (key->modifiers() & Qt::ShiftModifier)
        step *= 10;
    moveItem(*lastTouched_, ItemPos(layout_, *lastTouched_) + step);
    return true;
}

void LayoutEditor::beginDrag(MovableItem item, QPoint offset, QRect frame, Qt::MouseButton button,
                             QWidget* pressed, QPoint at)
{
    drag_ = Drag{item, offset, item == MovableItem::Term, button, pressed, at};
    window_.dragFrame->setGeometry(frame);
    window_.dragFrame->show();
    client_->grabMouse();
    QGuiApplication::setOverrideCursor(Qt::DragMoveCursor);
    // The drag begins at once, with no threshold: the press is its first move.
    dragOver(at);
}

bool LayoutEditor::dragEvent(QWidget* receiver, QEvent* event)
{
    // The client area grabs the mouse for the whole drag; an event sent
    // straight to an item is taken the same way.
    const auto clientPos = [this, receiver, event] {
        return receiver->mapTo(client_, static_cast<QMouseEvent*>(event)->position().toPoint());
    };
    switch (event->type()) {
    case QEvent::MouseMove:
        dragOver(clientPos());
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == drag_->button)
            drop(clientPos());
        return true;
    case QEvent::MouseButtonDblClick: {
        // The second press of a double click began a drag of its own: it
        // ends where it began, and the double click goes to the item.
        QWidget* pressed = drag_->pressed;
        endDrag();
        const auto target = targets_.constFind(pressed);
        if (target != targets_.cend())
            doubleClick(*target);
        return true;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            endDrag();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::ContextMenu:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

namespace {

// Within this distance of the press the mouse has not moved: a release
// there is a click.
bool IsClickJitter(QPoint from, QPoint to)
{
    return (to - from).manhattanLength() < QApplication::startDragDistance();
}

} // namespace

void LayoutEditor::dragOver(QPoint at)
{
    if (!IsClickJitter(drag_->pressedAt, at))
        drag_->movedAway = true;
    QWidget* acceptor = acceptingItemAt(at);
    if (!acceptor) {
        QGuiApplication::changeOverrideCursor(Qt::ForbiddenCursor);
        return;
    }
    QGuiApplication::changeOverrideCursor(Qt::DragMoveCursor);
    commitInPlaceEdit();
    if (drag_->offsetPending) {
        drag_->offset = at - acceptor->mapTo(client_, QPoint(0, 0));
        drag_->offsetPending = false;
    }
    window_.dragFrame->move(at - drag_->offset);
}

void LayoutEditor::drop(QPoint at)
{
    const Drag drag = *drag_;
    const bool accepted = acceptingItemAt(at) != nullptr;
    endDrag();
    // A click on the term box opens its list, as when editing is locked;
    // only a press and a move drag it.
    if (drag.item == MovableItem::Term && !drag.movedAway && IsClickJitter(drag.pressedAt, at)) {
        window_.termBox->showPopup();
        return;
    }
    if (!accepted || drag.offsetPending)
        return;
    QPoint offset = drag.offset;
    if (drag.item == MovableItem::DatePanel)
        offset -= QPoint(kFrameMargin, kFrameMargin); // the panel sits inside the frame's margin
    moveItem(drag.item, at - offset);
}

void LayoutEditor::endDrag()
{
    if (!drag_)
        return;
    drag_.reset();
    window_.dragFrame->hide();
    window_.dragFrame->move(kParkedFrame);
    client_->releaseMouse();
    QGuiApplication::restoreOverrideCursor();
}

QWidget* LayoutEditor::acceptingItemAt(QPoint at) const
{
    if (!client_->rect().contains(at))
        return nullptr;
    for (QWidget* w = client_->childAt(at); w && w != client_; w = w->parentWidget()) {
        if (w == window_.dragFrame || w == window_.sealImage || w == window_.termBox || w == window_.datePanel)
            return w;
        const auto target = targets_.constFind(w);
        if (target != targets_.cend() && (target->role == Role::Label || target->role == Role::DateLabel))
            return w;
        if (w == window_.yearSpin || w == window_.monthSpin || w == window_.daySpin || w == window_.toolBar
            || w == window_.backgroundImage)
            return nullptr;
    }
    return nullptr;
}

std::optional<LayoutFont> LayoutEditor::askFont(const LayoutFont& start)
{
    if (!window_.dialogs.chooseFont)
        return std::nullopt;
    return window_.dialogs.chooseFont(start);
}

void LayoutEditor::chooseLabelFont(CertificateText text)
{
    const std::optional<LayoutFont> chosen = askFont(layout_.Labels[text].Font);
    if (!chosen)
        return;
    CertificateLayout after = layout_;
    after.Labels[text].Font = *chosen;
    changeLayout(after, MovableItemName(MovableItem(int(text))) + QStringLiteral("のフォント"));
}

void LayoutEditor::chooseDateFont()
{
    // The four date labels share one font, that of the era.
    const std::optional<LayoutFont> chosen = askFont(layout_.DateLabels[DatePart::Era].Font);
    if (!chosen)
        return;
    CertificateLayout after = layout_;
    for (LayoutItem& label : after.DateLabels)
        label.Font = *chosen;
    changeLayout(after, QStringLiteral("日付のフォント"));
}

void LayoutEditor::chooseTermFont()
{
    const std::optional<LayoutFont> chosen = askFont(layout_.Term.Font);
    if (!chosen)
        return;
    CertificateLayout after = layout_;
    after.Term.Font = *chosen;
    changeLayout(after, QStringLiteral("学期のフォント"));
}

QLabel* LayoutEditor::labelOf(EditableText which) const
{
    switch (which) {
    case EditableText::Body: return window_.certificateLabels[CertificateText::Body];
    case EditableText::School: return window_.certificateLabels[CertificateText::School];
    case EditableText::Principal: return window_.certificateLabels[CertificateText::Principal];
    case EditableText::Era: return window_.dateLabels[DatePart::Era];
    }
    return nullptr;
}

QLineEdit* LayoutEditor::inPlaceEditor() const
{
    return editor_;
}

void LayoutEditor::openInPlaceEditor(EditableText which)
{
    commitInPlaceEdit();
    QLabel* label = labelOf(which);
    auto* edit = new QLineEdit(label->parentWidget());
    edit->setObjectName(QStringLiteral("inPlaceEditor"));
    edit->setFont(label->font());
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #7a7a7a; padding: 0px; background: white; }"));
    // A little wider than the label (the date panel is narrow), and wider
    // still whenever the text needs it, so that none of it is hidden; as
    // high as the font needs.
    const int extraWidth = which == EditableText::Era ? 5 : 20;
    const int labelWidth = label->width() + extraWidth;
    edit->ensurePolished();
    edit->setGeometry(label->x() - 2, label->y() - 2, labelWidth,
                      std::max(label->height() + 4, edit->sizeHint().height()));
    const auto fitText = [edit, labelWidth](const QString& text) {
        // The text, the frame and margins, and room for two more characters
        // as they are typed or composed.
        const QFontMetrics metrics = edit->fontMetrics();
        const QMargins margins = edit->textMargins() + edit->contentsMargins();
        const int needed = metrics.horizontalAdvance(text) + 2 * metrics.horizontalAdvance(QChar(0x3000))
                           + margins.left() + margins.right() + 4;
        edit->resize(std::max(labelWidth, needed), edit->height());
    };
    connect(edit, &QLineEdit::textChanged, edit, fitText);
    // The body is edited as the template, with "□" where the post goes.
    edit->setText(which == EditableText::Body ? ini_.BodyText : label->text());
    refuseSeparators(edit);
    WatchComposition(edit);
    edit->installEventFilter(this);
    editor_ = edit;
    editedText_ = which;
    edit->raise();
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
}

bool LayoutEditor::editorEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            commitInPlaceEdit();
            return true;
        }
        if (key == Qt::Key_Escape) {
            discardInPlaceEdit();
            return true;
        }
        return false;
    }
    case QEvent::FocusOut: {
        // A menu or another program taking the keyboard for a while is not
        // leaving the editor.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            commitInPlaceEdit();
        return false;
    }
    default:
        return false;
    }
}

void LayoutEditor::discardInPlaceEdit()
{
    QLineEdit* edit = editor_;
    if (!edit)
        return;
    editor_ = nullptr;
    edit->removeEventFilter(this);
    // Left to itself the focus would move on to the term box or a spin box.
    if (edit->hasFocus())
        client_->setFocus(Qt::OtherFocusReason);
    edit->hide();
    edit->deleteLater();
}

bool LayoutEditor::commitInPlaceEdit()
{
    if (!editor_)
        return true;
    // A composition under way is text typed, as the rest.
    LeaveComposition(editor_);
    const QString text = editor_->text();
    const EditableText which = editedText_;
    discardInPlaceEdit();
    if (text.isEmpty())
        return true;
    bool warned = false;
    if (which == EditableText::Body && !text.contains(kPostMarker)) {
        window_.dialogs.error(kNoPostMarker);
        warned = true;
    }
    changeText(which, text);
    return !warned;
}

QString LayoutEditor::currentText(EditableText which) const
{
    return which == EditableText::Body ? ini_.BodyText : labelOf(which)->text();
}

void LayoutEditor::showText(EditableText which, const QString& text)
{
    QLabel* label = labelOf(which);
    if (which == EditableText::Body) {
        ini_.BodyText = text;
        label->setText(InsertPostName(text, ini_.CommitteePostName[0]));
    } else {
        label->setText(text);
    }
    label->adjustSize();
    if (which == EditableText::Era)
        window_.limitDayToMonth(); // February's length may depend on the era
}

void LayoutEditor::changeText(EditableText which, const QString& text)
{
    const QString before = currentText(which);
    if (before == text)
        return;
    undoStack_->push(new TextChange(*this, which, before, text));
}

void LayoutEditor::showLayout(const CertificateLayout& snapshot)
{
    copyEditablePart(snapshot, layout_);
    window_.applyLayout();
}

void LayoutEditor::changeLayout(const CertificateLayout& after, const QString& description)
{
    if (SameEditableLayout(layout_, after))
        return;
    undoStack_->push(new LayoutChange(*this, layout_, after, description));
}

void LayoutEditor::recordLayoutChange(const CertificateLayout& before, const QString& description)
{
    if (SameEditableLayout(before, layout_))
        return;
    undoStack_->push(new LayoutChange(*this, before, layout_, description));
}

void LayoutEditor::moveItem(MovableItem item, QPoint pos)
{
    CertificateLayout after = layout_;
    SetItemPos(after, item, pos);
    changeLayout(after, MovableItemName(item) + QStringLiteral("の移動"));
}
