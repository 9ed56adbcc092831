#include "designer/LayoutEditor.h"

#include "designer/InPlaceTextEditor.h"
#include "data/Product.h"
#include "widgets/Prompts.h"
#include "data/CertificateDate.h"
#include "data/CommaText.h"
#include "render/CertificateRenderer.h"
#include "widgets/NumberField.h"

#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QUndoStack>
#include <QWheelEvent>

#include <algorithm>

namespace tsubasa {

namespace {

// The frame of the date panel and of the term box stands this far outside
// the item on every side.
constexpr int kFrameMargin = 2;

const QChar kPostMarker(0x25A1); // □
const QString kNoPostMarker = QStringLiteral("委員名を差し込みするための書式 □ がありません。\n\n"
                                             "正しく、差し込み印刷ができません。");

} // namespace

LayoutEditor::LayoutEditor(CertificateCanvas& canvas, CertificateModel& model, Prompts& prompts, QObject* parent)
    : QObject(parent)
    , canvas_(canvas)
    , model_(model)
    , layout_(model.layout())
    , prompts_(prompts)
    , client_(&canvas)
{
    setObjectName(QStringLiteral("layoutEditor"));
    inPlace_ = new InPlaceTextEditor(client_, this);
    connect(inPlace_, &InPlaceTextEditor::commitRequested, this, [this] { commitInPlaceEdit(); });
    client_->installEventFilter(this);
    client_->setMouseTracking(true);
    // The certificate drawn anew at every change, and a date outside its era told.
    connect(&model_, &CertificateModel::changed, this, [this](CertificateModel::Parts parts) {
        canvas_.applyLayout();
        if (parts & (CertificateModel::Part::Date | CertificateModel::Part::Texts))
            canvas_.warnOfEraRange();
    });
    // A click on the term opens its list once it is clear that no second
    // click makes it a double click, which types the term.
    termMenuTimer_ = new QTimer(this);
    termMenuTimer_->setSingleShot(true);
    termMenuTimer_->setInterval(QApplication::doubleClickInterval());
    connect(termMenuTimer_, &QTimer::timeout, this, &LayoutEditor::openTermMenu);

    undoStack_ = model_.undoStack();
    undoAction_ = undoStack_->createUndoAction(this, QStringLiteral("元に戻す(&U)"));
    undoAction_->setObjectName(QStringLiteral("undoAction"));
    undoAction_->setShortcut(QKeySequence::Undo);
    redoAction_ = undoStack_->createRedoAction(this, QStringLiteral("やり直し(&R)"));
    redoAction_->setObjectName(QStringLiteral("redoAction"));
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    showLockState();
}

LayoutEditor::~LayoutEditor() = default;

void LayoutEditor::toggleEditLock()
{
    endDrag();
    commitInPlaceEdit();
    locked_ = !locked_;
    showLockState();
    Q_EMIT lockChanged(locked_);
}

void LayoutEditor::showLockState()
{
    if (!locked_)
        client_->setFocus(Qt::OtherFocusReason);
}

namespace {

// The items in the order they are drawn, the topmost last.
constexpr MovableItem kDrawnOrder[] = {MovableItem::Seal, MovableItem::GradeClass, MovableItem::Name,
                                       MovableItem::Body, MovableItem::School,     MovableItem::Principal,
                                       MovableItem::Term, MovableItem::DatePanel};

// Within this distance of the press the mouse has not moved: a release
// there is a click.
bool IsClickJitter(QPoint from, QPoint to)
{
    return (to - from).manhattanLength() < QApplication::startDragDistance();
}

} // namespace

QRect LayoutEditor::itemRect(MovableItem item) const
{
    switch (item) {
    case MovableItem::DatePanel:
        return canvas_.dateRect();
    case MovableItem::Term:
        return canvas_.termRect();
    case MovableItem::Seal:
        return canvas_.sealRect();
    default:
        return canvas_.textRect(CertificateText(int(item)));
    }
}

std::optional<MovableItem> LayoutEditor::itemAt(QPoint at) const
{
    // Nothing lies under the tool bar strip.
    if (QWidget* bar = canvas_.toolBar(); bar && bar->isVisible() && bar->geometry().contains(at))
        return std::nullopt;
    for (auto it = std::rbegin(kDrawnOrder); it != std::rend(kDrawnOrder); ++it) {
        if (itemRect(*it).contains(at))
            return *it;
    }
    return std::nullopt;
}

std::optional<DateField> LayoutEditor::dateFieldAt(QPoint at) const
{
    if (itemAt(at) != MovableItem::DatePanel)
        return std::nullopt;
    // A number, or the nearest one along the date: the era belongs with the
    // year, 年 with the year, 月 with the month, 日 with the day.
    const bool vertical = canvas_.isDateVertical();
    std::optional<DateField> nearest;
    int nearestDistance = 0;
    for (DateField field : kDateFields) {
        const QRect number = canvas_.dateFieldRect(field);
        if (number.contains(at))
            return field;
        if (number.isEmpty())
            continue;
        const int distance = vertical ? std::max(number.top() - at.y(), at.y() - number.bottom())
                                      : std::max(number.left() - at.x(), at.x() - number.right());
        if (!nearest || distance < nearestDistance) {
            nearest = field;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool LayoutEditor::onDateNumber(QPoint at) const
{
    for (DateField field : kDateFields) {
        if (canvas_.dateFieldRect(field).contains(at))
            return itemAt(at) == MovableItem::DatePanel;
    }
    return false;
}

bool LayoutEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != client_)
        return false;
    if (drag_ && dragEvent(event))
        return true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return mousePress(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonDblClick:
        return doubleClick(static_cast<QMouseEvent*>(event)->position().toPoint());
    case QEvent::MouseMove:
        if (!locked_ && !static_cast<QMouseEvent*>(event)->buttons())
            client_->setCursor(itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()) ? Qt::SizeAllCursor
                                                                                              : Qt::ArrowCursor);
        else if (locked_)
            client_->unsetCursor();
        return false;
    case QEvent::Wheel:
        return wheel(static_cast<QWheelEvent*>(event));
    case QEvent::KeyPress:
        return key(static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod: {
        // Digits from the input method come full-width.
        const auto* input = static_cast<QInputMethodEvent*>(event);
        if (!canvas_.selectedDateField() || input->commitString().isEmpty())
            return false;
        typeDateText(input->commitString());
        return true;
    }
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason
            && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            finishDateField();
        return false;
    default:
        return false;
    }
}

bool LayoutEditor::mousePress(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const std::optional<MovableItem> item = itemAt(at);
    const bool right = event->button() == Qt::RightButton;
    if (!item || (locked_ && item != MovableItem::DatePanel)) {
        finishDateField();
        canvas_.selectDateField(std::nullopt);
    }
    if (locked_) {
        if (!item)
            return false;
        client_->setFocus(Qt::MouseFocusReason);
        if (*item == MovableItem::DatePanel) {
            const std::optional<DateField> field = dateFieldAt(at);
            if (field != canvas_.selectedDateField())
                finishDateField();
            canvas_.selectDateField(field);
            if (right) {
                QMenu* menu = createDateMenu(client_);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(event->globalPosition().toPoint());
            }
            return true;
        }
        if (*item == MovableItem::Term && right)
            openTermMenu();
        else if (*item == MovableItem::Term && event->button() == Qt::LeftButton)
            termMenuTimer_->start();
        return true;
    }
    if (!item) {
        commitInPlaceEdit();
        return false;
    }
    // The press is stale once a warning box has come and gone.
    if (inPlace_->isOpen() && !commitInPlaceEdit())
        return true;
    client_->setFocus(Qt::MouseFocusReason);
    lastTouched_ = *item;
    const QRect box = itemRect(*item);
    if (right) {
        switch (*item) {
        case MovableItem::DatePanel:
            // A number offers the calendar and the numerals, the rest of
            // the date its font.
            if (onDateNumber(at)) {
                QMenu* menu = createDateMenu(client_);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(event->globalPosition().toPoint());
            } else {
                chooseDateFont();
            }
            break;
        case MovableItem::Term:
            chooseTermFont();
            break;
        case MovableItem::Seal:
            break;
        default:
            chooseLabelFont(CertificateText(int(*item)));
            break;
        }
        return true;
    }
    if (*item == MovableItem::DatePanel) {
        // The frame surrounds the date with a margin; the grab point is
        // taken from the frame's corner.
        const QPoint margin(kFrameMargin, kFrameMargin);
        beginDrag(*item, at - box.topLeft() + margin,
                  box.adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin), event->button(), at);
        return true;
    }
    beginDrag(*item, at - box.topLeft(), box, event->button(), at);
    return true;
}

bool LayoutEditor::doubleClick(QPoint at)
{
    const std::optional<MovableItem> item = itemAt(at);
    if (!item)
        return false;
    // The calendar opens from the date while locked; unlocked, the era is
    // retyped there.
    if (*item == MovableItem::DatePanel) {
        commitInPlaceEdit();
        if (locked_)
            chooseDate();
        else
            openInPlaceEditor(EditableText::Era);
        return true;
    }
    // The term is typed over it, locked or not.
    if (*item == MovableItem::Term) {
        openTermEditor();
        return true;
    }
    if (locked_)
        return false;
    switch (*item) {
    case MovableItem::Body:
        openInPlaceEditor(EditableText::Body);
        break;
    case MovableItem::School:
        openInPlaceEditor(EditableText::School);
        break;
    case MovableItem::Principal:
        openInPlaceEditor(EditableText::Principal);
        break;
    default:
        // The grade-and-class line and the name come from the names
        // entered; the seal has no text.
        commitInPlaceEdit();
        break;
    }
    return true;
}

bool LayoutEditor::wheel(QWheelEvent* event)
{
    // Only the number under the pointer: elsewhere the wheel scrolls.
    const QPoint at = event->position().toPoint();
    const std::optional<DateField> field = onDateNumber(at) ? dateFieldAt(at) : std::nullopt;
    if (!field)
        return false;
    // One step a notch, as a spin box; ten with Ctrl.
    wheelAngle_ += event->angleDelta().y();
    const int notches = wheelAngle_ / 120;
    wheelAngle_ -= notches * 120;
    if (notches != 0) {
        if (canvas_.selectedDateField() != field)
            finishDateField();
        stepDateField(*field, notches * ((event->modifiers() & Qt::ControlModifier) ? 10 : 1));
    }
    event->accept();
    return true;
}

bool LayoutEditor::key(QKeyEvent* event)
{
    const std::optional<DateField> field = canvas_.selectedDateField();
    if (!field) {
        // From the keyboard alone: Tab picks the date's era-year, Shift+Tab
        // its day; the arrow keys then go from number to number.
        const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
        if (tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
            canvas_.selectDateField(back ? DateField::Day : DateField::Year);
            return true;
        }
        return arrowKey(event);
    }
    switch (event->key()) {
    case Qt::Key_Up:
        stepDateField(*field, 1);
        return true;
    case Qt::Key_Down:
        stepDateField(*field, -1);
        return true;
    case Qt::Key_PageUp:
        stepDateField(*field, 10);
        return true;
    case Qt::Key_PageDown:
        stepDateField(*field, -10);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // To the number before or after.
        finishDateField();
        const int next = std::clamp(int(*field) + (event->key() == Qt::Key_Left ? -1 : 1), 0, 2);
        canvas_.selectDateField(DateField(next));
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finishDateField();
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        finishDateField();
        canvas_.selectDateField(std::nullopt);
        return true;
    default:
        break;
    }
    if (!event->text().isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typeDateText(event->text());
        return true;
    }
    return false;
}

bool LayoutEditor::arrowKey(QKeyEvent* key)
{
    if (locked_ || !lastTouched_)
        return false;
    if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    QPoint step;
    switch (key->key()) {
    case Qt::Key_Left:
        step = QPoint(-1, 0);
        break;
    case Qt::Key_Right:
        step = QPoint(1, 0);
        break;
    case Qt::Key_Up:
        step = QPoint(0, -1);
        break;
    case Qt::Key_Down:
        step = QPoint(0, 1);
        break;
    default:
        return false;
    }
    if (key->modifiers() & Qt::ShiftModifier)
        step *= 10;
    moveItem(*lastTouched_, ItemPos(layout_, *lastTouched_) + step);
    return true;
}

namespace {

// The limits of a number of the date, as its spin box had them: a day is
// taken up to 31 when typed, its month's last day at most.
int FieldValue(const EraDate& date, DateField field)
{
    switch (field) {
    case DateField::Year:
        return date.Year;
    case DateField::Month:
        return date.Month;
    case DateField::Day:
        return date.Day;
    }
    return 0;
}

int FieldMaximum(const EraDate& date, DateField field)
{
    switch (field) {
    case DateField::Year:
        return 9999;
    case DateField::Month:
        return 12;
    case DateField::Day:
        return DaysInMonth(date.Era, date.Year, date.Month);
    }
    return 1;
}

constexpr int kLargestTypedDay = 31;

EraDate WithField(EraDate date, DateField field, int value)
{
    switch (field) {
    case DateField::Year:
        date.Year = value;
        break;
    case DateField::Month:
        date.Month = value;
        break;
    case DateField::Day:
        date.Day = value;
        break;
    }
    // A shorter month or a year without 29 February ends the day there.
    date.Day = DayWithinMonth(date.Era, date.Year, date.Month, date.Day);
    return date;
}

} // namespace

void LayoutEditor::stepDateField(DateField field, int steps)
{
    typedDigits_.clear();
    canvas_.hideDateNote();
    const EraDate shown = model_.date();
    const int value = std::clamp(FieldValue(shown, field) + steps, 1, FieldMaximum(shown, field));
    const EraDate after = WithField(shown, field, value);
    if (after == shown)
        return;
    model_.stepDate(after);
}

void LayoutEditor::typeDateText(const QString& text)
{
    const std::optional<DateField> field = canvas_.selectedDateField();
    if (!field)
        return;
    const QString ascii = AsciiNumberText(text).trimmed();
    bool digitsOnly = !ascii.isEmpty();
    for (QChar c : ascii)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digitsOnly) {
        for (QChar c : ascii)
            typeDateDigit(*field, c);
        return;
    }
    // A number the input method gave whole, in kanji (三十一) or as 元.
    if (const std::optional<int> number = ParseNumerals(text)) {
        typedDigits_.clear();
        takeTypedNumber(*field, *number);
    }
}

