/*
 * Draws the certificate on the screen and answers where its parts stand there. prepare() turns the
 * settings, the layout, the seal and the background into drawing_ and rects_ and discards page_;
 * the next paintEvent() has drawPage() render page_ again and then copies it. Fonts and edit boxes
 * are answered from drawing_ too, so they match what is painted. A change in ini_, layout_ or the
 * zoom reaches the picture only through prepare(), which applyLayout(), redraw(), loadSeal() and
 * loadBackground() all end up calling.
 */
#include "designer/CertificateCanvas.h"

#include "data/AppPaths.h"
#include "data/CertificateDate.h"
#include "data/IniData.h"
#include "data/TextHelpers.h"
#include "graphics/Pictures.h"
#include "graphics/VectorPicture.h"
#include "widgets/DialogFont.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputMethod>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace tsubasa {

namespace {

// Where the drag frame waits, hidden, outside the 512-pixel-wide client area.
const QPoint kParkedFrame(530, 370);

// An empty term is not printed; on the screen its place stays this many
// characters wide, outlined, so that it can be clicked.
constexpr int kEmptyTermChars = 3;

} // namespace

QImage BuiltInSealImage()
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory; without the fill, the parts left undrawn would show
    // noise instead of the certificate beneath.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Faded, so that nobody takes it for the seal the paper will carry.
    p.setOpacity(0.3);
    const QColor red(200, 30, 30);
    p.setPen(QPen(red, 6));
    p.drawRoundedRect(QRectF(5, 5, 90, 90), 6, 6);
    p.setFont(BoldPixelFont(36, QStringLiteral("ＭＳ 明朝")));
    p.setPen(red);
    // Seal characters read top to bottom, right column first.
    p.drawText(QRect(50, 10, 40, 40), Qt::AlignCenter, QStringLiteral("校"));
    p.drawText(QRect(50, 50, 40, 40), Qt::AlignCenter, QStringLiteral("長"));
    p.drawText(QRect(10, 10, 40, 40), Qt::AlignCenter, QStringLiteral("之"));
    p.drawText(QRect(10, 50, 40, 40), Qt::AlignCenter, QStringLiteral("印"));
    // The word for "sample" goes on last and less faded than the seal, so that it reads clearly
    // across it.
    p.setOpacity(0.8);
    p.setFont(BoldPixelFont(26));
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(0, 0, 100, 100), Qt::AlignCenter, QStringLiteral("見本"));
    return image;
}

QString SealSampleHint(const QString& folder)
{
    return QStringLiteral("印影の見本です。見本は印刷されません。\n印影を印刷するには、印影の画像を「stamp.bmp」"
                          "という名前で %1 に置いてください。")
        .arg(QDir::toNativeSeparators(folder));
}

QStringList TermChoices()
{
    // The empty last choice is "no term", which prepare() gives an outlined place.
    return {QStringLiteral("１学期"), QStringLiteral("２学期"), QStringLiteral("３学期"), QString()};
}

CertificateCanvas::CertificateCanvas(IniData& ini, CertificateLayout& layout, QWidget* parent)
    : QWidget(parent)
    , ini_(ini)
    , layout_(layout)
{
    setObjectName(QStringLiteral("certificateCanvas"));
    setFixedSize(kClientWidth, kClientHeight);
    // Qt no longer erases the widget before a paint, so paintEvent() has to cover every pixel; the
    // white-filled page_ does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab reaches it too, for the date's numbers typed from the keyboard
    // alone (see LayoutEditor).
    setFocusPolicy(Qt::StrongFocus);
    // prepare() at the end already draws with a seal; looking for a picture file is left to
    // loadSeal().
    seal_ = BuiltInSealImage();

    dragFrame_ = new QFrame(this);
    dragFrame_->setObjectName(QStringLiteral("dragFrame"));
    dragFrame_->setFrameStyle(QFrame::Box);
    dragFrame_->setStyleSheet(QStringLiteral("QFrame { border: 1px dotted black; }"));
    // The mouse goes through it to the certificate under it.
    dragFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
    parkDragFrame();
    prepare();
}

CertificateCanvas::~CertificateCanvas() = default;

