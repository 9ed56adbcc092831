#include "render/CertificateRenderer.h"

#include "data/CertificateDate.h"
#include "data/Logging.h"
#include "data/Product.h"
#include "graphics/Pictures.h"
#include "render/PdfTextLayer.h"
#include "render/VerticalText.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace tsubasa {

namespace {

// Room given to a text drawn from its top-left corner; it is never clipped.
constexpr int kTextRoom = 100000;

constexpr int kPdfResolution = 600;

QPageLayout PdfPageLayout(QPageLayout::Orientation orientation, PaperSize paper)
{
    return QPageLayout(PageSizeFor(paper), orientation, QMarginsF(0, 0, 0, 0));
}

QPageLayout::Orientation PaperOrientationOf(PageOrientation orientation)
{
    return orientation == PageOrientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
}

bool IsPictureFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Loads a picture that may be absent. A file that is there but gives no
// picture (broken, or of a kind nothing here draws) is an error.
bool LoadOptionalPicture(const QString& path, QImage* image, QString* error)
{
    *image = QImage();
    if (!IsPictureFile(path))
        return true;
    PictureResult picture = LoadPictureFile(path);
    if (picture.failed) {
        *error = picture.message.isEmpty() ? QStringLiteral("画像ファイル( %1 )を読み込めませんでした").arg(path)
                                           : picture.message;
        return false;
    }
    *image = picture.image;
    return true;
}

// The background picture: an SVG file is kept as a drawing, to be drawn as
// vectors at the page's own resolution; any other as an image.
bool LoadOptionalBackground(const QString& path, QImage* image, VectorPicture* drawing, QString* error)
{
    *drawing = VectorPicture();
    if (!IsPictureFile(path) || !IsVectorPictureName(path))
        return LoadOptionalPicture(path, image, error);
    *image = QImage();
    const VectorPictureResult picture = LoadVectorPicture(path);
    if (picture.failed) {
        *error = picture.message;
        return false;
    }
    *drawing = picture.picture;
    return true;
}

// A place on the designer, worked out in 64 bits: a child's place is its
// parent's plus its own, and neither sum may overflow.
struct DesignerPlace {
    qint64 x = 0;
    qint64 y = 0;
};

DesignerPlace PlaceOf(QPoint pos)
{
    return {pos.x(), pos.y()};
}

DesignerPlace PlaceWithin(QPoint parent, QPoint child)
{
    return {qint64(parent.x()) + child.x(), qint64(parent.y()) + child.y()};
}

// The place of a designer item on the page: the tool bar strip above the
// background is not part of the certificate.
QPoint DevicePos(DesignerPlace place, const PrintScales& scales)
{
    return QPoint(ScaleTrunc(place.x, scales.ScaleX), ScaleTrunc(place.y - kToolBarHeight, scales.ScaleY));
}

PageText PrepareText(const LayoutFont& font, DesignerPlace place, const PrintScales& scales, int dpiY,
                     bool honourStrikeOut, QPoint origin)
{
    PageText text;
    text.Visible = !(honourStrikeOut && font.StrikeOut);
    text.Vertical = font.Vertical;
    const int height = ScaleTrunc(PrinterFontHeight(font.SizePt(), dpiY), scales.FontScale);
    text.Font = QtFontFor(font, height);
    text.Color = ColorFromWin(font.Color);
    text.Pos = DevicePos(place, scales) + origin;
    return text;
}

QRect SealRect(const CertificateLayout& layout, const QImage& seal, const PrintScales& scales)
{
    const qint64 designerLeft = layout.SealPos.x();
    const int left = ScaleTrunc(designerLeft, scales.ScaleX);
    const int right = ScaleTrunc(designerLeft + layout.SealSize.width(), scales.ScaleX);
    const int top = ScaleTrunc(qint64(layout.SealPos.y()) - kToolBarHeight, scales.ScaleY);
    const long double proportion = static_cast<long double>(seal.height()) / seal.width();
    const int width = int(std::clamp<qint64>(qint64(right) - left, -kDeviceLimit, kDeviceLimit));
    const int height = ScaleTrunc(width, proportion * scales.ScaleY / scales.ScaleX);
    return QRect(QPoint(left, top), QSize(width, height));
}

// A vertical text: one column from its top-left corner down. A struck-out
// one (the term prints struck) has its line down the column's middle.
void DrawVerticalText(QPainter& painter, const PageText& text, const QString& content, DrawnTexts* drawn)
{
    const VerticalLayout column = LayOutVertical(text.Font, content);
    if (drawn)
        drawn->AddColumn(text.Font, content, column);
    painter.setPen(text.Color);
    DrawVertical(painter, text.Pos, column);
    if (text.Font.strikeOut()) {
        const qreal thickness = qMax<qreal>(1, QFontMetricsF(text.Font).lineWidth());
        painter.fillRect(
            QRectF(text.Pos.x() + column.width / 2 - thickness / 2, text.Pos.y(), thickness, column.height),
            text.Color);
    }
}

// The lines of a run's texts, laid out once each. A certificate's labels
// are the same on every page, but QPainter::drawText lays a text out anew
// each time it draws it, and that costs more than the drawing. Each line is
// laid out and placed as drawText places a single line at the top left of
// its rectangle, so the pages come out as drawText drew them. Belongs to
// one painter in one thread: the layouts hold that thread's fonts.
class TextLayouts
{
public:
    // Whether the text is one this draws: one line. A paragraph or line
    // separator, or U+009C (drawText's mark between a text's variants), is
    // left to drawText.
    static bool Takes(const QString& content)
    {
        return std::none_of(content.cbegin(), content.cend(), [](QChar c) {
            return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c.unicode() == 0x9C;
        });
    }

