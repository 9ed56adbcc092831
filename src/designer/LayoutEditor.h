#pragma once
// Editing the certificate on the designer window with the mouse: dragging
// its items, giving them fonts, retyping four of its texts in a small edit
// box over them, the edit lock that switches all of it off, and undo.
//
// Drags follow the mouse with the designer's dotted frame. The mouse is
// grabbed for the whole drag and the items under it are found here, so a
// drop lands on the item the user sees, and tests drive it with plain
// mouse events.
#include "layout/CertificateLayout.h"

#include <QCursor>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <optional>

class DesignerWindow;
struct IniData;
class QAction;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QUndoStack;
class QWidget;

// What can be moved on the certificate.
enum class MovableItem { GradeClass, Name, Body, School, Principal, DatePanel, Term, Seal };

// The texts that can be retyped in place.
enum class EditableText { Body, School, Principal, Era };

class LayoutEditor : public QObject
{
    Q_OBJECT
public:
    // Hooks itself onto the window's items and menus; the window owns it.
    LayoutEditor(DesignerWindow& window, IniData& ini, CertificateLayout& layout);
    ~LayoutEditor() override;

    // The edit lock: "編集Lock" ⇄ "編集UnLock".
    void toggleEditLock();

    void openInPlaceEditor(EditableText text);
    // Takes the open editor's text (an empty one changes nothing) and
    // closes it. False when the body text had no "□" and the user was
    // warned (the text is still taken).
    bool commitInPlaceEdit();
    void discardInPlaceEdit();
    QLineEdit* inPlaceEditor() const;

    bool isDragging() const { return drag_.has_value(); }

    QUndoStack* undoStack() const { return undoStack_; }
    QAction* undoAction() const { return undoAction_; }
    QAction* redoAction() const { return redoAction_; }

    // A layout change made by the window itself (the default layout read
    // back) as one undo step; `before` is the layout as it was.
    void recordLayoutChange(const CertificateLayout& before, const QString& description);

    // Puts the places and fonts of snapshot on the certificate (undo, redo).
    void showLayout(const CertificateLayout& snapshot);
    // Puts text on the certificate (undo, redo, the in-place editor).
    void showText(EditableText which, const QString& text);
    QString currentText(EditableText which) const;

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
        QPoint offset;             // grab point relative to the frame's corner
        bool offsetPending = false; // the term box takes it at the first move
        Qt::MouseButton button = Qt::LeftButton;
        QWidget* pressed = nullptr; // for a double click that arrives mid-drag
        QPoint pressedAt;           // in the client area
        bool movedAway = false;     // went further than a click's jitter
    };

    void watch(QWidget* widget, Target target);
    bool mousePress(QWidget* widget, Target target, QMouseEvent* event);
    bool doubleClick(Target target);
    bool contextMenu(Target target);
    bool editorEvent(QEvent* event);
    bool dragEvent(QWidget* receiver, QEvent* event);
    bool arrowKey(QEvent* event);

    void beginDrag(MovableItem item, QPoint offset, QRect frame, Qt::MouseButton button, QWidget* pressed,
                   QPoint at);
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
    QLabel* labelOf(EditableText which) const;
    void showLockState();
    void installDefaultDialogs();

    DesignerWindow& window_;
    IniData& ini_;
    CertificateLayout& layout_;
    QWidget* client_ = nullptr;
    QHash<QObject*, Target> targets_;
    QHash<QWidget*, std::optional<QCursor>> cursorsBeforeUnlock_;
    std::optional<Drag> drag_;
    QPointer<QLineEdit> editor_;
    EditableText editedText_ = EditableText::Body;
    std::optional<MovableItem> lastTouched_;
    QUndoStack* undoStack_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
};

// The undo caption of an item ("氏名", "日付" …).
QString MovableItemName(MovableItem item);
// An item's place in the layout (the date panel's is not kept in files).
QPoint ItemPos(const CertificateLayout& layout, MovableItem item);
void SetItemPos(CertificateLayout& layout, MovableItem item, QPoint pos);
// Whether two layouts differ in what the user can change on the designer.
bool SameEditableLayout(const CertificateLayout& a, const CertificateLayout& b);