void LayoutEditor::typeDateDigit(DateField field, QChar digit)
{
    if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
        return;
    if (typedDigits_.isEmpty())
        canvas_.hideDateNote();
    const EraDate shown = model_.date();
    const int largest = field == DateField::Day ? kLargestTypedDay : FieldMaximum(shown, field);
    // Digits go on the number being typed while it stays within its limit;
    // one more starts it anew, as in a spin box whose text is selected.
    QString digits = typedDigits_ + digit;
    if (digits.toInt() > largest || digits.size() > QString::number(largest).size())
        digits = QString(digit);
    typedDigits_ = digits;
    if (digits.toInt() >= 1) // a leading 0 waits for the next digit
        takeTypedNumber(field, digits.toInt());
}

void LayoutEditor::takeTypedNumber(DateField field, int typed)
{
    const EraDate shown = model_.date();
    const int largest = field == DateField::Day ? kLargestTypedDay : FieldMaximum(shown, field);
    if (typed < 1 || typed > largest)
        return;
    int taken = typed;
    const int last = FieldMaximum(shown, field);
    if (field == DateField::Day && typed > last) {
        taken = last;
        canvas_.showDateNote(
            QStringLiteral("%1月は%2日までです。%3日は%2日にしました。").arg(shown.Month).arg(last).arg(typed));
    }
    const EraDate after = WithField(shown, field, taken);
    if (after == shown)
        return;
    model_.stepDate(after);
}

