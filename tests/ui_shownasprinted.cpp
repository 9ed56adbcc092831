// What the designer shows is what prints: the canvas grabbed from the
// screen and the page drawn at the same scale carry each item's ink in the
// same place, within one designer pixel, at 100 % and at 200 %, for the
// landscape form and the vertical portrait sample, with the numerals in each
// form, a seal picture and a coloured background.
#include "data/AppPaths.h"
#include "data/IniData.h"
#include "designer/CertificateCanvas.h"
#include "layout/SampleLayouts.h"
#include "render/CertificateRenderer.h"
#include "render/ItemGeometry.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace tsubasa;

namespace {

const QColor kPaper(170, 210, 240);

// Ink of the texts: dark. Ink of the seal: red. The paper and the seal's
// white middle are neither.
bool IsTextInk(QColor c)
{
    return std::max({c.red(), c.green(), c.blue()}) < 110;
}
bool IsSealInk(QColor c)
{
    return c.red() > 150 && c.green() < 90 && c.blue() < 90;
}

// The smallest rectangle holding every pixel of image within area that is
// ink; empty when there is none.
QRect InkBox(const QImage& image, const QRect& area, const std::function<bool(QColor)>& isInk)
{
    QRect box;
    const QRect within = area & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (isInk(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

struct Form {
    const char* what;
    std::function<CertificateLayout()> layout;
    Numerals numerals;
};

class ShownAsPrinted : public ::testing::TestWithParam<std::tuple<int, int>>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("TSUBASA_HOME", home.path().toUtf8());
        // A seal with a white middle, which must not hide what lies under it.
        QImage seal(100, 100, QImage::Format_RGB32);
        seal.fill(Qt::white);
        {
            QPainter p(&seal);
            p.setPen(QPen(QColor(220, 20, 20), 12));
            p.drawRect(QRect(6, 6, 88, 88));
        }
        ASSERT_TRUE(seal.save(QDir(home.path()).filePath(kSealFileName), "BMP"));
        QImage paper(128, 96, QImage::Format_RGB32);
        paper.fill(kPaper);
        background = QDir(home.path()).filePath(QStringLiteral("paper.png"));
        ASSERT_TRUE(paper.save(background, "PNG"));
    }
    void TearDown() override { qunsetenv("TSUBASA_HOME"); }

    QTemporaryDir home;
    QString background;
};

const Form kForms[] = {
    {"landscape, Arabic numerals", [] { return CertificateLayout(); }, Numerals::Arabic},
    {"landscape, full-width numerals", [] { return CertificateLayout(); }, Numerals::FullWidth},
    {"landscape sample, kanji numerals", [] { return LandscapeSampleLayout(); }, Numerals::Kanji},
    {"vertical portrait sample, kanji numerals", [] { return PortraitSampleLayout(); }, Numerals::Kanji},
    {"vertical portrait sample, Arabic numerals", [] { return PortraitSampleLayout(); }, Numerals::Arabic},
};

TEST_P(ShownAsPrinted, EveryItemsInkLiesWhereThePagePutsIt)
{
    const int zoom = std::get<0>(GetParam());
    const Form& form = kForms[std::get<1>(GetParam())];
    SCOPED_TRACE(form.what);

    IniData ini;
    ini.Era = QStringLiteral("令和");
    ini.Year = 8;
    ini.Month = 12;
    ini.Day = 18;
    ini.Term = QStringLiteral("２学期");
    ini.BackgroundFile = background;
    CertificateLayout layout = form.layout();
    layout.DateNumerals = form.numerals;

    CertificateCanvas canvas(ini, layout);
    canvas.setZoom(zoom);
    canvas.redraw();
    canvas.loadSeal();
    canvas.loadBackground();
    canvas.applyLayout();
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    ASSERT_FALSE(canvas.showsSampleSeal());
    // The certificate below the tool bar strip, as the screen shows it.
    const int strip = ToShown(kToolBarHeight, zoom);
    const QImage shown = canvas.grab()
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32)
                             .copy(QRect(0, strip, canvas.width(), canvas.height() - strip));

    // The page as the printer draws it, on a page as wide as the canvas at
    // the screen's resolution.
    CertificateSource source;
    QString error;
    ASSERT_TRUE(PrepareCertificateSource(ini, layout, AppPaths::ReadOnlyFile(kSealFileName), &source, &error))
        << error.toStdString();
    const PrintScales scales = PrintScalesFor(layout, canvas.width(), kScreenPpi, kScreenPpi);
    const PageDrawing page = PreparePageDrawing(source, scales, kScreenPpi);
    QImage printed(shown.size(), QImage::Format_RGB32);
    printed.fill(Qt::white);
    const QString body = canvas.shownText(CertificateText::Body);
    {
        QPainter painter(&printed);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        DrawPreparedPage(painter, page, kSampleGradeClass, kSampleName, body);
    }
    const PageItemRects items = ItemRects(page, kSampleGradeClass, kSampleName, body,
                                          DateSpans(ini.Era, ini.Year, ini.Month, ini.Day, layout.DateNumerals));

    // Each item's ink, looked for around where the page drew it.
    const int margin = 4 * zoom / 100;
    const int onePixel = zoom / 100;
    const struct {
        const char* item;
        QRect box;
        std::function<bool(QColor)> isInk;
    } compared[] = {
        {"grade and class", items.Labels[CertificateText::GradeClass], IsTextInk},
        {"name", items.Labels[CertificateText::Name], IsTextInk},
        {"body", items.Labels[CertificateText::Body], IsTextInk},
        {"school", items.Labels[CertificateText::School], IsTextInk},
        {"principal", items.Labels[CertificateText::Principal], IsTextInk},
        {"term", items.Term, IsTextInk},
        {"date", items.Date, IsTextInk},
        {"seal", items.Seal, IsSealInk},
    };
    for (const auto& c : compared) {
        SCOPED_TRACE(c.item);
        ASSERT_FALSE(c.box.isEmpty());
        const QRect area = c.box.adjusted(-margin, -margin, margin, margin);
        const QRect onPage = InkBox(printed, area, c.isInk);
        const QRect onScreen = InkBox(shown, area, c.isInk);
        ASSERT_FALSE(onPage.isEmpty());
        ASSERT_FALSE(onScreen.isEmpty()) << "nothing of it on the screen";
        EXPECT_LE(std::abs(onScreen.left() - onPage.left()), onePixel);
        EXPECT_LE(std::abs(onScreen.top() - onPage.top()), onePixel);
        EXPECT_LE(std::abs(onScreen.right() - onPage.right()), onePixel);
        EXPECT_LE(std::abs(onScreen.bottom() - onPage.bottom()), onePixel);
    }
    // The background shows around the date and the seal as on paper: no
    // white box on the screen where the page has the background.
    const QRect date = items.Date;
    int whiteOnScreenOnly = 0;
    for (int y = date.top(); y <= date.bottom(); ++y)
        for (int x = date.left(); x <= date.right(); ++x)
            whiteOnScreenOnly += shown.pixelColor(x, y) == QColor(Qt::white)
                                 && printed.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_EQ(whiteOnScreenOnly, 0);
}

INSTANTIATE_TEST_SUITE_P(AtTwoZooms, ShownAsPrinted,
                         ::testing::Combine(::testing::Values(100, 200), ::testing::Range(0, int(std::size(kForms)))));

} // namespace