    void draw(QPainter& painter, QPoint pos, const QString& content)
    {
        const QFont font = painter.font();
        std::shared_ptr<QTextLayout>& layout = layouts_[std::pair(font, content)];
        if (!layout) {
            // drawText's single line: returns, tabs and line breaks are spaces.
            QString line = content;
            for (QChar& c : line)
                if (c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
                    c = QLatin1Char(' ');
            layout = std::make_shared<QTextLayout>(line, font);
            layout->setCacheEnabled(true);
            QTextOption option;
            option.setWrapMode(QTextOption::ManualWrap);
            option.setFlags(QTextOption::IncludeTrailingSpaces);
            option.setTextDirection(painter.layoutDirection());
            layout->setTextOption(option);
            layout->beginLayout();
            for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine())
                line.setLineWidth(kLineWidth);
            layout->endLayout();
        }
        layout->draw(&painter, pos);
    }

private:
    // drawText's width for a line that is not wrapped.
    static constexpr qreal kLineWidth = 0x01000000;
    QHash<std::pair<QFont, QString>, std::shared_ptr<QTextLayout>> layouts_;
};

// layouts: where the run keeps the texts it draws on every page; the
// name, different on each, is drawn as it comes.
void DrawText(QPainter& painter, const PageText& text, const QString& content, DrawnTexts* drawn,
              TextLayouts* layouts = nullptr)
{
    if (!text.Visible || content.isEmpty())
        return;
    if (text.Vertical) {
        DrawVerticalText(painter, text, content, drawn);
        return;
    }
    painter.setFont(text.Font);
    painter.setPen(text.Color);
    if (layouts && TextLayouts::Takes(content))
        layouts->draw(painter, text.Pos, content);
    else
        painter.drawText(QRect(text.Pos, QSize(kTextRoom, kTextRoom)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, content);
    if (drawn)
        drawn->Add(text.Font, content);
}

// One page; layouts as DrawText takes them.
void DrawPage(QPainter& painter, const PageDrawing& drawing, const QString& grade, const QString& name,
              const QString& body, DrawnTexts* drawn, TextLayouts* layouts)
{
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::TransparentMode);
    if (!drawing.BackgroundDrawing.isNull())
        drawing.BackgroundDrawing.draw(painter, drawing.BackgroundRect);
    else if (!drawing.Background.isNull())
        painter.drawImage(drawing.BackgroundRect, drawing.Background);
    if (!drawing.Seal.isNull())
        painter.drawImage(drawing.SealRect, drawing.Seal);
    DrawText(painter, drawing.Labels[CertificateText::GradeClass], GradeClassText(grade, drawing.GradeNumerals), drawn,
             layouts);
    DrawText(painter, drawing.Labels[CertificateText::Name], name, drawn);
    DrawText(painter, drawing.Labels[CertificateText::Body], body, drawn, layouts);
    DrawText(painter, drawing.Labels[CertificateText::School], drawing.SchoolLine, drawn, layouts);
    DrawText(painter, drawing.Labels[CertificateText::Principal], drawing.PrincipalLine, drawn, layouts);
    DrawText(painter, drawing.Term, drawing.TermText, drawn, layouts);
    DrawText(painter, drawing.Date, drawing.DateText, drawn, layouts);
}

// The characters of text, each whole (a surrogate pair is one).
QStringList Characters(const QString& text)
{
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        characters << text.mid(i, length);
        i += length - 1;
    }
    return characters;
}

