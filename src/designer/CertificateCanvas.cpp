#include "designer/CertificateCanvas.h"

#include "designer/DateSpinBox.h"

#include "data/AppPaths.h"
#include "data/CertificateDate.h"
#include "data/IniData.h"
#include "data/TextHelpers.h"
#include "widgets/VerticalLabel.h"
#include "graphics/Pictures.h"
#include "graphics/VectorPicture.h"
#include "render/CertificateRenderer.h"
#include "widgets/DialogFont.h"
#include "widgets/FieldText.h"
#include "widgets/NumberField.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>

namespace tsubasa {

namespace {

const QString kSampleGradeClass = QStringLiteral("第１学年１組");

// Where the drag frame waits, hidden, outside the 512-pixel-wide client area.
const QPoint kParkedFrame(530, 370);

// Shows or hides widget only when that changes something: showing a shown
// widget again would still take it out of the window's ordinary showing.
void setShown(QWidget* widget, bool shown)
{
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

// The certificate's texts and the controls' own face at zoom: drawn anew at
// the larger size, never a picture blown up.
QFont zoomedFont(QFont font, int zoom)
{
    if (zoom != kUnzoomed && font.pixelSize() > 0)
        font.setPixelSize(std::max(1, ToShown(font.pixelSize(), zoom)));
    return font;
}

QFont itemFont(const LayoutFont& font, int zoom)
{
    return zoomedFont(QtFontFor(font, font.Height), zoom);
}

// The spin boxes' places in the date panel, and the controls' text size.
const QRect kYearSpin(58, 9, 50, 24);
const QRect kMonthSpin(145, 9, 48, 24);
const QRect kDaySpin(219, 9, 48, 24);
constexpr int kControlFontPixels = 12;

void setLabelFont(QLabel* label, const LayoutFont& font, int zoom)
{
    if (auto* vertical = qobject_cast<VerticalLabel*>(label))
        vertical->setVertical(font.Vertical);
    label->setFont(itemFont(font, zoom));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ColorFromWin(font.Color));
    label->setPalette(palette);
    label->adjustSize();
}

} // namespace

QImage BuiltInSealImage()
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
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

CertificateCanvas::CertificateCanvas(IniData& ini, CertificateLayout& layout, QWidget* parent)
    : QWidget(parent)
    , ini_(ini)
    , layout_(layout)
{
    setObjectName(QStringLiteral("certificateCanvas"));
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFont(PixelFont(kControlFontPixels));

    backgroundImage_ = new QLabel(this);
    backgroundImage_->setObjectName(QStringLiteral("backgroundImage"));
    backgroundImage_->setGeometry(layout_.BackgroundRect);
    backgroundImage_->setScaledContents(true);

    const auto addLabel = [this](CertificateText text, const char* name, const QString& sample) {
        labels_[text] = new VerticalLabel(sample, this);
        labels_[text]->setObjectName(QString::fromLatin1(name));
    };
    addLabel(CertificateText::GradeClass, "gradeClassLabel", kSampleGradeClass);
    addLabel(CertificateText::Name, "nameLabel", QStringLiteral("山田　太郎"));
    addLabel(CertificateText::Body, "bodyLabel", QString());
    addLabel(CertificateText::School, "schoolLabel", QString());
    addLabel(CertificateText::Principal, "principalLabel", QString());

    datePanel_ = new QWidget(this);
    datePanel_->setObjectName(QStringLiteral("datePanel"));
    // The date prints as its text alone: the background shows around it.
    datePanel_->setAutoFillBackground(false);
    const auto addDateLabel = [this](DatePart part, const char* name, const QString& text) {
        dateLabels_[part] = new QLabel(text, datePanel_);
        dateLabels_[part]->setObjectName(QString::fromLatin1(name));
    };
    addDateLabel(DatePart::Era, "eraLabel", QString());
    addDateLabel(DatePart::Year, "yearLabel", QStringLiteral("年"));
    addDateLabel(DatePart::Month, "monthLabel", QStringLiteral("月"));
    addDateLabel(DatePart::Day, "dayLabel", QStringLiteral("日"));
    auto makeSpin = [this](const char* name, int max, const QRect& place) {
        auto* spin = new DateSpinBox(datePanel_);
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(1, max);
        spin->setGeometry(place);
        AcceptWideDigits(spin);
        return spin;
    };
    yearSpin_ = makeSpin("yearSpin", 9999, kYearSpin);
    monthSpin_ = makeSpin("monthSpin", 12, kMonthSpin);
    auto* day = makeSpin("daySpin", 31, kDaySpin);
    daySpin_ = day;
    // A day typed past the month's end is taken as its last day.
    day->setTypedMaximum(31);
    connect(day, &DateSpinBox::typedPastMaximum, this, [this](int typed, int taken) {
        showDateNote(daySpin_, QStringLiteral("%1月は%2日までです。%3日は%2日にしました。")
                                   .arg(monthSpin_->value())
                                   .arg(taken)
                                   .arg(typed));
    });
    for (QSpinBox* spin : {yearSpin_, monthSpin_, daySpin_})
        connect(spin, &QSpinBox::editingFinished, this, [this, spin] { warnOfEraRange(spin); });
    connect(yearSpin_, &QSpinBox::valueChanged, this, &CertificateCanvas::limitDayToMonth);
    connect(monthSpin_, &QSpinBox::valueChanged, this, &CertificateCanvas::limitDayToMonth);
    for (QSpinBox* spin : {yearSpin_, monthSpin_, daySpin_})
        connect(spin, &QSpinBox::valueChanged, this, &CertificateCanvas::showDateHint);

    verticalDate_ = new VerticalLabel(datePanel_);
    verticalDate_->setObjectName(QStringLiteral("verticalDate"));
    verticalDate_->setVertical(true);
    verticalDate_->hide();

    termBox_ = new QComboBox(this);
    termBox_->setObjectName(QStringLiteral("termBox"));
    termBox_->setEditable(true);
    termBox_->addItems({QStringLiteral("１学期"), QStringLiteral("２学期"), QStringLiteral("３学期"), QString()});
    termBox_->setMaxVisibleItems(5);
    termBox_->setInsertPolicy(QComboBox::NoInsert);
    RefuseFieldBreaks(termBox_->lineEdit());
    verticalTerm_ = new VerticalLabel(this);
    verticalTerm_->setObjectName(QStringLiteral("verticalTerm"));
    verticalTerm_->setVertical(true);
    verticalTerm_->hide();
    connect(termBox_, &QComboBox::editTextChanged, this, &CertificateCanvas::showVerticalTerm);

    sealImage_ = new QLabel(this);
    sealImage_->setObjectName(QStringLiteral("sealImage"));
    sealImage_->setScaledContents(true);

    dragFrame_ = new QFrame(this);
    dragFrame_->setObjectName(QStringLiteral("dragFrame"));
    dragFrame_->setFrameStyle(QFrame::Box);
    dragFrame_->setStyleSheet(QStringLiteral("QFrame { border: 1px dotted black; }"));
    parkDragFrame();
}

CertificateCanvas::~CertificateCanvas()
{
    // QWidget's destructor closes the window after this part is gone; the focus
    // leaving a spin box then finishes its editing, which must reach no slot here.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

bool CertificateCanvas::isDateVertical() const
{
    return layout_.DateLabels[DatePart::Era].Font.Vertical;
}

QWidget* CertificateCanvas::termItem() const
{
    return layout_.Term.Font.Vertical ? static_cast<QWidget*>(verticalTerm_) : termBox_;
}

void CertificateCanvas::setZoom(int percent)
{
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

void CertificateCanvas::applyLayout()
{
    const QSize client = ToShown(layout_.ClientSize(), zoom_);
    setFixedSize(client);
    if (const QFont controls = zoomedFont(PixelFont(kControlFontPixels), zoom_); font() != controls)
        setFont(controls);
    backgroundImage_->setGeometry(toShown(layout_.BackgroundRect));
    // A drawing has no pixels of its own: a new zoom or shape draws it again.
    if (backgroundDrawnAt_.isValid() && backgroundDrawnAt_ != shownBackgroundSize())
        loadBackground();
    if (toolBar_)
        toolBar_->setGeometry(0, 0, client.width(), ToShown(kToolBarHeight, zoom_));
    yearSpin_->setGeometry(toShown(kYearSpin));
    monthSpin_->setGeometry(toShown(kMonthSpin));
    daySpin_->setGeometry(toShown(kDaySpin));
    labels_[CertificateText::GradeClass]->setText(GradeClassText(kSampleGradeClass, layout_.DateNumerals));
    showNumerals();
    for (CertificateText text : kCertificateTexts) {
        labels_[text]->move(toShown(layout_.Labels[text].Pos));
        setLabelFont(labels_[text], layout_.Labels[text].Font, zoom_);
    }
    for (DatePart part : kDateParts) {
        dateLabels_[part]->move(toShown(layout_.DateLabels[part].Pos));
        setLabelFont(dateLabels_[part], layout_.DateLabels[part].Font, zoom_);
    }
    termBox_->setFont(itemFont(layout_.Term.Font, zoom_));
    QPalette termColors = termBox_->palette();
    termColors.setColor(QPalette::Text, ColorFromWin(layout_.Term.Font.Color));
    termColors.setColor(QPalette::ButtonText, ColorFromWin(layout_.Term.Font.Color));
    termBox_->setPalette(termColors);
    termBox_->setGeometry(
        QRect(toShown(layout_.Term.Pos), QSize(ToShown(layout_.TermWidth, zoom_), termBox_->sizeHint().height())));
    verticalTerm_->move(toShown(layout_.Term.Pos));
    setLabelFont(verticalTerm_, layout_.Term.Font, zoom_);
    verticalTerm_->setVertical(true);
    setShown(termBox_, !layout_.Term.Font.Vertical);
    setShown(verticalTerm_, layout_.Term.Font.Vertical);
    showVerticalTerm();
    showDateDirection();
    sealImage_->setGeometry(toShown(QRect(layout_.SealPos, layout_.SealSize)));
    // Bottom to top as the page is printed: the seal, with the texts over
    // it; then the drag frame, the controls the frame passes under, and the
    // tool bar over everything.
    sealImage_->raise();
    for (QLabel* label : labels_)
        label->raise();
    verticalTerm_->raise();
    for (QWidget* w : std::initializer_list<QWidget*>{dragFrame_, datePanel_, termBox_, toolBar_})
        if (w)
            w->raise();
    if (shownOrientation_ != layout_.Orientation) {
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

void CertificateCanvas::showDateDirection()
{
    const bool vertical = isDateVertical();
    for (QLabel* label : dateLabels_)
        setShown(label, !vertical);
    for (QSpinBox* spin : {yearSpin_, monthSpin_, daySpin_})
        setShown(spin, !vertical);
    setShown(verticalDate_, vertical);
    if (!vertical) {
        datePanel_->setGeometry(toShown(QRect(layout_.DatePanelPos, layout_.DatePanelSize)));
        return;
    }
    // The panel shrinks to the column, which prints at the era label's place.
    const LayoutItem& era = layout_.DateLabels[DatePart::Era];
    setLabelFont(verticalDate_, era.Font, zoom_);
    verticalDate_->setVertical(true);
    verticalDate_->move(0, 0);
    verticalDate_->setText(DateText(dateLabels_[DatePart::Era]->text(), yearSpin_->value(), monthSpin_->value(),
                                    daySpin_->value(), layout_.DateNumerals));
    verticalDate_->adjustSize();
    datePanel_->setGeometry(QRect(toShown(layout_.DatePanelPos + era.Pos), verticalDate_->size()));
}

void CertificateCanvas::showVerticalTerm()
{
    verticalTerm_->setText(termBox_->currentText());
    verticalTerm_->adjustSize();
}

void CertificateCanvas::settingsToControls()
{
    termBox_->setEditText(ini_.Term);
    labels_[CertificateText::School]->setText(ini_.SchoolLine);
    labels_[CertificateText::Principal]->setText(ini_.PrincipalLine);
    dateLabels_[DatePart::Era]->setText(ini_.Era);
    yearSpin_->setValue(ini_.Year); // QSpinBox brings the value into its range
    monthSpin_->setValue(ini_.Month);
    limitDayToMonth();
    daySpin_->setValue(ini_.Day); // 2月31日 of a file shows as the month's last day
    showNumerals();
    for (QLabel* label :
         {labels_[CertificateText::School], labels_[CertificateText::Principal], dateLabels_[DatePart::Era]})
        label->adjustSize();
}

void CertificateCanvas::copyControlsInto(IniData& data) const
{
    data.Term = termBox_->currentText();
    data.SchoolLine = labels_[CertificateText::School]->text();
    data.PrincipalLine = labels_[CertificateText::Principal]->text();
    data.Era = dateLabels_[DatePart::Era]->text();
    data.Year = yearSpin_->value();
    data.Month = monthSpin_->value();
    data.Day = daySpin_->value();
}

EraDate CertificateCanvas::shownDate() const
{
    return {dateLabels_[DatePart::Era]->text(), yearSpin_->value(), monthSpin_->value(), daySpin_->value()};
}

void CertificateCanvas::showDate(const EraDate& date)
{
    dateLabels_[DatePart::Era]->setText(date.Era);
    dateLabels_[DatePart::Era]->adjustSize();
    yearSpin_->setValue(date.Year);
    monthSpin_->setValue(date.Month);
    limitDayToMonth();
    daySpin_->setValue(date.Day);
    showNumerals();
    warnOfEraRange(datePanel_);
}

void CertificateCanvas::showNumerals()
{
    const Numerals numerals = layout_.DateNumerals;
    const QString era = dateLabels_[DatePart::Era]->text();
    const auto setFormat = [numerals](QSpinBox* spin, DateSpinBox::Format format) {
        static_cast<DateSpinBox*>(spin)->setFormat(numerals == Numerals::Arabic ? nullptr : std::move(format));
    };
    setFormat(yearSpin_, [era, numerals](int year) { return YearNumeral(era, year, numerals); });
    setFormat(monthSpin_, [numerals](int month) { return NumberText(month, numerals); });
    setFormat(daySpin_, [numerals](int day) { return NumberText(day, numerals); });
    showDateHint();
}

void CertificateCanvas::showDateHint()
{
    if (isDateVertical())
        showDateDirection();
    QString hint = QStringLiteral("印刷される日付：")
                   + DateText(dateLabels_[DatePart::Era]->text(), yearSpin_->value(), monthSpin_->value(),
                              daySpin_->value(), layout_.DateNumerals);
    if (const QString warning = EraRangeWarning(shownDate()); !warning.isEmpty())
        hint += QLatin1Char('\n') + warning;
    datePanel_->setToolTip(hint);
}

void CertificateCanvas::showDateNote(QWidget* near, const QString& note)
{
    // Not a message box: the teacher goes on typing. Shown once the
    // keyboard has moved on (a Tab), which would take a tool tip away.
    QTimer::singleShot(0, near, [near, note] {
        if (near->isVisible())
            QToolTip::showText(near->mapToGlobal(QPoint(0, near->height())), note, near);
    });
}

void CertificateCanvas::warnOfEraRange(QWidget* near)
{
    const QString warning = EraRangeWarning(shownDate());
    if (!warning.isEmpty())
        showDateNote(near, warning + QStringLiteral("\nこのままでも印刷できます。"));
}

void CertificateCanvas::limitDayToMonth()
{
    daySpin_->setMaximum(DaysInMonth(dateLabels_[DatePart::Era]->text(), yearSpin_->value(), monthSpin_->value()));
}

void CertificateCanvas::showBodyText()
{
    labels_[CertificateText::Body]->setText(InsertPostName(ini_.BodyText, ini_.CommitteePostName[0]));
    labels_[CertificateText::Body]->adjustSize();
}

QLabel* CertificateCanvas::labelOf(EditableText which) const
{
    switch (which) {
    case EditableText::Body:
        return labels_[CertificateText::Body];
    case EditableText::School:
        return labels_[CertificateText::School];
    case EditableText::Principal:
        return labels_[CertificateText::Principal];
    case EditableText::Era:
        return dateLabels_[DatePart::Era];
    }
    return nullptr;
}

QString CertificateCanvas::text(EditableText which) const
{
    return which == EditableText::Body ? ini_.BodyText : labelOf(which)->text();
}

void CertificateCanvas::showText(EditableText which, const QString& text)
{
    QLabel* label = labelOf(which);
    if (which == EditableText::Body) {
        ini_.BodyText = text;
        label->setText(InsertPostName(text, ini_.CommitteePostName[0]));
    } else {
        label->setText(text);
    }
    label->adjustSize();
    if (which == EditableText::Era) {
        limitDayToMonth(); // February's length may depend on the era
        showNumerals();    // and a Western year is written otherwise
        warnOfEraRange(datePanel_);
    }
}

void CertificateCanvas::showDragFrame(const QRect& frame)
{
    dragFrame_->setGeometry(frame);
    dragFrame_->show();
}

void CertificateCanvas::moveDragFrame(QPoint topLeft)
{
    dragFrame_->move(topLeft);
}

void CertificateCanvas::parkDragFrame()
{
    dragFrame_->hide();
    dragFrame_->move(toShown(kParkedFrame));
}

void CertificateCanvas::loadSeal()
{
    seal_ = BuiltInSealImage();
    sealImage_->setToolTip(SealSampleHint(AppPaths::ProgramFolder()));
    const QString path = AppPaths::ReadOnlyFile(kSealFileName);
    if (QFileInfo(path).isFile()) {
        const PictureResult picture = LoadPictureFile(path);
        reportPicture(path, picture.failed, picture.message);
        if (!picture.image.isNull()) {
            seal_ = picture.image;
            sealImage_->setToolTip(QString());
        }
    }
    sealImage_->setPixmap(QPixmap::fromImage(seal_));
    const int width = layout_.SealSize.width();
    layout_.SealSize.setHeight(int(double(seal_.height()) / seal_.width() * width));
    sealImage_->resize(ToShown(layout_.SealSize, zoom_));
}

QSize CertificateCanvas::shownBackgroundSize() const
{
    return toShown(layout_.BackgroundRect).size() * devicePixelRatioF();
}

void CertificateCanvas::loadBackground()
{
    QImage picture;
    backgroundDrawnAt_ = QSize();
    if (!ini_.BackgroundFile.isEmpty() && QFileInfo(ini_.BackgroundFile).isFile()) {
        const QSize shown = shownBackgroundSize();
        const PictureResult result = LoadBackgroundImage(ini_.BackgroundFile, shown);
        reportPicture(ini_.BackgroundFile, result.failed, result.message);
        picture = result.image;
        if (IsVectorPictureName(ini_.BackgroundFile))
            backgroundDrawnAt_ = shown;
    }
    if (picture.isNull())
        backgroundImage_->clear();
    else
        backgroundImage_->setPixmap(QPixmap::fromImage(picture));
}

void CertificateCanvas::showBackgroundFile(const QString& path)
{
    ini_.BackgroundFile = path;
    loadBackground();
}

QString CertificateCanvas::backgroundFile() const
{
    return ini_.BackgroundFile;
}

void CertificateCanvas::reportPicture(const QString& path, bool failed, const QString& message)
{
    // Each picture is named once: the same broken file shown again later
    // (after a settings change, say) says nothing new.
    if (!failed || reportedPictures_.contains(path))
        return;
    reportedPictures_.insert(path);
    Q_EMIT pictureRefused(message);
}

} // namespace tsubasa
