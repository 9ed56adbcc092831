#pragma once
// What the designer changes on the certificate, as undo steps: the places
// and fonts of the items, and the four texts that can be retyped.
#include "designer/CertificateCanvas.h"
#include "layout/CertificateLayout.h"

#include <QUndoCommand>

namespace tsubasa {

// What can be moved on the certificate.
enum class MovableItem { GradeClass, Name, Body, School, Principal, DatePanel, Term, Seal };

// The undo caption of an item ("氏名", "日付" …).
QString MovableItemName(MovableItem item);
// An item's place in the layout (the date panel's is not kept in files).
QPoint ItemPos(const CertificateLayout& layout, MovableItem item);
void SetItemPos(CertificateLayout& layout, MovableItem item, QPoint pos);
// Whether two layouts differ in what the user can change on the designer.
bool SameEditableLayout(const CertificateLayout& a, const CertificateLayout& b);

// One change of places or fonts: the layout before and after it, put into
// layout and on the canvas.
class LayoutChange : public QUndoCommand
{
public:
    LayoutChange(CertificateLayout& layout, CertificateCanvas& canvas, const CertificateLayout& before,
                 const CertificateLayout& after, const QString& description);
    void undo() override { show(before_); }
    void redo() override { show(after_); }

private:
    void show(const CertificateLayout& snapshot);

    CertificateLayout& layout_;
    CertificateCanvas& canvas_;
    CertificateLayout before_;
    CertificateLayout after_;
};

// A sample form put in place: its places and fonts together with its
// frame as the background picture, as one step.
class SampleChange : public LayoutChange
{
public:
    SampleChange(CertificateLayout& layout, CertificateCanvas& canvas, const CertificateLayout& before,
                 const CertificateLayout& after, const QString& backgroundBefore, const QString& backgroundAfter,
                 const QString& description);
    void undo() override;
    void redo() override;

private:
    CertificateCanvas& canvas_;
    QString backgroundBefore_;
    QString backgroundAfter_;
};

// A new date: era, year, month and day at once. Changes of one number in a
// row (digits typed, wheel or key steps) given the same merge key are one
// step; key 0 merges with nothing.
class DateChange : public QUndoCommand
{
public:
    DateChange(CertificateCanvas& canvas, const EraDate& before, const EraDate& after, int mergeKey = 0);
    void undo() override { canvas_.showDate(before_); }
    void redo() override { canvas_.showDate(after_); }
    int id() const override { return mergeKey_ == 0 ? -1 : kDateChangeId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    static constexpr int kDateChangeId = 0x6461;
    CertificateCanvas& canvas_;
    EraDate before_;
    EraDate after_;
    int mergeKey_ = 0;
};

// One retyped certificate text.
class TextChange : public QUndoCommand
{
public:
    TextChange(CertificateCanvas& canvas, EditableText which, const QString& before, const QString& after);
    void undo() override { canvas_.showText(which_, before_); }
    void redo() override { canvas_.showText(which_, after_); }

private:
    CertificateCanvas& canvas_;
    EditableText which_;
    QString before_;
    QString after_;
};

} // namespace tsubasa
