// The certificate frames drawn as vectors, and the sample forms made for them.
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