PrintRunResult Failed(const QString& message)
{
    PrintRunResult result;
    result.ok = false;
    result.message = message;
    return result;
}

} // namespace

PrintScales ComputePrintScales(int printableWidth, int dpiX, int dpiY, int clientWidth, int screenPpi)
{
    PrintScales scales;
    if (printableWidth <= 0 || dpiX <= 0 || dpiY <= 0 || clientWidth <= 0)
        return scales;
    const long double dotsPerMmX = dpiX / 25.4L;
    const long double dotsPerMmY = dpiY / 25.4L;
    scales.ScaleX = static_cast<long double>(printableWidth) / clientWidth;
    scales.ScaleY = scales.ScaleX * dotsPerMmY / dotsPerMmX;
    scales.FontScale = scales.ScaleY / dpiY * screenPpi;
    return scales;
}

int ScaleTrunc(long double value, long double scale)
{
    const long double scaled = std::trunc(value * scale);
    if (std::isnan(scaled))
        return 0;
    return static_cast<int>(std::clamp<long double>(scaled, -kDeviceLimit, kDeviceLimit));
}

int PrinterFontHeight(int points, int dpiY)
{
    const long double dots = std::round(static_cast<long double>(points) * dpiY / 72);
    return -static_cast<int>(std::clamp<long double>(dots, -kDeviceLimit, kDeviceLimit));
}

CertificateSource CertificateTexts(const IniData& data, const CertificateLayout& layout)
{
    CertificateSource texts;
    texts.Layout = layout;
    texts.SchoolLine = data.SchoolLine;
    texts.PrincipalLine = data.PrincipalLine;
    texts.TermText = data.Term;
    texts.Era = data.Era;
    texts.Year = data.Year;
    texts.Month = data.Month;
    // A file made elsewhere may hold 2月31日: the certificate shows the
    // month's last day, as the designer does, and the file stays as it is.
    texts.Day = DayWithinMonth(data.Era, data.Year, data.Month, data.Day);
    return texts;
}

bool PrepareCertificateSource(const IniData& data, const CertificateLayout& layout, const QString& sealPath,
                              CertificateSource* source, QString* error)
{
    CertificateSource prepared = CertificateTexts(data, layout);
    QString message;
    if (!LoadOptionalPicture(sealPath, &prepared.Seal, &message)
        || !LoadOptionalBackground(data.BackgroundFile, &prepared.Background, &prepared.BackgroundDrawing, &message)) {
        if (error)
            *error = message;
        return false;
    }
    *source = prepared;
    return true;
}

PageDrawing PreparePageDrawing(const CertificateSource& source, const PrintScales& scales, int dpiY, QPoint origin)
{
    const CertificateLayout& layout = source.Layout;
    PageDrawing drawing;
    drawing.Background = source.Background;
    drawing.BackgroundDrawing = source.BackgroundDrawing;
    drawing.BackgroundRect = QRect(origin, QSize(ScaleTrunc(layout.BackgroundRect.width(), scales.ScaleX),
                                                 ScaleTrunc(layout.BackgroundRect.height(), scales.ScaleY)));
    if (!source.Seal.isNull() && source.Seal.width() > 0) {
        drawing.Seal = source.Seal;
        drawing.SealRect = SealRect(layout, source.Seal, scales).translated(origin);
    }
    for (CertificateText text : kCertificateTexts)
        drawing.Labels[text] = PrepareText(layout.Labels[text].Font, PlaceOf(layout.Labels[text].Pos), scales, dpiY,
                                           true, origin);
    drawing.SchoolLine = source.SchoolLine;
    drawing.PrincipalLine = source.PrincipalLine;
    // The term is printed whatever its style, struck through if so.
    drawing.Term = PrepareText(layout.Term.Font, PlaceOf(layout.Term.Pos), scales, dpiY, false, origin);
    drawing.TermText = source.TermText;
    // The date prints as one text in the era label's font, at the era label.
    const LayoutItem& era = layout.DateLabels[DatePart::Era];
    drawing.Date = PrepareText(era.Font, PlaceWithin(layout.DatePanelPos, era.Pos), scales, dpiY, true, origin);
    drawing.DateText = DateText(source.Era, source.Year, source.Month, source.Day, layout.DateNumerals);
    drawing.GradeNumerals = layout.DateNumerals;
    return drawing;
}

