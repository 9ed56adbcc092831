#pragma once
// Drawing certificates: one page-drawing path shared by the printer, the PDF
// export, the preview and the tests.
#include "data/PrinterOffsets.h"
#include "graphics/VectorPicture.h"
#include "layout/CertificateLayout.h"
#include "render/PrintQueue.h"
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QSize>
#include <QVector>
#include <array>
#include <functional>
class QPainter;
class QPagedPaintDevice;
class QPaintDevice;

namespace tsubasa {

class DrawnTexts;

struct PrintScales {
    long double ScaleX = 1;
    long double ScaleY = 1;
    long double FontScale = 1;
};

// ScaleX = printable width / client width; ScaleY = ScaleX * dpiY / dpiX;
// FontScale = ScaleY / dpiY * screen ppi.
PrintScales ComputePrintScales(int printableWidth, int dpiX, int dpiY, int clientWidth = kClientWidth,
                               int screenPpi = kScreenPpi);

// Device coordinates and font heights are held within +-kDeviceLimit: far
// beyond any page, and small enough that a rectangle's right and bottom
// edges (corner plus size) still fit an int.
constexpr int kDeviceLimit = 1 << 28;

// value * scale truncated toward zero, held within +-kDeviceLimit.
int ScaleTrunc(long double value, long double scale);

// Height in printer dots of a font of the given points: -(points * dpiY / 72),
// rounded with halves away from zero, held within +-kDeviceLimit.
int PrinterFontHeight(int points, int dpiY);

// Everything a page needs besides the queue entry.
struct CertificateSource {
    CertificateLayout Layout;
    QString SchoolLine;    // the school label as shown
    QString PrincipalLine; // the principal label as shown
    QString TermText;      // the term box as shown
    QString Era;
    int Year = 10;
    int Month = 10;
    int Day = 10;
    QImage Seal;                     // null: no seal printed
    QImage Background;               // null: no background, or one drawn as vectors
    VectorPicture BackgroundDrawing; // an SVG background; null: none
};

// The layout, texts and date of a certificate from data, without pictures:
// what the printer and the designer's canvas both draw.
CertificateSource CertificateTexts(const IniData& data, const CertificateLayout& layout);
// Loads "stamp.bmp" from sealPath and data.BackgroundFile afresh and fills
// the texts from data. Returns false with *error set when a picture file
// exists but cannot be read.
bool PrepareCertificateSource(const IniData& data, const CertificateLayout& layout, const QString& sealPath,
                              CertificateSource* source, QString* error);

// Draws queue entry `entry` on painter, whose device has the given
// printable width and resolution.
void DrawCertificatePage(QPainter& painter, const CertificateSource& source, const PrintScales& scales,
                         const QString& grade, const QString& name, const QString& body);

// Everything DrawCertificatePage works out from the source and the scales,
// done once per run so that every page reuses the same fonts and the same
// picture objects (the PDF output then stores each picture once).
struct PageText {
    bool Visible = false;
    bool Vertical = false; // one column, top to bottom, from Pos
    QFont Font;
    QColor Color;
    QPoint Pos; // top-left of the text in device pixels
};

struct PageDrawing {
    QImage Background;
    VectorPicture BackgroundDrawing;
    QRect BackgroundRect;
    QImage Seal;
    QRect SealRect;
    EnumArray<CertificateText, PageText, 5> Labels;
    QString SchoolLine;
    QString PrincipalLine;
    PageText Term;
    QString TermText;
    PageText Date;
    QString DateText;
    Numerals GradeNumerals = Numerals::Arabic;
};

// origin: where the certificate's top-left corner lies on the device (the
// sheet's corner when it is fitted to the sheet, left of and above the
// printable area).
PageDrawing PreparePageDrawing(const CertificateSource& source, const PrintScales& scales, int dpiY,
                               QPoint origin = QPoint());
// Draws one page; every text drawn is also noted in `drawn` when given.
void DrawPreparedPage(QPainter& painter, const PageDrawing& drawing, const QString& grade, const QString& name,
                      const QString& body, DrawnTexts* drawn = nullptr);

// The page a run draws on, in device pixels: its printable area and its
// resolution.
struct PageArea {
    QSize Size;
    int DpiX = kScreenPpi;
    int DpiY = kScreenPpi;
    // The whole sheet in the same pixels, its corner left of and above the
    // printable area's; empty when the printable area is the whole sheet.
    QRect Sheet;
};

// Where a certificate goes on a page: the width it spans and where its
// top-left corner lies, in the page's device pixels.
struct CertificateFrame {
    int Width = 0;
    QPoint Origin;
};
CertificateFrame FrameOnPage(Placement placement, const PageArea& area);

// The page of a QPrinter or any other paged device as it is set up now.
PageArea PageAreaOf(const QPaintDevice& device);

// The paper of a paper size.
QPageSize PageSizeFor(PaperSize paper);

// The page ExportPdf writes: the paper without margins, turned as the
// certificate.
PageArea PdfPageArea(PageOrientation orientation = PageOrientation::Landscape, PaperSize paper = PaperSize::A4);
PageArea PdfPageArea(const CertificateLayout& layout);

// The paper a certificate of the layout is printed on.
QPageLayout::Orientation PaperOrientation(const CertificateLayout& layout);

// The scales of a page of the given width and resolution for the layout:
// the designer's client width of its orientation spans the page.
PrintScales PrintScalesFor(const CertificateLayout& layout, int printableWidth, int dpiX, int dpiY);

// The texts of a certificate, as a teacher names them.
enum class PageItem { GradeClass, Name, Body, School, Principal, Term, Date };

struct OverflowingPage {
    int Page = 0; // 1-based, as the print dialog counts
    QString Grade;
    QString Name;
    QVector<PageItem> Items; // texts running off the page
    // Characters of vertical texts that no installed font has: they would
    // print as empty boxes. Each once, in the order of the items.
    QString Missing;
};

// The pages FromPage..ToPage of queue that have text running off the page
// or characters no font has.
// shift: the printer's correction (see PageAdjust), which moves the texts
// on the page as printed.
QVector<OverflowingPage> FindOverflowingPages(const CertificateSource& source, const PrintQueue& queue,
                                              const PageArea& area, QPoint shift = QPoint());

// For the teacher: which certificates (page, grade and class, name) have
// text running off the page and which text it is, then which have
// characters no font has. Empty when none has either.
QString OverflowWarning(const QVector<OverflowingPage>& pages);

// Whether any text of the layout is written vertically.
bool HasVerticalText(const CertificateLayout& layout);

// Progress: called before each page with (pages done, pages in all); return
// false to cancel. After the last page it is called once more with
// (all, all), its result then ignored. The document is always ended.
using PageProgress = std::function<bool(int done, int total)>;

struct PrintRunResult {
    bool ok = true;
    bool cancelled = false;
    int pagesPrinted = 0;
    QString message;
};

// A correction in tenths of a millimetre as device dots at dpi: tenths x
// dpi / 254, rounded with halves away from zero.
int OffsetDots(int tenths, int dpi);
// 位置の調整 on a device of the given resolution, right and down positive.
QPoint OffsetOnDevice(PrinterOffset offset, int dpiX, int dpiY);

// What a run puts on its pages besides the certificate.
struct PageAdjust {
    // The printer's correction in device dots: every page is drawn that
    // much to the right and down, after the certificate's own arithmetic.
    QPoint Shift;
    // The printable area's edge as a grey hairline: the preview's mark of
    // where the printer cuts a certificate fitted to the whole sheet.
    bool PrintableEdge = false;
};

// Prints pages FromPage..ToPage of queue on device (a QPrinter, a QPdfWriter).
// The painter is begun and ended here on every path. The texts drawn are
// noted in `drawn` when given, for correcting a PDF's text layer afterwards
// (see PdfTextLayer.h).
PrintRunResult PrintCertificates(QPagedPaintDevice& device, const CertificateSource& source, const PrintQueue& queue,
                                 const PageProgress& progress = {}, DrawnTexts* drawn = nullptr,
                                 const PageAdjust& adjust = {});

// The grey hairline along the edge of the printable area of a page of size.
void DrawPrintableEdge(QPainter& painter, QSize size);

// The spooler's document name of every print run.
inline const QString kPrintJobTitle = QStringLiteral("認証状　印刷中");

// The title of a PDF file of certificates: 認証状, and the name of the data
// file they come from ("認証状 - 2026年１学期.meb") when there is one.
QString PdfTitle(const QString& dataFile);

// Writes the queue's page range to a PDF file (the layout's paper as it is turned, no margins)
// whose text layer holds the characters drawn; title is the file's title.
// overflowing: when given, the pages FindOverflowingPages finds on the
// file's pages, each part's pages measured by the thread that drew them,
// once they are drawn and with the fonts it drew them in; left empty when
// the run fails or is cancelled.
PrintRunResult ExportPdf(const QString& path, const CertificateSource& source, const PrintQueue& queue,
                         const PageProgress& progress = {}, const QString& title = PdfTitle(QString()),
                         QVector<OverflowingPage>* overflowing = nullptr);

} // namespace tsubasa
