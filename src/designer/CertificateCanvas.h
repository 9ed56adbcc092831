#pragma once
// The certificate as the designer window shows it: the five texts, the date
// panel with its labels and spin boxes, the term box, the seal, the
// background picture and the dotted frame a drag moves. It puts the
// layout's places and fonts and the settings' texts on them, and reads the
// texts and the date back.
#include "data/CertificateDate.h"
#include "document/CertificateModel.h"
#include "layout/CertificateLayout.h"
#include "layout/ViewZoom.h"

#include <QImage>
#include <optional>
#include <utility>
#include <QSet>
#include <QWidget>
class QComboBox;
class QFrame;
class QLabel;
class QSpinBox;

namespace tsubasa {

struct IniData;
class VerticalLabel;

// What the designer shows where the seal goes while there is no
// "stamp.bmp": a faded red square seal marked 見本. Nothing is printed there.
QImage BuiltInSealImage();
// The tool tip of that sample: it is not printed, and where the seal
// picture goes to be printed.
QString SealSampleHint(const QString& folder);

class CertificateCanvas : public QWidget
{
    Q_OBJECT
public:
    // The client area of the designer window: kClientWidth × kClientHeight.
    CertificateCanvas(IniData& ini, CertificateLayout& layout, QWidget* parent = nullptr);
    ~CertificateCanvas() override;

    QLabel* label(CertificateText text) const { return labels_[text]; }
    QLabel* dateLabel(DatePart part) const { return dateLabels_[part]; }
    QWidget* datePanel() const { return datePanel_; }
    QSpinBox* yearSpin() const { return yearSpin_; }
    QSpinBox* monthSpin() const { return monthSpin_; }
    QSpinBox* daySpin() const { return daySpin_; }
    QComboBox* termBox() const { return termBox_; }
    QLabel* sealImage() const { return sealImage_; }
    QLabel* backgroundImage() const { return backgroundImage_; }
    QFrame* dragFrame() const { return dragFrame_; }
    // A vertical date: one column in the era label's font at its place,
    // shown in place of the date panel's labels and spin boxes. The panel
    // then lies over the column alone: its corner is the layout's panel
    // place plus the era label's.
    VerticalLabel* verticalDate() const { return verticalDate_; }
    bool isDateVertical() const;
    // A vertical term: one column at the term's place, shown in place of
    // the term box.
    VerticalLabel* verticalTerm() const { return verticalTerm_; }
    // What shows the term now: the term box or its vertical column.
    QWidget* termItem() const;
    // The window's tool bar, a strip along the top of this area: it stays
    // over every item.
    void setToolBar(QWidget* toolBar) { toolBar_ = toolBar; }
    QWidget* toolBar() const { return toolBar_; }

    void applyLayout(); // shows the layout model's places and fonts

    // The zoom the certificate is shown at, in percent (see layout/ViewZoom):
    // every place, size and font of the layout is shown that much larger,
    // while the layout keeps designer pixels. Takes effect at applyLayout.
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    QPoint toShown(QPoint designer) const;
    QRect toShown(const QRect& designer) const;
    QPoint toDesigner(QPoint shown) const;
    void loadSeal();
    void loadBackground();
    // Makes path the background picture (the settings keep it) and shows it.
    void showBackgroundFile(const QString& path);
    QString backgroundFile() const;

    // The settings' texts and date on the certificate, and back.
    void settingsToControls();
    void copyControlsInto(IniData& data) const;
    void showBodyText();
    void limitDayToMonth(); // the day spin box ends at the month's last day

    // The date as the era label and the spin boxes show it, and a new one
    // put on them at once.
    EraDate shownDate() const;
    void showDate(const EraDate& date);

    // A retyped text as shown (the body as its template, with "□").
    QLabel* labelOf(EditableText which) const;
    QString text(EditableText which) const;
    void showText(EditableText which, const QString& text);

    // The drag frame: shown over frame, following the mouse, and parked
    // hidden outside the certificate.
    void showDragFrame(const QRect& frame);
    void moveDragFrame(QPoint topLeft);
    void parkDragFrame();

Q_SIGNALS:
    // A picture (seal or background) could not be read; each file once.
    void pictureRefused(const QString& message);
    // The certificate was turned: the canvas has the other shape.
    void orientationShown(PageOrientation orientation);
    // The paper size or the placement on it differs from what was shown.
    void paperShown();

private:
    void reportPicture(const QString& path, bool failed, const QString& message);
    // The background's size on the screen, in its pixels.
    QSize shownBackgroundSize() const;
    void showNumerals();      // the layout's numerals on the date's spin boxes
    void showDateHint();      // the date as printed, in the date panel's tool tip
    void showDateDirection(); // the panel's labels, or the vertical column
    // A short note under near (a day past the month's end taken as its
    // last, a date outside its era), gone by itself.
    void showDateNote(QWidget* near, const QString& note);
    // Tells, under near, when the date lies outside its era.
    void warnOfEraRange(QWidget* near);
    void showVerticalTerm();

    IniData& ini_;
    CertificateLayout& layout_;
    EnumArray<CertificateText, QLabel*, 5> labels_;
    EnumArray<DatePart, QLabel*, 4> dateLabels_;
    QWidget* datePanel_ = nullptr;
    QSpinBox* yearSpin_ = nullptr;
    QSpinBox* monthSpin_ = nullptr;
    QSpinBox* daySpin_ = nullptr;
    QComboBox* termBox_ = nullptr;
    QLabel* sealImage_ = nullptr;
    QLabel* backgroundImage_ = nullptr;
    QFrame* dragFrame_ = nullptr;
    VerticalLabel* verticalDate_ = nullptr;
    VerticalLabel* verticalTerm_ = nullptr;
    std::optional<PageOrientation> shownOrientation_;
    std::optional<std::pair<PaperSize, Placement>> shownPaper_;
    QWidget* toolBar_ = nullptr;
    int zoom_ = kUnzoomed;
    QImage seal_;
    QSize backgroundDrawnAt_; // the size a drawing was drawn at; invalid for a picture
    QSet<QString> reportedPictures_;
};

} // namespace tsubasa