void DrawPreparedPage(QPainter& painter, const PageDrawing& drawing, const QString& grade, const QString& name,
                      const QString& body, DrawnTexts* drawn)
{
    DrawPage(painter, drawing, grade, name, body, drawn, nullptr);
}

void DrawCertificatePage(QPainter& painter, const CertificateSource& source, const PrintScales& scales,
                         const QString& grade, const QString& name, const QString& body)
{
    const int dpiY = painter.device() ? painter.device()->logicalDpiY() : kScreenPpi;
    DrawPreparedPage(painter, PreparePageDrawing(source, scales, dpiY), grade, name, body);
}

int OffsetDots(int tenths, int dpi)
{
    const long double dots = std::round(static_cast<long double>(tenths) * dpi / 254);
    return static_cast<int>(std::clamp<long double>(dots, -kDeviceLimit, kDeviceLimit));
}

QPoint OffsetOnDevice(PrinterOffset offset, int dpiX, int dpiY)
{
    return QPoint(OffsetDots(offset.RightTenths, dpiX), OffsetDots(offset.DownTenths, dpiY));
}

void DrawPrintableEdge(QPainter& painter, QSize size)
{
    if (size.isEmpty())
        return;
    painter.save();
    QPen pen(QColor(0x90, 0x90, 0x90));
    pen.setWidth(0); // a hairline at any scale
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    painter.restore();
}

PrintRunResult PrintCertificates(QPagedPaintDevice& device, const CertificateSource& source, const PrintQueue& queue,
                                 const PageProgress& progress, DrawnTexts* drawn, const PageAdjust& adjust)
{
    // Callers should offer only pages of entries just written; a range that
    // strays outside the queue is cut to it rather than read past its end.
    const int first = std::max(queue.FromPage, 1);
    const int last = std::min(queue.ToPage, queue.Count());
    if (first > last)
        return Failed(QStringLiteral("印刷するページがありません"));

    QPainter painter;
    if (!painter.begin(&device))
        return Failed(QStringLiteral("印刷を開始できませんでした"));
    const PageArea area = PageAreaOf(device);
    const CertificateFrame frame = FrameOnPage(source.Layout.Fit, area);
    const PrintScales scales = PrintScalesFor(source.Layout, frame.Width, area.DpiX, area.DpiY);
    const PageDrawing drawing = PreparePageDrawing(source, scales, area.DpiY, frame.Origin + adjust.Shift);
    TextLayouts layouts;

    PrintRunResult result;
    const int total = last - first + 1;
    for (int page = first; page <= last; ++page) {
        if (progress && !progress(result.pagesPrinted, total)) {
            result.cancelled = true;
            break;
        }
        if (page > first && !device.newPage()) {
            result.ok = false;
            result.message = QStringLiteral("次のページを始められませんでした");
            break;
        }
        const int entry = page - 1;
        const CertificateEntry& certificate = queue.Entries[entry];
        DrawPage(painter, drawing, certificate.Grade, certificate.Name, certificate.Body, drawn, &layouts);
        if (adjust.PrintableEdge)
            DrawPrintableEdge(painter, area.Size);
        ++result.pagesPrinted;
    }
    if (progress && result.ok && !result.cancelled)
        progress(result.pagesPrinted, total);
    if (!painter.end() && result.ok) {
        result.ok = false;
        result.message = QStringLiteral("印刷を終了できませんでした");
    }
    return result;
}

