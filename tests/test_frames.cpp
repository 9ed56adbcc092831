// The certificate frames drawn as vectors, and the sample forms made for them.
#include "data/TextHelpers.h"
#include "graphics/VectorPicture.h"
#include "layout/LayoutFile.h"
#include "layout/SampleLayouts.h"
#include "render/CertificateRenderer.h"
#include "support/Files.h"
#include "support/PdfFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace tsubasa;

namespace {

using test_support::FileBytes;
using test_support::RunTool;

QString FrameFile(const char* name)
{
    return QStringLiteral(TSUBASA_TEST_DATA "/../../resources/frames/") + QString::fromUtf8(name);
}

QString ResourceFile(const char* name)
{
    return QStringLiteral(TSUBASA_TEST_DATA "/../../resources/") + QString::fromUtf8(name);
}

// Where the ink of a picture of the page lies: what is darker than light grey.
QRect InkBox(const QImage& page, const QRect& within)
{
    QRect ink;
    const QRect area = within & page.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

QString Box(const QRect& r)
{
    return QStringLiteral("(%1,%2)-(%3,%4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// The texts of one certificate as a school fills them in.
struct CertificateTexts {
    QString grade;
    QString name;
    QString body;
};

const PageItem kPageItems[] = {PageItem::GradeClass, PageItem::Name, PageItem::Body, PageItem::School,
                               PageItem::Principal,  PageItem::Term, PageItem::Date};

const char* ItemName(PageItem item)
{
    switch (item) {
    case PageItem::GradeClass:
        return "grade and class";
    case PageItem::Name:
        return "name";
    case PageItem::Body:
        return "body";
    case PageItem::School:
        return "school";
    case PageItem::Principal:
        return "principal";
    case PageItem::Term:
        return "term";
    case PageItem::Date:
        return "date";
    }
    return "";
}

// The ink of one text of the page, drawn alone at the designer's size (one
// page pixel per designer pixel) on white: every other text is left off.
QRect InkOfItem(CertificateSource source, PageItem only, const CertificateTexts& texts)
{
    source.Background = QImage();
    source.BackgroundDrawing = VectorPicture();
    source.Seal = QImage();
    const auto leaveOff = [&source](CertificateText text) { source.Layout.Labels[text].Font.StrikeOut = true; };
    const std::pair<PageItem, CertificateText> labels[] = {{PageItem::GradeClass, CertificateText::GradeClass},
                                                           {PageItem::Name, CertificateText::Name},
                                                           {PageItem::Body, CertificateText::Body},
                                                           {PageItem::School, CertificateText::School},
                                                           {PageItem::Principal, CertificateText::Principal}};
    for (const auto& [item, text] : labels)
        if (item != only)
            leaveOff(text);
    if (only != PageItem::Term)
        source.TermText.clear();
    if (only != PageItem::Date)
        source.Layout.DateLabels[DatePart::Era].Font.StrikeOut = true;
    // The page lies in the middle of a larger picture: ink beyond its edges
    // shows too.
    const QSize area = source.Layout.BackgroundRect.size();
    const QPoint margin(area.width() / 2, area.height() / 2);
    QImage picture(area * 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        DrawPreparedPage(painter,
                         PreparePageDrawing(source, PrintScalesFor(source.Layout, area.width(), 96, 96), 96, margin),
                         texts.grade, texts.name, texts.body);
    }
    return InkBox(picture, picture.rect()).translated(-margin);
}

// The frame's title with its ornaments, as drawn at the designer's size:
// the ink between the frame's inner rule and the middle of the page.
QRect FrameTitleBox(const QString& frame, QSize area)
{
    const VectorPictureResult drawing = LoadVectorPicture(frame);
    EXPECT_FALSE(drawing.picture.isNull());
    const QImage shown = drawing.picture.toImage(area);
    return InkBox(shown, QRect(QPoint(32, 32), QPoint(area.width() - 33, area.height() / 3)));
}

// What a school prints: the longest posts of its two kinds and a name of
// seven characters with its blank, in the class with the longest name.
QVector<CertificateTexts> LongestTexts(const QString& bodyText)
{
    QVector<CertificateTexts> texts;
    for (const char* post : {"学級委員長", "図書委員長", "生徒会副会長"})
        texts.append({QStringLiteral("第３学年１２組"), QStringLiteral("佐々木　美奈子"),
                      InsertPostName(bodyText, QString::fromUtf8(post))});
    return texts;
}

// Every text of the layout prints whole: within the page, or within the
// frame's inner rule and clear of its title; no two texts touch, and the
// seal lies within the certificate.
void ExpectEveryTextInFull(const CertificateLayout& layout, const QString& frame)
{
    IniData data;
    data.Era = QStringLiteral("令和");
    data.Year = 8;
    data.Month = 12;
    data.Day = 15;
    // A school line of twelve characters beside a principal's full name.
    data.SchoolLine = QStringLiteral("さくら市立さくら中学校長");
    data.PrincipalLine = QStringLiteral("山本　浩二");
    CertificateSource source;
    QString error;
    ASSERT_TRUE(PrepareCertificateSource(data, layout, QString(), &source, &error)) << error.toStdString();
    const QSize area = layout.BackgroundRect.size();
    // The inner rule of a frame lies 25 units in.
    const QRect room = frame.isEmpty() ? QRect(QPoint(0, 0), area)
                                       : QRect(QPoint(27, 27), QPoint(area.width() - 28, area.height() - 28));
    const QRect title = frame.isEmpty() ? QRect() : FrameTitleBox(frame, area);
    if (!frame.isEmpty()) {
        ASSERT_FALSE(title.isEmpty());
    }
    const QRect seal(layout.SealPos - QPoint(0, kToolBarHeight), layout.SealSize);
    EXPECT_TRUE(room.contains(seal)) << "seal " << Box(seal).toStdString();
    EXPECT_FALSE(seal.intersects(title)) << "seal " << Box(seal).toStdString();
    for (const CertificateTexts& texts : LongestTexts(data.BodyText)) {
        SCOPED_TRACE(texts.body.toStdString());
        QVector<std::pair<PageItem, QRect>> inks;
        for (PageItem item : kPageItems) {
            const QRect ink = InkOfItem(source, item, texts);
            const std::string what = std::string(ItemName(item)) + " " + Box(ink).toStdString();
            ASSERT_FALSE(ink.isEmpty()) << what;
            EXPECT_TRUE(room.contains(ink)) << what << " leaves " << Box(room).toStdString();
            EXPECT_FALSE(ink.intersects(title)) << what << " over the title " << Box(title).toStdString();
            for (const auto& [other, otherInk] : inks)
                EXPECT_FALSE(ink.intersects(otherInk))
                    << what << " over " << ItemName(other) << " " << Box(otherInk).toStdString();
            inks.append({item, ink});
        }
    }
}

// The image objects of a PDF file as width x height.
QStringList PdfImages(const QByteArray& pdf)
{
    QStringList images;
    QPDF file;
    file.setSuppressWarnings(true);
    file.processMemoryFile("PDF", pdf.constData(), size_t(pdf.size()));
    for (QPDFObjectHandle object : file.getAllObjects()) {
        if (!object.isStream())
            continue;
        QPDFObjectHandle dict = object.getDict();
        if (dict.getKey("/Subtype").isNameAndEquals("/Image"))
            images << QStringLiteral("%1x%2")
                          .arg(dict.getKey("/Width").getIntValue())
                          .arg(dict.getKey("/Height").getIntValue());
    }
    return images;
}

CertificateSource SampleSource(const CertificateLayout& layout, const QString& frame)
{
    IniData data;
    data.Era = QStringLiteral("令和");
    data.Year = 8;
    data.Month = 12;
    data.Day = 15;
    data.BackgroundFile = frame;
    CertificateSource source;
    QString error;
    EXPECT_TRUE(PrepareCertificateSource(data, layout, QString(), &source, &error)) << error.toStdString();
    return source;
}

PrintQueue Queue(const QStringList& names)
{
    PrintQueue queue;
    for (const QString& name : names)
        queue.Add(QStringLiteral("第２学年３組"), name, QStringLiteral("本期間 学級委員であることを認証する"));
    queue.FromPage = 1;
    queue.ToPage = queue.Count();
    return queue;
}

} // namespace

TEST(VectorPictureTest, FramesLoadAndBrokenDrawingsAreNamed)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("枠.svg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=");
    file.close();
    const struct {
        QString path;
        QSize size; // empty: no drawing
        QString message;
    } cases[] = {
        {FrameFile("frame-landscape.svg"), QSize(512, 364), QString()},
        {FrameFile("frame-portrait.svg"), QSize(364, 512), QString()},
        {broken, QSize(), QStringLiteral("画像ファイル( 枠.svg )を読み込めません。")},
        {dir.filePath(QStringLiteral("無い.svg")), QSize(), QString()}, // missing: quietly nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const VectorPictureResult result = LoadVectorPicture(c.path);
        EXPECT_EQ(result.picture.defaultSize(), c.size);
        EXPECT_EQ(result.failed, !c.message.isEmpty());
        EXPECT_EQ(result.message, c.message);
    }

    // The certificate refuses a broken drawing as it refuses a broken picture.
    IniData data;
    data.BackgroundFile = broken;
    CertificateSource source;
    QString error;
    EXPECT_FALSE(PrepareCertificateSource(data, CertificateLayout(), QString(), &source, &error));
    EXPECT_EQ(error, QStringLiteral("画像ファイル( 枠.svg )を読み込めません。"));

    // On screen the frame is an image with its rule at the edge and paper inside.
    const PictureResult shown = LoadBackgroundImage(FrameFile("frame-landscape.svg"), QSize(1024, 728));
    ASSERT_FALSE(shown.image.isNull());
    EXPECT_EQ(shown.image.size(), QSize(1024, 728));
    EXPECT_LT(qGray(shown.image.pixel(18, 364)), 160) << "outer rule";
    EXPECT_EQ(shown.image.pixel(512, 364), qRgb(255, 255, 255));
}

// The frame reaches the PDF as paths: no picture of it, and its outer rule
// is ink at the page's edge.
TEST(VectorPictureTest, AFrameIsDrawnAsVectorsInThePdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frame.pdf"));
    const CertificateSource source = SampleSource(LandscapeSampleLayout(), FrameFile("frame-landscape.svg"));
    ASSERT_FALSE(source.BackgroundDrawing.isNull());
    EXPECT_TRUE(source.Background.isNull());
    ASSERT_TRUE(ExportPdf(path, source, Queue({QStringLiteral("山田　花子")})).ok);
    EXPECT_EQ(PdfImages(FileBytes(path)), QStringList());

    if (!RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-v")}))
        GTEST_SKIP() << "pdftoppm is not installed";
    ASSERT_TRUE(
        RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"), path,
                                             dir.filePath(QStringLiteral("page"))}));
    const QImage page(dir.filePath(QStringLiteral("page-1.pgm")));
    ASSERT_EQ(page.size(), QSize(842, 595));
    // The outer rule lies 9/512 of the width in from the left edge.
    int darkest = 255;
    for (int x = 12; x <= 17; ++x)
        darkest = std::min(darkest, qGray(page.pixel(x, 300)));
    EXPECT_LT(darkest, 128);
    EXPECT_EQ(qGray(page.pixel(3, 300)), 255) << "nothing beyond the frame";
}

// The landscape sample as a teacher prints it: the frame, the date in kanji,
// a brush face; a search of the PDF finds the date and every name.
TEST(SampleLayoutTest, TheLandscapeSamplePrintsItsDateAndNames)
{
    if (!RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-v")}))
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList names{QStringLiteral("山田　花子"), QStringLiteral("渡邊　健太"), QStringLiteral("齋藤　美咲")};
    const struct {
        const char* what;
        CertificateLayout layout;
        const char* frame;
    } cases[] = {
        {"landscape", LandscapeSampleLayout(), "frame-landscape.svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CertificateLayout layout = c.layout;
        layout.Labels[CertificateText::Body].Font.Face = QStringLiteral("KouzanBrushFont");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sample.pdf"));
        ASSERT_TRUE(ExportPdf(path, SampleSource(layout, FrameFile(c.frame)), Queue(names)).ok);
        const QString text = QString::fromUtf8(*RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
        EXPECT_TRUE(text.contains(QStringLiteral("令和八年十二月十五日"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("第二学年三組"))) << text.toStdString();
        for (const QString& name : names)
            EXPECT_TRUE(text.contains(name)) << name.toStdString();
    }
}

// Every text of a sample lies inside the frame's inner rule and below its
// title, with a long name and the default texts; the sample keeps its
// places through the layout file.
TEST(SampleLayoutTest, TextsStayInsideTheFrameAndTheFileKeepsThem)
{
    const struct {
        const char* what;
        CertificateLayout layout;
    } cases[] = {{"landscape", LandscapeSampleLayout()}, {"portrait", PortraitSampleLayout()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.layout.DateNumerals, Numerals::Kanji);
        for (CertificateText text : kCertificateTexts)
            EXPECT_EQ(c.layout.Labels[text].Font.Face, QStringLiteral("ＭＳ 明朝"));

        CertificateSource source = SampleSource(c.layout, QString());
        source.SchoolLine = QStringLiteral("若葉市立若葉中学校長");
        source.PrincipalLine = QStringLiteral("学校長名");
        source.TermText = QStringLiteral("１学期");
        const QSize area = c.layout.BackgroundRect.size();
        QImage page(area, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            DrawPreparedPage(painter, PreparePageDrawing(source, PrintScalesFor(c.layout, area.width(), 96, 96), 96),
                             QStringLiteral("第３学年１２組"), QStringLiteral("長谷川　由紀子"),
                             QStringLiteral("本期間 学級委員長であることを認証する"));
        }
        QRect ink;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 200)
                    ink |= QRect(x, y, 1, 1);
        // The inner rule is 25 units in; the title ends 80 units down.
        EXPECT_TRUE(QRect(QPoint(27, 82), QPoint(area.width() - 28, area.height() - 28)).contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("NowFont.tsb"));
        ASSERT_TRUE(SaveLayoutFile(file, c.layout).ok());
        CertificateLayout read;
        ASSERT_TRUE(LoadLayoutFile(file, read).ok());
        EXPECT_TRUE(read == c.layout);
    }
}

// The default layout that comes with the program prints the longest posts
// and a name of seven characters whole, on plain paper and on the frame,
// and nothing of it lies over the frame's title.
TEST(DefaultLayoutTest, TheLongestPostsAndNamesPrintInFull)
{
    CertificateLayout layout;
    ASSERT_TRUE(LoadLayoutFile(ResourceFile("IniFont.tsb"), layout).ok());
    for (const char* frame : {"", "frame-landscape.svg"}) {
        SCOPED_TRACE(*frame ? frame : "no frame");
        ExpectEveryTextInFull(layout, *frame ? FrameFile(frame) : QString());
    }
}

// The forms of 書式の見本 do the same on their frames.
TEST(SampleLayoutTest, TheLongestPostsAndNamesPrintInFull)
{
    const struct {
        const char* what;
        CertificateLayout layout;
        const char* frame;
    } cases[] = {{"landscape", LandscapeSampleLayout(), "frame-landscape.svg"},
                 {"portrait", PortraitSampleLayout(), "frame-portrait.svg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectEveryTextInFull(c.layout, FrameFile(c.frame));
    }
}