void LayoutEditor::finishDateField()
{
    // The changes of one number make one undo step.
    typedDigits_.clear();
    model_.endEditRun();
}

void LayoutEditor::openTermMenu()
{
    QMenu* menu = createTermMenu(client_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(client_->mapToGlobal(canvas_.termRect().bottomLeft()));
}

QMenu* LayoutEditor::createTermMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("termMenu"));
    const QString current = canvas_.termText();
    const QStringList choices = TermChoices();
    for (int i = 0; i < choices.size(); ++i) {
        const QString term = choices.at(i);
        QAction* action = menu->addAction(term.isEmpty() ? QStringLiteral("（なし）") : term);
        action->setObjectName(QStringLiteral("termChoice%1").arg(i));
        action->setCheckable(true);
        action->setChecked(term == current);
        connect(action, &QAction::triggered, this, [this, term] { setTerm(term); });
    }
    menu->addSeparator();
    QAction* type = menu->addAction(QStringLiteral("入力する(&E)..."));
    type->setObjectName(QStringLiteral("typeTermAction"));
    connect(type, &QAction::triggered, this, &LayoutEditor::openTermEditor);
    return menu;
}

void LayoutEditor::setTerm(const QString& term)
{
    changeText(std::nullopt, term);
}

void LayoutEditor::beginDrag(MovableItem item, QPoint offset, QRect frame, Qt::MouseButton button, QPoint at)
{
    drag_ = Drag{item, offset, button, at};
    canvas_.showDragFrame(frame);
    client_->grabMouse();
    QGuiApplication::setOverrideCursor(Qt::DragMoveCursor);
    // The drag begins at once, with no threshold: the press is its first move.
    dragOver(at);
}