PageArea PageAreaOf(const QPaintDevice& device)
{
    PageArea area{QSize(device.width(), device.height()), device.logicalDpiX(), device.logicalDpiY(), QRect()};
    // A printer's device pixels start at the corner of its printable area;
    // its page layout says where that lies on the sheet.
    if (const auto* paged = dynamic_cast<const QPagedPaintDevice*>(&device)) {
        const QPageLayout page = paged->pageLayout();
        const QRect full = page.fullRectPixels(area.DpiX);
        const QRect paint = page.paintRectPixels(area.DpiX);
        if (full.isValid())
            area.Sheet = full.translated(-paint.topLeft());
    }
    return area;
}

CertificateFrame FrameOnPage(Placement placement, const PageArea& area)
{
    if (placement == Placement::Sheet && !area.Sheet.isEmpty())
        return {area.Sheet.width(), area.Sheet.topLeft()};
    return {area.Size.width(), QPoint()};
}

QPageSize PageSizeFor(PaperSize paper)
{
    switch (paper) {
    case PaperSize::A4:
        return QPageSize(QPageSize::A4);
    case PaperSize::B5:
        return QPageSize(QPageSize::JisB5);
    case PaperSize::B4:
        return QPageSize(QPageSize::JisB4);
    case PaperSize::A3:
        return QPageSize(QPageSize::A3);
    case PaperSize::Letter:
        return QPageSize(QPageSize::Letter);
    }
    return QPageSize(QPageSize::A4);
}

PageArea PdfPageArea(PageOrientation orientation, PaperSize paper)
{
    const QRect sheet = PdfPageLayout(PaperOrientationOf(orientation), paper).fullRectPixels(kPdfResolution);
    return {sheet.size(), kPdfResolution, kPdfResolution, sheet};
}

PageArea PdfPageArea(const CertificateLayout& layout)
{
    return PdfPageArea(layout.Orientation, layout.Paper);
}

QPageLayout::Orientation PaperOrientation(const CertificateLayout& layout)
{
    return PaperOrientationOf(layout.Orientation);
}

PrintScales PrintScalesFor(const CertificateLayout& layout, int printableWidth, int dpiX, int dpiY)
{
    return ComputePrintScales(printableWidth, dpiX, dpiY, layout.ClientSize().width());
}

namespace {

// The texts of one certificate as DrawPreparedPage draws them, in the
// order of PageItem.
struct ItemText {
    PageItem Item;
    const PageText* Text;
    QString Content;
};
std::array<ItemText, 7> ItemTexts(const PageDrawing& drawing, const QString& grade, const QString& name,
                                  const QString& body)
{
    return {{{PageItem::GradeClass, &drawing.Labels[CertificateText::GradeClass],
              GradeClassText(grade, drawing.GradeNumerals)},
             {PageItem::Name, &drawing.Labels[CertificateText::Name], name},
             {PageItem::Body, &drawing.Labels[CertificateText::Body], body},
             {PageItem::School, &drawing.Labels[CertificateText::School], drawing.SchoolLine},
             {PageItem::Principal, &drawing.Labels[CertificateText::Principal], drawing.PrincipalLine},
             {PageItem::Term, &drawing.Term, drawing.TermText},
             {PageItem::Date, &drawing.Date, drawing.DateText}}};
}

// Whether the ink of a text, as DrawText puts it (its top at the item's
// place), runs past the paper.
bool RunsOff(const PageText& text, const QString& content, const QRectF& paper)
{
    if (!text.Visible || content.isEmpty())
        return false;
    if (text.Vertical) {
        const VerticalLayout column = LayOutVertical(text.Font, content);
        const QRectF box(QPointF(text.Pos), QSizeF(column.width, column.height));
        return !box.isEmpty() && !paper.contains(box);
    }
    const QFontMetricsF metrics(text.Font);
    const QRectF ink = metrics.tightBoundingRect(content).translated(text.Pos.x(), text.Pos.y() + metrics.ascent());
    return !ink.isEmpty() && !paper.contains(ink);
}

// The characters of a vertical text that no installed font has.
QString MissingIn(const PageText& text, const QString& content)
{
    if (!text.Visible || !text.Vertical || content.isEmpty())
        return QString();
    return LayOutVertical(text.Font, content).missing;
}

void AddCharactersOnce(QString* to, const QString& characters)
{
    for (const QString& c : Characters(characters)) {
        if (!to->contains(c))
            *to += c;
    }
}

} // namespace

