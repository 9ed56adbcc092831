#pragma once
// The certificate being made: its texts (school, principal, body template,
// era), the date, the term, the posts, classes and the other settings the
// dialogs change, the background picture, the printers' corrections, the
// layout (places, fonts, numerals, orientation, paper, placement) and the
// names. Every change of it goes through here, as a step on one undo stack
// (names typed in the pad excepted), and is announced with the parts it
// touched; windows show the model and turn what the teacher does into calls
// on it.
//
// The model works on the settings, names and layout it is given, which live
// as long as it does.
#include "data/AppointeeTable.h"
#include "data/CertificateDate.h"
#include "data/IniData.h"
#include "layout/CertificateLayout.h"
#include "layout/MovableItem.h"

#include <QFlags>
#include <QObject>
#include <QRect>
#include <QString>
#include <array>
#include <optional>

class QUndoStack;

namespace tsubasa {

// Where each item is shown, by MovableItem, in designer pixels.
using ItemBoxes = std::array<QRect, kMovableItems.size()>;

// The texts that can be retyped on the certificate.
enum class EditableText { Body, School, Principal, Era };

// The undo caption of a retyped text ("本文", "元号" …).
QString EditableTextName(EditableText which);

// The date as it can be shown and printed: the year within 1-9999, the
// month within 1-12 and the day within its month (31 in February is its last day).
EraDate ShownDate(const QString& era, int year, int month, int day);

class CertificateModel : public QObject
{
    Q_OBJECT
public:
    enum class Part {
        Layout = 0x001,     // places, fonts, numerals, orientation, paper, placement
        Texts = 0x002,      // school, principal, body template, era
        Date = 0x004,       // year, month, day
        Term = 0x008,       //
        Posts = 0x010,      // post names and counts, the special-support class's name
        Classes = 0x020,    // class counts and roster files
        Background = 0x040, // the background picture
        Offsets = 0x080,    // 位置の調整 of each printer
        Names = 0x100,      // the names table
    };
    Q_DECLARE_FLAGS(Parts, Part)
    static constexpr Parts everything() { return Parts(0x1FF); }

    CertificateModel(IniData& ini, AppointeeTable& table, CertificateLayout& layout, QObject* parent = nullptr);
    ~CertificateModel() override;

    const IniData& settings() const { return ini_; }
    const CertificateLayout& layout() const { return layout_; }
    const AppointeeTable& names() const { return table_; }

    // What is not part of the certificate (the data file's name, the
    // windows' places, the zoom, the recent files) is changed here without
    // undo; so are the names typed in the pad (say so with noteNamesChanged)
    // and a certificate read whole from a file (say so with noteReplaced).
    IniData& ini() { return ini_; }
    AppointeeTable& table() { return table_; }
    CertificateLayout& layoutToReplace() { return layout_; }
    void noteNamesChanged();
    // The date is brought within what can be shown, then parts (when there
    // are any) are announced.
    void noteReplaced(Parts parts);

    QUndoStack* undoStack() const { return undoStack_; }

    // Before the certificate is saved, printed or replaced: a view with an
    // edit under way (a text typed over the certificate) finishes it into
    // the model now, through finishEditingRequested.
    void finishEditing() { Q_EMIT finishEditingRequested(); }

    QString text(EditableText which) const;
    EraDate date() const;

    // Each of these is one undo step; a change that changes nothing is none.
    void changeLayout(const CertificateLayout& after, const QString& description);
    void moveItem(MovableItem item, QPoint pos);
    void setItemFont(MovableItem item, const LayoutFont& font);
    // Turns the certificate: every item stays on it (turned back untouched,
    // each returns exactly to its place), and a frame that comes with the
    // program gives way to its other form. boxes: where the view shows each
    // item, in designer pixels (an empty one: only its corner is known).
    void setOrientation(PageOrientation orientation, const ItemBoxes& boxes = {});
    void setPaper(PaperSize paper);
    void setPlacement(Placement placement);
    void setDateNumerals(Numerals numerals);
    // A sample form and the background picture it is printed on.
    void applySample(const CertificateLayout& sample, const QString& background, const QString& description);
    void setText(EditableText which, const QString& text);
    // A date chosen whole (the calendar, the vertical date's editor).
    void setDate(const EraDate& date);
    // A date or a term changed bit by bit (see endEditRun).
    void stepDate(const EraDate& date);
    void setTerm(const QString& term);
    void setBackgroundFile(const QString& path);
    void setPrinterOffset(const QString& printer, PrinterOffset offset);
    // Every certificate setting of after (texts, date, term, posts, classes,
    // background, corrections) at once, as a dialog's OK.
    void changeSettings(const IniData& after, const QString& description);

    // A change already made in place (a dialog that wrote into the settings,
    // a layout read from a file) made one undo step; before is how it was.
    void recordLayoutChange(const CertificateLayout& before, const QString& description);
    void recordSettingsChange(const IniData& before, const QString& description);

    // The small changes of one edit (a date stepped with the wheel, a term
    // typed key by key) make one undo step until the edit ends here.
    void endEditRun() { ++editRun_; }

Q_SIGNALS:
    // After every change of the certificate, with what it touched.
    void changed(tsubasa::CertificateModel::Parts parts);
    void finishEditingRequested();

private:
    friend class CertificateChange;
    void change(const CertificateLayout* layoutAfter, const IniData* settingsAfter, const QString& description,
                int mergeKind = -1);
    // Puts a layout and the settings that differ between from and to in
    // place, and announces them.
    void apply(const CertificateLayout* layout, const IniData* from, const IniData* to);

    IniData& ini_;
    AppointeeTable& table_;
    CertificateLayout& layout_;
    QUndoStack* undoStack_ = nullptr;
    int editRun_ = 0;
    // The last turn: the places before it and after it, so that turning
    // back brings each untouched item home exactly.
    struct Turn {
        CertificateLayout before;
        CertificateLayout after;
    };
    std::optional<Turn> lastTurn_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CertificateModel::Parts)

// The parts in which two settings differ (only what belongs to the
// certificate: not the data file's name, the windows' places, the zoom or
// the recent files).
CertificateModel::Parts DifferingParts(const IniData& a, const IniData& b);

// Where each item of layout goes when the certificate is turned to
// orientation: an item whose box lies on the turned certificate stays; one
// that would run over an edge is moved just far enough to lie inside it (a
// box larger than the certificate, to its left or top edge). An item
// without a box counts as kTurnReach pixels wide and high, enough to be
// taken with the mouse.
constexpr int kTurnReach = 32;
CertificateLayout TurnedLayout(const CertificateLayout& layout, PageOrientation orientation,
                               const ItemBoxes& boxes = {});

} // namespace tsubasa
