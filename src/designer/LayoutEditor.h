#pragma once
// Editing the certificate on the canvas with the mouse: dragging its items,
// giving them fonts, retyping four of its texts in a small edit box over
// them, the edit lock that switches all of it off, and undo.
//
// Drags follow the mouse with the canvas's dotted frame. The mouse is
// grabbed for the whole drag and the items under it are found here, so a
// drop lands on the item the user sees, and tests drive it with plain
// mouse events.
#include "designer/CertificateCanvas.h"
#include "document/CertificateModel.h"
#include "layout/CertificateLayout.h"

#include <QCursor>
#include <QDate>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>
class QAction;
class QMenu;
class QLineEdit;
class QMouseEvent;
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

    // The edit lock: while locked the items take the mouse as ordinary
    // widgets and nothing on the certificate moves.
    bool isLocked() const { return locked_; }
    void toggleEditLock();

    void openInPlaceEditor(EditableText text);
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
    // A vertical date's era, year, month and day in a small editor, as one
    // undo step; a vertical term in another.
    void editVerticalDate();
    void editVerticalTerm();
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
    enum class Role { Label, DateLabel, DatePanel, Term, Seal, Background };
    struct Target {
        Role role = Role::Background;
        int index = 0; // CertificateText or DatePart
    };
    struct Drag {
        MovableItem item;
        QPoint offset;              // grab point relative to the frame's corner
        bool offsetPending = false; // the term box takes it at the first move
        Qt::MouseButton button = Qt::LeftButton;
        QWidget* pressed = nullptr; // for a double click that arrives mid-drag
        QPoint pressedAt;           // in the client area
        bool movedAway = false;     // went further than a click's jitter
    };

    void watch(QWidget* widget, Target target);
    bool mousePress(QWidget* widget, Target target, QMouseEvent* event);
    bool doubleClick(Target target, QWidget* widget = nullptr);
    bool contextMenu(Target target, QWidget* widget, QEvent* event);
    bool dragEvent(QWidget* receiver, QEvent* event);
    bool arrowKey(QEvent* event);

    void beginDrag(MovableItem item, QPoint offset, QRect frame, Qt::MouseButton button, QWidget* pressed, QPoint at);
    void dragOver(QPoint at);
    void drop(QPoint at);
    void endDrag();
    QWidget* acceptingItemAt(QPoint at) const;

    void chooseLabelFont(CertificateText text);
    void chooseDateFont();
    void chooseTermFont();
    std::optional<LayoutFont> askFont(const LayoutFont& start);

    void changeLayout(const CertificateLayout& after, const QString& description);
    void moveItem(MovableItem item, QPoint pos);
    void changeText(EditableText which, const QString& text);
    void showLockState();

    CertificateCanvas& canvas_;
    CertificateModel& model_;
    const CertificateLayout& layout_;
    Prompts& prompts_;
    QWidget* client_ = nullptr;
    bool locked_ = true;
    QHash<QObject*, Target> targets_;
    QHash<QWidget*, std::optional<QCursor>> cursorsBeforeUnlock_;
    std::optional<Drag> drag_;
    InPlaceTextEditor* inPlace_ = nullptr;
    EditableText editedText_ = EditableText::Body;
    std::optional<MovableItem> lastTouched_;
    QUndoStack* undoStack_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
};

} // namespace tsubasa
