#pragma once
// Editing the certificate on the canvas with the mouse: dragging its items,
// giving them fonts, retyping four of its texts in a small edit box over
// them, the edit lock that switches all of it off, and undo.
//
// Drags follow the mouse with the canvas's dotted frame. The mouse is
// grabbed for the whole drag and the items under it are found in the boxes
// the canvas drew them in, so a drop lands on the item the user sees, and
// tests drive it with plain mouse events.
//
// The date is changed where it is drawn, locked or not: the number under
// the mouse with the wheel, and a number clicked with the arrow keys and
// digits typed, within the limits of a date. From the keyboard alone, Tab
// on the certificate picks the era-year (Shift+Tab the day), ← and → go
// from number to number, Enter ends what was typed, and Tab or Esc leaves
// the date.
#include "designer/CertificateCanvas.h"
#include "document/CertificateModel.h"
#include "layout/CertificateLayout.h"

#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>
class QAction;
class QMenu;
class QTimer;
class QLineEdit;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QUndoStack;
class QWidget;

namespace tsubasa {

class InPlaceTextEditor;
class Prompts;

class LayoutEditor : public QObject
{
    Q_OBJECT
public:
    // Hooks itself onto the canvas's items; starts locked. Every change goes
    // to model as an undo step. Fonts and days are chosen and warnings told
    // through prompts.
    LayoutEditor(CertificateCanvas& canvas, CertificateModel& model, Prompts& prompts, QObject* parent = nullptr);
    ~LayoutEditor() override;

    // The edit lock: while locked nothing on the certificate moves, and a
    // click on the term opens its list, on a number of the date picks it.
    bool isLocked() const { return locked_; }
    void toggleEditLock();

    void openInPlaceEditor(EditableText text);
    // The term typed over it.
    void openTermEditor();
    // Takes the open editor's text (an empty one changes nothing) and
    // closes it. False when the body text had no "□" and the user was
    // warned (the text is still taken).
    bool commitInPlaceEdit();
    void discardInPlaceEdit();
    QLineEdit* inPlaceEditor() const;

    bool isDragging() const { return drag_.has_value(); }
    // Ends a drag under way where it began (nothing moves).
    void cancelDrag() { endDrag(); }

    // The date from the calendar: the era and its year from the Japanese
    // calendar (a date in 西暦 stays in 西暦), month and day, as one undo step.
    void chooseDate();
    // How the date and the grade-and-class line write their numbers, as a
    // layout change.
    void setDateNumerals(Numerals numerals);
    // One number of the date stepped (the arrow keys, the wheel) or typed
    // digit by digit (full-width ones too), as the number of a spin box:
    // within its limits, a day within its month, and a day typed past the
    // month's end taken as its last, with a note.
    void stepDateField(DateField field, int steps);
    void typeDateDigit(DateField field, QChar digit);
    // Ends the typing of a number: the note on a date outside its era.
    void finishDateField();
    // The term's list under the term: the terms, and typing one's own.
    void openTermMenu();
    QMenu* createTermMenu(QWidget* parent);
    void setTerm(const QString& term);
    // Turns the certificate, as a layout change. Items whose corner would lie
    // off the turned certificate are brought just inside its edge.
    void setOrientation(PageOrientation orientation);
    // The paper the certificate is printed on, and whether it is fitted to
    // the whole sheet, each as a layout change.
    void setPaper(PaperSize paper);
    void setPlacement(Placement placement);
    // The date panel's menu: the calendar and the numerals.
    QMenu* createDateMenu(QWidget* parent);

    QUndoStack* undoStack() const { return undoStack_; }
    QAction* undoAction() const { return undoAction_; }
    QAction* redoAction() const { return redoAction_; }

    // A layout change made elsewhere (the default layout read back) as one
    // undo step; `before` is the layout as it was.
    void recordLayoutChange(const CertificateLayout& before, const QString& description);
    // A sample form and the background picture it is printed on, as one
    // undo step.
    void applySample(const CertificateLayout& sample, const QString& background, const QString& description);

Q_SIGNALS:
    void lockChanged(bool locked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Drag {
        MovableItem item;
        QPoint offset; // grab point relative to the frame's corner
        Qt::MouseButton button = Qt::LeftButton;
        QPoint pressedAt;       // in the client area
        bool movedAway = false; // went further than a click's jitter
    };

    // The item drawn topmost at a point of the canvas.
    std::optional<MovableItem> itemAt(QPoint at) const;
    // The number of the date a press there picks: the one under it, or the
    // nearest one along the date.
    std::optional<DateField> dateFieldAt(QPoint at) const;
    bool onDateNumber(QPoint at) const;
    QRect itemRect(MovableItem item) const;
    bool mousePress(QMouseEvent* event);
    bool doubleClick(QPoint at);
    bool dragEvent(QEvent* event);
    bool wheel(QWheelEvent* event);
    bool key(QKeyEvent* event);
    bool arrowKey(QKeyEvent* event);
    void typeDateText(const QString& text);
    void takeTypedNumber(DateField field, int typed);
    void clickedOn(MovableItem item, QPoint at);

    void beginDrag(MovableItem item, QPoint offset, QRect frame, Qt::MouseButton button, QPoint at);
    void dragOver(QPoint at);
    void drop(QPoint at);
    void endDrag();
    bool acceptsDropAt(QPoint at) const;

    void chooseLabelFont(CertificateText text);
    void chooseDateFont();
    void chooseTermFont();
    std::optional<LayoutFont> askFont(const LayoutFont& start);

    void changeLayout(const CertificateLayout& after, const QString& description);
    void moveItem(MovableItem item, QPoint pos);
    void changeText(std::optional<EditableText> which, const QString& text);
    void showLockState();

    CertificateCanvas& canvas_;
    CertificateModel& model_;
    const CertificateLayout& layout_;
    Prompts& prompts_;
    QWidget* client_ = nullptr;
    bool locked_ = true;
    std::optional<Drag> drag_;
    // The digits typed into a number of the date so far.
    QString typedDigits_;
    QTimer* termMenuTimer_ = nullptr;
    int wheelAngle_ = 0; // a touchpad's wheel comes in parts of a notch
    InPlaceTextEditor* inPlace_ = nullptr;
    std::optional<EditableText> editedText_; // none: the term
    std::optional<MovableItem> lastTouched_;
    QUndoStack* undoStack_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
};

} // namespace tsubasa
