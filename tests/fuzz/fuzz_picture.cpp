// A picture as the program uses it: loaded as a ".gif" file (by the content
// table), as any other file (by Qt's readers) and as a drawing shown on the
// designer, then printed as the seal and the background of a page.
#include "FuzzSupport.h"

#include "graphics/Pictures.h"
#include "graphics/VectorPicture.h"
#include "render/CertificateRenderer.h"

#include <QImage>
#include <QPainter>

using namespace tsubasa;

namespace {

void PrintWith(const QImage& picture)
{
    CertificateSource source;
    source.SchoolLine.clear();
    source.PrincipalLine.clear();
    source.TermText.clear();
    source.Layout.DateLabels[DatePart::Era].Font.StrikeOut = true;
    source.Seal = picture;
    source.Background = picture;
    const PrintScales scales = ComputePrintScales(128, 96, 96);
    const PageDrawing drawing = PreparePageDrawing(source, scales, 96);
    QImage page(128, 96, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    DrawPreparedPage(painter, drawing, QString(), QString(), QString());
}

void Check(const PictureResult& result)
{
    fuzz::Expect(result.failed == result.image.isNull(), "a picture either loads or fails");
    fuzz::Expect(!result.failed || !result.message.isEmpty(), "a failed picture is named");
    if (!result.image.isNull())
        PrintWith(result.image);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    (void)DetectPictureKind(bytes);
    Check(LoadPictureData(bytes, QStringLiteral("背景.gif")));
    Check(LoadPictureData(bytes, QStringLiteral("stamp.bmp")));
    // A background drawing, as the designer shows it.
    Check(LoadBackgroundData(bytes, QStringLiteral("背景.svg"), QSize(128, 96)));
    return 0;
}