bool CertificateCanvas::isDateVertical() const
{
    // The era's label alone answers for the whole date.
    return layout_.DateLabels[DatePart::Era].Font.Vertical;
}

void CertificateCanvas::setZoom(int percent)
{
    // Only stores the value, raising anything below kUnzoomed. The conversions use it at once,
    // while the widget's size and the drawing keep the old zoom until applyLayout() runs.
    zoom_ = std::max(kUnzoomed, percent);
}

QPoint CertificateCanvas::toShown(QPoint designer) const
{
    return ToShown(designer, zoom_);
}

QRect CertificateCanvas::toShown(const QRect& designer) const
{
    return ToShown(designer, zoom_);
}

QPoint CertificateCanvas::toDesigner(QPoint shown) const
{
    return ToDesigner(shown, zoom_);
}

// Scales the tool bar strip and the distance below it separately, because prepare() sets the
// page's origin at the scaled strip. Scaling the whole y in one step could land a pixel away from
// the drawing.
QPoint CertificateCanvas::drawnAt(QPoint designer) const
{
    const long double scale = zoom_ / 100.0L;
    return QPoint(ScaleTrunc(designer.x(), scale),
                  ToShown(kToolBarHeight, zoom_) + ScaleTrunc(qint64(designer.y()) - kToolBarHeight, scale));
}

QPoint CertificateCanvas::nearestPlace(QPoint shown) const
{
    // The way back from drawnAt(): the strip comes off in shown pixels and is put back in designer
    // units.
    const QPoint strip(0, ToShown(kToolBarHeight, zoom_));
    return ToDesigner(shown - strip, zoom_) + QPoint(0, kToolBarHeight);
}

// The grade, class and name are samples, since the settings hold no student; the other texts are
// the user's own. The body is shown with the first committee post in place of its placeholder.
QString CertificateCanvas::shownText(CertificateText text) const
{
    switch (text) {
    case CertificateText::GradeClass:
        return GradeClassText(kSampleGradeClass, layout_.DateNumerals);
    case CertificateText::Name:
        return kSampleName;
    case CertificateText::Body:
        return InsertPostName(ini_.BodyText, ini_.CommitteePostName[0]);
    case CertificateText::School:
        return ini_.SchoolLine;
    case CertificateText::Principal:
        return ini_.PrincipalLine;
    }
    return QString();
}

EraDate CertificateCanvas::shownDate() const
{
    return ShownDate(ini_.Era, ini_.Year, ini_.Month, ini_.Day);
}

QString CertificateCanvas::termText() const
{
    return ini_.Term;
}

void CertificateCanvas::prepare()
{
    const EraDate date = shownDate();
    CertificateSource source = CertificateTexts(ini_, layout_);
    // The same date goes into the drawing and into DateSpans() below, so the areas of the date's
    // numbers match the digits drawn.
    source.Era = date.Era;
    source.Year = date.Year;
    source.Month = date.Month;
    source.Day = date.Day;
    source.Seal = seal_;
    source.Background = background_;
    source.BackgroundDrawing = backgroundDrawing_;
    // The page at the canvas's zoom: the certificate below the tool bar
    // strip, every place and font scaled and truncated as on paper.
    const QSize client = ToShown(layout_.ClientSize(), zoom_);
    const PrintScales scales = PrintScalesFor(layout_, client.width(), kScreenPpi, kScreenPpi);
    drawing_ = PreparePageDrawing(source, scales, kScreenPpi, QPoint(0, ToShown(kToolBarHeight, zoom_)));
    // A struck-out text is left off the paper but shown struck through.
    for (PageText& text : drawing_.Labels)
        text.Visible = true;
    drawing_.Date.Visible = true;
    // Measured from the finished drawing_, so this has to follow PreparePageDrawing().
    rects_ = ItemRects(drawing_, kSampleGradeClass, kSampleName, shownText(CertificateText::Body),
                       DateSpans(date.Era, date.Year, date.Month, date.Day, layout_.DateNumerals));
    if (ini_.Term.isEmpty()) {
        const QFontMetrics metrics(drawing_.Term.Font);
        // With a full-width blank of 16 pixels the place is 48 long. In a vertical term that
        // length runs downwards, so width and height change places.
        const int across = metrics.horizontalAdvance(QChar(0x3000)) * kEmptyTermChars;
        rects_.Term = layout_.Term.Font.Vertical ? QRect(drawing_.Term.Pos, QSize(metrics.height(), across))
                                                 : QRect(drawing_.Term.Pos, QSize(across, metrics.height()));
    }
    // Drawn at the next paint, once however many changes come before it.
    page_ = QImage();
    update();
    // A number typed, the date moved or zoomed: the candidate list follows.
    if (selectedField_)
        followInputMethod();
}

