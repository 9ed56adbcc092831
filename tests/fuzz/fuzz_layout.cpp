// A layout file as the program uses it: read at start-up (with the default
// file behind it), a page worked out and drawn from it for a 600 dpi
// printer, and saved back at close. A file that read whole must read back
// from what was saved as the same layout.
#include "FuzzSupport.h"

#include "layout/LayoutFile.h"
#include "render/CertificateRenderer.h"

#include <QDir>
#include <QImage>
#include <QPainter>

using namespace tsubasa;

namespace {

CertificateSource SourceFor(const CertificateLayout& layout)
{
    CertificateSource source;
    source.Layout = layout;
    source.SchoolLine = QStringLiteral("若葉市立若葉中学校長");
    source.PrincipalLine = QStringLiteral("学校長名");
    source.TermText = QStringLiteral("１学期");
    source.Era = QStringLiteral("平成");
    source.Seal = QImage(4, 6, QImage::Format_RGB32);
    source.Seal.fill(Qt::red);
    return source;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = fuzz::Folder().path();
    const QString path = QDir(folder).filePath(kNowLayoutFile);
    fuzz::WriteInput(path, data, size);

    CertificateLayout layout;
    LoadStartupLayout(path, QDir(folder).filePath(kDefaultLayoutFile), layout);

    // The page the PDF export writes for the layout: its paper, turned as
    // the certificate, and where the certificate sits on it.
    const PageArea area = PdfPageArea(layout);
    const CertificateFrame frame = FrameOnPage(layout.Fit, area);
    const PrintScales scales = PrintScalesFor(layout, frame.Width, area.DpiX, area.DpiY);
    const PageDrawing drawing = PreparePageDrawing(SourceFor(layout), scales, area.DpiY, frame.Origin);
    QImage page(96, 64, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.scale(96.0 / area.Size.width(), 96.0 / area.Size.width());
        DrawPreparedPage(painter, drawing, QStringLiteral("第１学年１組"), QStringLiteral("山田　太郎"),
                         QStringLiteral("本期間 学級委員 であることを認証する"));
    }

    CertificateLayout whole;
    if (!LoadLayoutFile(path, whole))
        return 0;
    const QString saved = QDir(folder).filePath(QStringLiteral("saved.tsb"));
    fuzz::Expect(SaveLayoutFile(saved, whole).ok(), "layout saved");
    CertificateLayout reread;
    fuzz::Expect(LoadLayoutFile(saved, reread).ok(), "a saved layout reads back");
    fuzz::Expect(reread == whole, "a saved layout reads back as it was");
    return 0;
}
