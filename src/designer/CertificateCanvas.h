#pragma once
// The certificate as the designer window shows it, drawn by the renderer
// that prints it at the canvas's zoom, so that the screen is the page: the
// five texts (the grade-and-class line, the name and the body as samples),
// the date, the term, the seal and the background. Over it lie the tool
// bar strip and the dotted frame a drag moves; where no "stamp.bmp" is
// there, a faded sample seal is shown that is never printed.
//
// It holds the texts and the date as shown, puts the layout's places and
// fonts and the settings' texts on the certificate, and gives back where
// each item was drawn, for finding the item under the mouse.
#include "data/CertificateDate.h"
#include "document/CertificateModel.h"
#include "layout/CertificateLayout.h"
#include "layout/ViewZoom.h"
#include "render/CertificateRenderer.h"
#include "render/ItemGeometry.h"

#include <QImage>
#include <QSet>
#include <QWidget>
#include <optional>
#include <utility>
class QFrame;

namespace tsubasa {

struct IniData;

// What the designer shows where the seal goes while there is no
// "stamp.bmp": a faded red square seal marked 見本. Nothing is printed there.
QImage BuiltInSealImage();
// The tool tip of that sample: it is not printed, and where the seal
// picture goes to be printed.
QString SealSampleHint(const QString& folder);

// The terms the term's list offers, the last one empty.
QStringList TermChoices();

// The sample texts the designer shows for the texts that come from the names.
inline const QString kSampleGradeClass = QStringLiteral("第１学年１組");
inline const QString kSampleName = QStringLiteral("山田　太郎");

class CertificateCanvas : public QWidget
{
    Q_OBJECT
public:
    // The client area of the designer window: kClientWidth × kClientHeight.
    CertificateCanvas(IniData& ini, CertificateLayout& layout, QWidget* parent = nullptr);
    ~CertificateCanvas() override;

    QFrame* dragFrame() const { return dragFrame_; }
    bool isDateVertical() const;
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
    // Where a designer place is drawn at the zoom, as the page at that
    // scale prints it (scaled and truncated, below the tool bar strip), and
    // the whole designer place drawn nearest to a point.
    QPoint drawnAt(QPoint designer) const;
    QPoint nearestPlace(QPoint shown) const;
    void loadSeal();
    void loadBackground();
    // Makes path the background picture (the settings keep it) and shows it.
    void showBackgroundFile(const QString& path);
    QString backgroundFile() const;
    bool hasBackground() const;
    // Whether the seal shown is the sample (no "stamp.bmp").
    bool showsSampleSeal() const { return sampleSeal_; }

    // The settings' texts and date drawn anew, as they are now.
    void redraw();

    // The date as shown: the day within its month.
    EraDate shownDate() const;
    QString termText() const;
    // A text as drawn (the body with the post put in).
    QString shownText(CertificateText text) const;

    // Where each item was drawn, in this widget's pixels. The date's box
    // is the whole date; dateFieldRect one of its numbers.
    QRect textRect(CertificateText text) const { return rects_.Labels[text]; }
    QRect dateRect() const { return rects_.Date; }
    QRect dateFieldRect(DateField field) const { return rects_.DateNumbers[std::size_t(field)]; }
    QRect termRect() const { return rects_.Term; }
    QRect sealRect() const { return rects_.Seal; }
    // Where an in-place editor opens over a retyped text (the term: none
    // given), and its font.
    QRect editRect(std::optional<EditableText> which) const;
    QFont shownFont(std::optional<EditableText> which) const;
    bool isShownVertical(std::optional<EditableText> which) const;
    // The date as printed, and its note on the era, as the tool tip gives it.
    QString dateHint() const;
    // The tool tip at a point: the date as printed over the date, where the
    // seal picture goes over the sample seal.
    QString toolTipAt(QPoint at) const;

    // The number of the date the keyboard changes, marked on the canvas.
    // While one is selected the canvas takes input-method text, and the
    // input method's cursor is that number's box.
    std::optional<DateField> selectedDateField() const { return selectedField_; }
    void selectDateField(std::optional<DateField> field);
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // A short note under the date (a day past the month's end taken as its
    // last, a date outside its era), gone by itself.
    void showDateNote(const QString& note);
    QString lastDateNote() const { return lastNote_; }
    void hideDateNote();
    // Tells, under the date, when it lies outside its era.
    void warnOfEraRange();

    // The drag frame: shown over frame, following the mouse, and parked
    // hidden outside the certificate.
    void showDragFrame(const QRect& frame);
    void moveDragFrame(QPoint topLeft);
    void parkDragFrame();

    // The page the canvas draws, as prepared for its zoom.
    const PageDrawing& drawing() const { return drawing_; }

Q_SIGNALS:
    // A picture (seal or background) could not be read; each file once.
    void pictureRefused(const QString& message);
    // The certificate was turned: the canvas has the other shape.
    void orientationShown(PageOrientation orientation);
    // The paper size or the placement on it differs from what was shown.
    void paperShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Tells the input method where the selected number is now.
    void followInputMethod();
    void reportPicture(const QString& path, bool failed, const QString& message);
    // Works the page out again from the layout, the texts and the zoom,
    // and repaints.
    void prepare();
    void drawPage();

    IniData& ini_;
    CertificateLayout& layout_;
    QFrame* dragFrame_ = nullptr;
    std::optional<PageOrientation> shownOrientation_;
    std::optional<std::pair<PaperSize, Placement>> shownPaper_;
    QWidget* toolBar_ = nullptr;
    int zoom_ = kUnzoomed;
    QImage seal_;
    bool sampleSeal_ = true;
    QImage background_;
    VectorPicture backgroundDrawing_;
    PageDrawing drawing_;
    QImage page_; // drawing_ drawn, at the screen's pixels
    PageItemRects rects_;
    std::optional<DateField> selectedField_;
    QString lastNote_;
    QSet<QString> reportedPictures_;
};

} // namespace tsubasa