void CertificateCanvas::drawPage()
{
    // Drawn once per change: a repaint (the drag frame passing, a window
    // over it) only copies it.
    const qreal ratio = devicePixelRatioF();
    // One image pixel for each device pixel: at a ratio of 1.5, a widget 512 wide gets an image
    // 768 wide. Setting the ratio before the painter opens lets the drawing go on in widget
    // coordinates.
    page_ = QImage(size() * ratio, QImage::Format_RGB32);
    page_.setDevicePixelRatio(ratio);
    page_.fill(Qt::white);
    QPainter painter(&page_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    DrawPreparedPage(painter, drawing_, kSampleGradeClass, kSampleName, shownText(CertificateText::Body));
}

void CertificateCanvas::paintEvent(QPaintEvent*)
{
    // The size test also catches a resized widget and a move to a screen with another pixel ratio,
    // neither of which passes through prepare().
    if (page_.isNull() || page_.size() != size() * devicePixelRatioF())
        drawPage();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), page_);
    if (ini_.Term.isEmpty()) {
        painter.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
        // so the rectangle is made smaller by one to stay inside the place.
        painter.drawRect(rects_.Term.adjusted(0, 0, -1, -1));
    }
    // Painted over the copy and not into page_, so a new selection or a change of focus costs no
    // new rendering.
    if (selectedField_ && hasFocus()) {
        QRect mark = dateFieldRect(*selectedField_);
        if (!mark.isEmpty()) {
            QColor highlight = palette().color(QPalette::Highlight);
            // Mostly transparent, as the tint lies on top of the digits.
            highlight.setAlpha(60);
            painter.fillRect(mark, highlight);
            painter.setPen(palette().color(QPalette::Highlight));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(mark.adjusted(0, 0, -1, -1));
        }
    }
}

bool CertificateCanvas::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QString tip = toolTipAt(static_cast<QHelpEvent*>(event)->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        // Handled here because the tip depends on the place under the mouse; QWidget knows only
        // one tip for the whole widget.
        return true;
    }
    // The selected number is marked only while the canvas has the focus, so both changes need a
    // repaint. The event still goes on to QWidget.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::event(event);
}

// Sizes the widget and the tool bar for the zoom, prepares the page and only then sends signals,
// so a receiver that asks the canvas for places gets the new ones.
void CertificateCanvas::applyLayout()
{
    const QSize client = ToShown(layout_.ClientSize(), zoom_);
    setFixedSize(client);
    if (toolBar_) {
        toolBar_->setGeometry(0, 0, client.width(), ToShown(kToolBarHeight, zoom_));
        toolBar_->raise();
    }
    // Stacking from the bottom: certificate, drag frame, tool bar. A frame dragged upwards passes
    // under the tool bar.
    dragFrame_->raise();
    if (toolBar_)
        toolBar_->raise();
    prepare();
    if (shownOrientation_ != layout_.Orientation) {
        // The first call only records the orientation: nothing has turned yet. The paper below has
        // no such exception and is announced whenever it differs from the recorded one.
        const bool turned = shownOrientation_.has_value();
        shownOrientation_ = layout_.Orientation;
        if (turned)
            Q_EMIT orientationShown(layout_.Orientation);
    }
    if (shownPaper_ != std::pair(layout_.Paper, layout_.Fit)) {
        shownPaper_ = std::pair(layout_.Paper, layout_.Fit);
        Q_EMIT paperShown();
    }
}