QVector<OverflowingPage> FindOverflowingPages(const CertificateSource& source, const PrintQueue& queue,
                                              const PageArea& area, QPoint shift)
{
    QVector<OverflowingPage> pages;
    const int first = std::max(queue.FromPage, 1);
    const int last = std::min(queue.ToPage, queue.Count());
    if (first > last || area.Size.isEmpty())
        return pages;
    const CertificateFrame frame = FrameOnPage(source.Layout.Fit, area);
    const PrintScales scales = PrintScalesFor(source.Layout, frame.Width, area.DpiX, area.DpiY);
    const PageDrawing drawing = PreparePageDrawing(source, scales, area.DpiY, frame.Origin + shift);
    const QRectF paper(QPointF(0, 0), QSizeF(area.Size));
    // Every certificate has the same school, principal, term and date, and a
    // class's or a post's text comes again and again: each text is measured
    // once for its item.
    struct Checked {
        bool runsOff = false;
        QString missing;
    };
    QHash<std::pair<int, QString>, Checked> checked;
    for (int page = first; page <= last; ++page) {
        const CertificateEntry& certificate = queue.Entries[page - 1];
        QVector<PageItem> items;
        QString missing;
        for (const ItemText& item : ItemTexts(drawing, certificate.Grade, certificate.Name, certificate.Body)) {
            const std::pair<int, QString> key(int(item.Item), item.Content);
            auto found = checked.constFind(key);
            if (found == checked.constEnd())
                found = checked.insert(key,
                                       {RunsOff(*item.Text, item.Content, paper), MissingIn(*item.Text, item.Content)});
            if (found->runsOff)
                items.append(item.Item);
            AddCharactersOnce(&missing, found->missing);
        }
        if (!items.isEmpty() || !missing.isEmpty())
            pages.append({page, certificate.Grade, certificate.Name, items, missing});
    }
    return pages;
}

QString OverflowWarning(const QVector<OverflowingPage>& pages)
{
    const auto itemName = [](PageItem item) {
        switch (item) {
        case PageItem::GradeClass:
            return QStringLiteral("学年・組");
        case PageItem::Name:
            return QStringLiteral("氏名");
        case PageItem::Body:
            return QStringLiteral("本文");
        case PageItem::School:
            return QStringLiteral("学校名");
        case PageItem::Principal:
            return QStringLiteral("校長名");
        case PageItem::Term:
            return QStringLiteral("学期");
        case PageItem::Date:
            return QStringLiteral("日付");
        }
        return QString();
    };
    // A long list would not fit on the screen; the first pages tell where
    // to look.
    static constexpr int kListed = 10;
    const auto listPages = [](const QVector<const OverflowingPage*>& listed, const auto& detail) {
        QString text;
        for (int i = 0; i < std::min<int>(kListed, listed.size()); ++i) {
            const OverflowingPage& page = *listed.at(i);
            text +=
                QStringLiteral("\n　%1 ページ　%2　%3（%4）").arg(page.Page).arg(page.Grade, page.Name, detail(page));
        }
        if (listed.size() > kListed)
            text += QStringLiteral("\n　ほか %1 枚").arg(listed.size() - kListed);
        return text;
    };
    QVector<const OverflowingPage*> overflowing;
    QVector<const OverflowingPage*> lacking;
    for (const OverflowingPage& page : pages) {
        if (!page.Items.isEmpty())
            overflowing.append(&page);
        if (!page.Missing.isEmpty())
            lacking.append(&page);
    }
    QStringList parts;
    if (!overflowing.isEmpty())
        parts << QStringLiteral("次の認証状は、文字が用紙の端からはみ出します。はみ出した部分は印刷されません。\n")
                     + listPages(overflowing, [&itemName](const OverflowingPage& page) {
                           QStringList items;
                           for (PageItem item : page.Items)
                               items << itemName(item);
                           return items.join(QStringLiteral("・"));
                       });
    if (!lacking.isEmpty())
        parts << QStringLiteral(
                     "次の認証状には、どのフォントにもない文字があります。その文字は空の四角で印刷されます。\n")
                     + listPages(lacking, [](const OverflowingPage& page) {
                           return Characters(page.Missing).join(QStringLiteral("・"));
                       });
    return parts.join(QStringLiteral("\n\n"));
}