bool LayoutEditor::dragEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        dragOver(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == drag_->button)
            drop(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonDblClick: {
        // The second press of a double click began a drag of its own: it
        // ends where it began, and the double click goes to the item.
        const QPoint at = drag_->pressedAt;
        endDrag();
        doubleClick(at);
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

void LayoutEditor::dragOver(QPoint at)
{
    if (!IsClickJitter(drag_->pressedAt, at))
        drag_->movedAway = true;
    if (!acceptsDropAt(at)) {
        QGuiApplication::changeOverrideCursor(Qt::ForbiddenCursor);
        return;
    }
    QGuiApplication::changeOverrideCursor(Qt::DragMoveCursor);
    commitInPlaceEdit();
    canvas_.moveDragFrame(at - drag_->offset);
}

void LayoutEditor::drop(QPoint at)
{
    const Drag drag = *drag_;
    const bool accepted = acceptsDropAt(at);
    endDrag();
    // A click is no drag: on the term it opens its list, on a number of
    // the date it picks the number, as when editing is locked.
    if (!drag.movedAway && IsClickJitter(drag.pressedAt, at)) {
        clickedOn(drag.item, drag.pressedAt);
        return;
    }
    if (!accepted)
        return;
    QPoint offset = drag.offset;
    if (drag.item == MovableItem::DatePanel)
        offset -= QPoint(kFrameMargin, kFrameMargin); // the date sits inside the frame's margin
    // The corner lands on the whole designer pixel nearest to where it is
    // shown, below the tool bar strip as the page has it.
    QPoint corner = canvas_.nearestPlace(at - offset);
    // The date is drawn at its era label's place within the date panel.
    if (drag.item == MovableItem::DatePanel)
        corner -= layout_.DateLabels[DatePart::Era].Pos;
    moveItem(drag.item, corner);
}

void LayoutEditor::clickedOn(MovableItem item, QPoint at)
{
    if (item == MovableItem::Term)
        termMenuTimer_->start();
    else if (item == MovableItem::DatePanel)
        canvas_.selectDateField(dateFieldAt(at));
}

void LayoutEditor::endDrag()
{
    if (!drag_)
        return;
    drag_.reset();
    canvas_.parkDragFrame();
    client_->releaseMouse();
    QGuiApplication::restoreOverrideCursor();
}

bool LayoutEditor::acceptsDropAt(QPoint at) const
{
    // Over the certificate's items and the frame the drop is taken; over
    // the bare background, the tool bar or outside the canvas it is not.
    if (!client_->rect().contains(at))
        return false;
    if (canvas_.dragFrame()->isVisible() && canvas_.dragFrame()->geometry().contains(at)) {
        QWidget* bar = canvas_.toolBar();
        return !(bar && bar->isVisible() && bar->geometry().contains(at));
    }
    return itemAt(at).has_value();
}

std::optional<LayoutFont> LayoutEditor::askFont(const LayoutFont& start)
{
    return prompts_.chooseFont(canvas_.window(), start);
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
    // A date turned vertical is written in kanji unless the teacher has
    // chosen other numerals.
    if (chosen->Vertical && !layout_.DateLabels[DatePart::Era].Font.Vertical
        && layout_.DateNumerals == Numerals::Arabic)
        after.DateNumerals = Numerals::Kanji;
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

QLineEdit* LayoutEditor::inPlaceEditor() const
{
    return inPlace_->lineEdit();
}

void LayoutEditor::openInPlaceEditor(EditableText which)
{
    commitInPlaceEdit();
    // The body is edited as the template, with "□" where the post goes.
    // The date is narrow: the era's box grows less.
    const int extra = which == EditableText::Era ? ToShown(5, canvas_.zoom()) : ToShown(20, canvas_.zoom());
    inPlace_->open(canvas_.editRect(which), canvas_.shownFont(which), canvas_.isShownVertical(which),
                   model_.text(which), extra);
    editedText_ = which;
}

void LayoutEditor::openTermEditor()
{
    commitInPlaceEdit();
    termMenuTimer_->stop();
    inPlace_->open(canvas_.editRect(std::nullopt), canvas_.shownFont(std::nullopt),
                   canvas_.isShownVertical(std::nullopt), canvas_.termText(), ToShown(20, canvas_.zoom()));
    editedText_ = std::nullopt;
}

void LayoutEditor::discardInPlaceEdit()
{
    inPlace_->discard();
}

bool LayoutEditor::commitInPlaceEdit()
{
    const std::optional<QString> taken = inPlace_->take();
    if (!taken || taken->isEmpty())
        return true;
    const QString& text = *taken;
    const std::optional<EditableText> which = editedText_;
    bool warned = false;
    if (which == EditableText::Body && !text.contains(kPostMarker)) {
        prompts_.tell(canvas_.window(), AppTitle, kNoPostMarker);
        warned = true;
    }
    changeText(which, text);
    return !warned;
}

void LayoutEditor::changeText(std::optional<EditableText> which, const QString& text)
{
    if (which) {
        model_.setText(*which, text);
        return;
    }
    // A term chosen or typed whole is a step of its own.
    model_.endEditRun();
    model_.setTerm(WithoutFieldBreaks(text));
    model_.endEditRun();
}

void LayoutEditor::chooseDate()
{
    const EraDate shown = model_.date();
    const QDate start = GregorianDateOf(shown).value_or(QDate::currentDate());
    const std::optional<QDate> chosen = prompts_.chooseDate(client_, start);
    if (!chosen || !chosen->isValid())
        return;
    std::optional<EraDate> date;
    // A school that prints the Western year keeps it.
    if (shown.Era == QStringLiteral("西暦"))
        date = EraDate{shown.Era, chosen->year(), chosen->month(), chosen->day()};
    else
        date = JapaneseDateOf(*chosen);
    if (date)
        model_.setDate(*date);
}

void LayoutEditor::setOrientation(PageOrientation orientation)
{
    // The turn keeps each item whole on the certificate, as it is drawn.
    const auto designerBox = [this](const QRect& drawn) {
        if (drawn.isEmpty())
            return QRect();
        return QRect(canvas_.nearestPlace(drawn.topLeft()), canvas_.nearestPlace(drawn.bottomRight() + QPoint(1, 1)))
            .adjusted(0, 0, -1, -1);
    };
    ItemBoxes boxes;
    for (MovableItem item : kMovableItems)
        boxes[std::size_t(item)] = designerBox(itemRect(item));
    boxes[std::size_t(MovableItem::Seal)] = QRect(layout_.SealPos, layout_.SealSize);
    model_.setOrientation(orientation, boxes);
}

void LayoutEditor::setPaper(PaperSize paper)
{
    model_.setPaper(paper);
}

void LayoutEditor::setPlacement(Placement placement)
{
    model_.setPlacement(placement);
}

void LayoutEditor::setDateNumerals(Numerals numerals)
{
    model_.setDateNumerals(numerals);
}

QMenu* LayoutEditor::createDateMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("dateMenu"));
    QAction* choose = menu->addAction(QStringLiteral("日付を選ぶ(&D)..."));
    choose->setObjectName(QStringLiteral("chooseDateAction"));
    connect(choose, &QAction::triggered, this, &LayoutEditor::chooseDate);
    menu->addSeparator();
    // Each choice shows the date as it would print.
    const EraDate date = model_.date();
    const struct {
        Numerals numerals;
        const char* name;
        const char* caption;
    } choices[] = {
        {Numerals::Arabic, "arabicNumeralsAction", "算用数字(&A)"},
        {Numerals::FullWidth, "fullWidthNumeralsAction", "全角数字(&W)"},
        {Numerals::Kanji, "kanjiNumeralsAction", "漢数字(&K)"},
    };
    auto* group = new QActionGroup(menu);
    for (const auto& choice : choices) {
        const QString sample = DateText(date.Era, date.Year, date.Month, date.Day, choice.numerals);
        QAction* action = menu->addAction(QString::fromUtf8(choice.caption) + QStringLiteral("　") + sample);
        action->setObjectName(QString::fromLatin1(choice.name));
        action->setCheckable(true);
        action->setChecked(layout_.DateNumerals == choice.numerals);
        group->addAction(action);
        const Numerals numerals = choice.numerals;
        connect(action, &QAction::triggered, this, [this, numerals] { setDateNumerals(numerals); });
    }
    return menu;
}

void LayoutEditor::changeLayout(const CertificateLayout& after, const QString& description)
{
    model_.changeLayout(after, description);
}

void LayoutEditor::recordLayoutChange(const CertificateLayout& before, const QString& description)
{
    model_.recordLayoutChange(before, description);
}

void LayoutEditor::applySample(const CertificateLayout& sample, const QString& background, const QString& description)
{
    model_.applySample(sample, background, description);
}

void LayoutEditor::moveItem(MovableItem item, QPoint pos)
{
    model_.moveItem(item, pos);
}

} // namespace tsubasa