void CertificateCanvas::redraw()
{
    // Enough when neither the size nor the paper changed: it leaves out the resizing, the stacking
    // and the signals of applyLayout().
    prepare();
}

QString CertificateCanvas::toolTipAt(QPoint at) const
{
    // The date is asked first and wins where the seal overlaps it. An empty result makes event()
    // hide the tip.
    if (dateRect().contains(at))
        return dateHint();
    if (sampleSeal_ && sealRect().contains(at))
        return SealSampleHint(AppPaths::ProgramFolder());
    return QString();
}

QString CertificateCanvas::dateHint() const
{
    QString hint = QStringLiteral("印刷される日付：") + drawing_.DateText;
    if (const QString warning = EraRangeWarning(shownDate()); !warning.isEmpty())
        hint += QLatin1Char('\n') + warning;
    return hint;
}

void CertificateCanvas::selectDateField(std::optional<DateField> field)
{
    // Selecting the same number again must not disturb an input method in the middle of its work.
    if (field == selectedField_)
        return;
    selectedField_ = field;
    // Set before followInputMethod(), which makes the input method ask for the state again.
    setAttribute(Qt::WA_InputMethodEnabled, field.has_value());
    update();
    followInputMethod();
}

QVariant CertificateCanvas::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Digits typed with an input method go into the number selected, and
    // its candidate list opens under that number.
    switch (query) {
    case Qt::ImEnabled:
        return selectedField_.has_value();
    case Qt::ImCursorRectangle:
        return selectedField_ ? QVariant(dateFieldRect(*selectedField_)) : QVariant(QRect());
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void CertificateCanvas::followInputMethod()
{
    // The input method puts its questions to the widget with the focus, so without it the update
    // would concern some other widget.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle);
}

void CertificateCanvas::showDateNote(const QString& note)
{
    // Not a message box: the teacher goes on typing.
    lastNote_ = note;
    // Waits for the next turn of the event loop, when the event that led to the note is over. The
    // canvas may have been hidden by then, hence the test; if it was destroyed, the timer's
    // context drops the call.
    QTimer::singleShot(0, this, [this, note] {
        if (isVisible())
            QToolTip::showText(mapToGlobal(dateRect().bottomLeft()), note, this);
    });
}

void CertificateCanvas::hideDateNote()
{
    // With no note recorded, a tip on the screen may be the one event() shows for the mouse, and
    // it is left alone.
    if (lastNote_.isEmpty())
        return;
    lastNote_.clear();
    QToolTip::hideText();
}

void CertificateCanvas::warnOfEraRange()
{
    const QString warning = EraRangeWarning(shownDate());
    if (!warning.isEmpty())
        showDateNote(warning + QStringLiteral("\nこのままでも印刷できます。"));
}

namespace {

// No value stands for the term. The result refers into the drawing, so it must not be kept across
// a prepare(), which replaces drawing_.
const PageText& ShownPageText(const PageDrawing& drawing, std::optional<EditableText> which)
{
    if (!which)
        return drawing.Term;
    switch (*which) {
    case EditableText::Body:
        return drawing.Labels[CertificateText::Body];
    case EditableText::School:
        return drawing.Labels[CertificateText::School];
    case EditableText::Principal:
        return drawing.Labels[CertificateText::Principal];
    case EditableText::Era:
        return drawing.Date;
    }
    return drawing.Term;
}

} // namespace

QFont CertificateCanvas::shownFont(std::optional<EditableText> which) const
{
    // Comes from the prepared drawing, so it is already scaled to the zoom of the last prepare().
    return ShownPageText(drawing_, which).Font;
}

bool CertificateCanvas::isShownVertical(std::optional<EditableText> which) const
{
    return ShownPageText(drawing_, which).Vertical;
}

QRect CertificateCanvas::editRect(std::optional<EditableText> which) const
{
    const PageText& text = ShownPageText(drawing_, which);
    const QFontMetrics metrics(text.Font);
    QRect box = termRect();
    // The term has no EditableText value and is sent through the Body case, where the test of
    // which keeps the box at termRect().
    switch (which.value_or(EditableText::Body)) {
    case EditableText::Body:
        if (which)
            box = textRect(CertificateText::Body);
        break;
    case EditableText::School:
        box = textRect(CertificateText::School);
        break;
    case EditableText::Principal:
        box = textRect(CertificateText::Principal);
        break;
    case EditableText::Era:
        // The era begins the date.
        box = QRect(text.Pos, QSize(metrics.horizontalAdvance(ini_.Era), metrics.height()));
        break;
    }
    // An empty text has no area, yet its editor needs one: with a full-width blank of 16 pixels
    // the box becomes 32 wide and one line high.
    if (box.isEmpty())
        box = QRect(text.Pos, QSize(metrics.horizontalAdvance(QChar(0x3000)) * 2, metrics.height()));
    return box;
}

void CertificateCanvas::showDragFrame(const QRect& frame)
{
    // The frame is expected in shown pixels, with the zoom already applied.
    dragFrame_->setGeometry(frame);
    dragFrame_->show();
    dragFrame_->raise();
    if (toolBar_)
        toolBar_->raise();
}

void CertificateCanvas::moveDragFrame(QPoint topLeft)
{
    dragFrame_->move(topLeft);
}

void CertificateCanvas::parkDragFrame()
{
    // Hidden before it moves, so the jump is not seen. The waiting place is scaled as well,
    // because the client area grows with the zoom.
    dragFrame_->hide();
    dragFrame_->move(toShown(kParkedFrame));
}

void CertificateCanvas::loadSeal()
{
    // The sample is set first and gives way only to a picture that really loaded; a missing or
    // refused file leaves it, and sampleSeal_ keeps the hint in toolTipAt() on.
    seal_ = BuiltInSealImage();
    sampleSeal_ = true;
    const QString path = AppPaths::ReadOnlyFile(kSealFileName);
    if (QFileInfo(path).isFile()) {
        const PictureResult picture = LoadPictureFile(path);
        reportPicture(path, picture.failed, picture.message);
        if (!picture.image.isNull()) {
            seal_ = picture.image;
            sampleSeal_ = false;
        }
    }
    const int width = layout_.SealSize.width();
    // Keeps the width and fits the height to the picture: 200 by 100 at a width of 60 gives 30.
    // The cast matters, as whole-number division would make 100 / 200 zero. seal_ is never null
    // here, so its width is not zero.
    layout_.SealSize.setHeight(int(double(seal_.height()) / seal_.width() * width));
    prepare();
}

void CertificateCanvas::loadBackground()
{
    // Both kinds are cleared first, so at most one is set afterwards and no old picture stays
    // behind an empty path, a missing file or a refused one.
    background_ = QImage();
    backgroundDrawing_ = VectorPicture();
    const QString& path = ini_.BackgroundFile;
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        // The name alone decides which loader is used.
        if (IsVectorPictureName(path)) {
            // Drawn as vectors at every zoom, as on paper.
            const VectorPictureResult picture = LoadVectorPicture(path);
            reportPicture(path, picture.failed, picture.message);
            backgroundDrawing_ = picture.picture;
        } else {
            const PictureResult result = LoadPictureFile(path);
            reportPicture(path, result.failed, result.message);
            background_ = result.image;
        }
    }
    prepare();
}

void CertificateCanvas::showBackgroundFile(const QString& path)
{
    // Stored first because loadBackground() takes the path from the settings. It stays there even
    // when the picture is refused.
    ini_.BackgroundFile = path;
    loadBackground();
}

QString CertificateCanvas::backgroundFile() const
{
    return ini_.BackgroundFile;
}

bool CertificateCanvas::hasBackground() const
{
    // Tells whether a picture was loaded, not whether one is named: backgroundFile() may give a
    // path while this is false.
    return !background_.isNull() || !backgroundDrawing_.isNull();
}

void CertificateCanvas::reportPicture(const QString& path, bool failed, const QString& message)
{
    // Each picture is named once: the same broken file shown again later
    // (after a settings change, say) says nothing new.
    if (!failed || reportedPictures_.contains(path))
        return;
    // Entered before the signal goes out, so a receiver that causes another load of the same file
    // gets no second message.
    reportedPictures_.insert(path);
    Q_EMIT pictureRefused(message);
}

} // namespace tsubasa