// Vertical columns are laid out through caches shared by every thread,
// which hold the fonts of the thread that laid them out: a run with one is
// measured and drawn by one thread.
bool HasVerticalText(const CertificateLayout& layout)
{
    bool vertical = layout.Term.Font.Vertical || layout.DateLabels[DatePart::Era].Font.Vertical;
    for (CertificateText text : kCertificateTexts)
        vertical = vertical || layout.Labels[text].Font.Vertical;
    return vertical;
}

QString PdfTitle(const QString& dataFile)
{
    const QString name = QFileInfo(dataFile).fileName();
    return name.isEmpty() ? QStringLiteral("認証状") : QStringLiteral("認証状 - ") + name;
}

namespace {

// A run of at least twice this many pages is drawn in two parts at once,
// each in a thread of its own, and the parts are joined into one file.
constexpr int kPagesPerPart = 16;

// One part of an export: the pages it draws, the PDF Qt writes of them, and
// what was drawn in it.
struct PdfRunPart {
    PrintQueue queue;
    QByteArray bytes;
    DrawnTexts drawn;
    PrintRunResult result;
    std::optional<PdfPart> read; // the bytes read, their text layer corrected
    bool check = false;          // whether its pages are measured once drawn
    QVector<OverflowingPage> overflowing;
};

void DrawPdfPart(const CertificateSource& source, PdfRunPart& part, const PageProgress& progress, const QString& title)
{
    QBuffer buffer(&part.bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(AppTitle);
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(PdfPageLayout(PaperOrientation(source.Layout), source.Layout.Paper));
    part.result = PrintCertificates(writer, source, part.queue, progress, &part.drawn);
    // Measured here, in the fonts the pages were just drawn in: no other
    // thread loads them again for it.
    if (part.check && part.result.ok && !part.result.cancelled)
        part.overflowing = FindOverflowingPages(source, part.queue, PdfPageArea(source.Layout));
}

void ReadPdfPart(PdfRunPart& part)
{
    if (part.result.ok && !part.result.cancelled)
        part.read.emplace(part.bytes, part.drawn);
}

// The pages of a run in two parts, each drawn in a thread of its own while
// this one tells progress how far both are; then each part is read and
// corrected, the second again in a thread of its own. The drawing threads
// are gone by then, and their fonts with them: no font of the drawing is
// held while the parts are read and joined.
void DrawPdfParts(const CertificateSource& source, std::vector<PdfRunPart>& parts, int total,
                  const PageProgress& progress, const QString& title)
{
    std::atomic<int> done[2] = {0, 0};
    std::atomic<bool> stop{false};
    auto drawPart = [&](size_t i) {
        DrawPdfPart(
            source, parts[i],
            [&done, &stop, i](int pages, int) {
                done[i] = pages;
                return !stop;
            },
            title);
        parts[i].drawn.LetGoOfFonts();
        if (!parts[i].result.ok)
            stop = true;
    };
    // The pages drawn, short of the last: the run is over once the parts
    // are read, and the caller is told so then.
    auto tell = [&] {
        if (!stop && progress && !progress(std::min(done[0] + done[1], total - 1), total))
            stop = true;
    };
    // The second part starts once the first part's first page is out: each
    // part's writer takes in the pictures, which is best not done by both
    // at once.
    std::future<void> first = std::async(std::launch::async, drawPart, size_t(0));
    std::future<void> second;
    while (first.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        if (!second.valid() && done[0] >= 1 && !stop)
            second = std::async(std::launch::async, drawPart, size_t(1));
        tell();
    }
    first.get();
    if (!second.valid() && !stop)
        second = std::async(std::launch::async, drawPart, size_t(1));
    if (second.valid()) {
        while (second.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            tell();
        second.get();
    } else {
        parts[1].result.cancelled = true; // the first part stopped before its first page was out
    }
    if (stop) {
        // Stopped by the teacher, or by a part that failed.
        if (parts[0].result.ok && parts[1].result.ok)
            parts[0].result.cancelled = true;
        return;
    }
    PdfRunPart& later = parts[1];
    auto reading = std::async(std::launch::async, [&] { ReadPdfPart(later); });
    ReadPdfPart(parts[0]);
    reading.get();
}

PrintRunResult ExportPdfIn(const QString& path, const CertificateSource& source, const PrintQueue& queue,
                           const PageProgress& progress, const QString& title, QVector<OverflowingPage>* overflowing,
                           bool mayDivide)
{
    if (overflowing)
        overflowing->clear();
    // Written beside the target and renamed over it only when complete, so a
    // failed or cancelled export never leaves a partial file under that name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failed(QStringLiteral("PDFファイル( %1 )を書き込めません").arg(path));

    // Qt's PDF is made in memory first: its text layer is corrected before
    // the file is written. A long run is drawn in two parts at once; the
    // pictures are then drawn from two threads, which an SVG drawing is not
    // made for, and so are the texts.
    const int first = std::max(queue.FromPage, 1);
    const int last = std::min(queue.ToPage, queue.Count());
    const int total = last - first + 1;
    const bool twoParts = mayDivide && total >= 2 * kPagesPerPart && source.BackgroundDrawing.isNull()
                          && !HasVerticalText(source.Layout);
    std::vector<PdfRunPart> parts(twoParts ? 2 : 1);
    for (PdfRunPart& part : parts)
        part.check = overflowing != nullptr;
    parts[0].queue = queue;
    if (twoParts) {
        const int middle = first + total / 2;
        parts[0].queue.FromPage = first;
        parts[0].queue.ToPage = middle - 1;
        parts[1].queue = queue;
        parts[1].queue.FromPage = middle;
        parts[1].queue.ToPage = last;
        DrawPdfParts(source, parts, total, progress, title);
    } else {
        DrawPdfPart(source, parts[0], progress, title);
        ReadPdfPart(parts[0]);
    }

    PrintRunResult result;
    for (const PdfRunPart& part : parts) {
        result.pagesPrinted += part.result.pagesPrinted;
        if (result.ok && !part.result.ok) {
            result.ok = false;
            result.message = part.result.message;
        }
        result.cancelled = result.cancelled || part.result.cancelled;
    }
    if (!result.ok || result.cancelled) {
        file.cancelWriting();
        result.cancelled = result.cancelled && result.ok;
        if (result.cancelled && result.message.isEmpty())
            result.message = QStringLiteral("PDFファイルの書き出しを取り消しました");
        return result;
    }
    if (overflowing) {
        for (const PdfRunPart& part : parts)
            *overflowing += part.overflowing;
    }
    if (twoParts) {
        if (progress)
            progress(total, total);
        std::vector<PdfPart> read;
        for (PdfRunPart& part : parts) {
            if (!part.read || !part.read->IsRead())
                break;
            read.push_back(std::move(*part.read));
            // The part keeps what it reads.
            part.bytes.clear();
            part.drawn = DrawnTexts();
        }
        if (read.size() != parts.size()) {
            // Not expected of Qt's own files: drawn again in one part, which
            // is written as Qt wrote it when it does not read either.
            file.cancelWriting();
            PrintQueue whole = queue;
            whole.FromPage = first;
            whole.ToPage = last;
            return ExportPdfIn(path, source, whole, PageProgress(), title, overflowing, false);
        }
        if (!WritePdfParts(read, file) || !file.commit())
            return Failed(QStringLiteral("PDFファイル( %1 )を書き込めませんでした").arg(path));
        return result;
    }
    std::vector<PdfPart> read;
    if (parts[0].read && parts[0].read->IsCorrected())
        read.push_back(std::move(*parts[0].read));
    if (read.empty()) {
        qCWarning(lcPdf).noquote() << "text layer not corrected, kept as written:" << path;
        if (file.write(parts[0].bytes) != parts[0].bytes.size() || !file.commit())
            return Failed(QStringLiteral("PDFファイル( %1 )を書き込めませんでした").arg(path));
        return result;
    }
    if (!WritePdfParts(read, file) || !file.commit())
        return Failed(QStringLiteral("PDFファイル( %1 )を書き込めませんでした").arg(path));
    return result;
}

} // namespace

PrintRunResult ExportPdf(const QString& path, const CertificateSource& source, const PrintQueue& queue,
                         const PageProgress& progress, const QString& title, QVector<OverflowingPage>* overflowing)
{
    return ExportPdfIn(path, source, queue, progress, title, overflowing, true);
}

} // namespace tsubasa
