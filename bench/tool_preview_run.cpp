// How long the print preview of a run keeps the teacher waiting: from the
// preview's request (the pages' overflow check included, as the window
// does it) until the preview dialog has painted its first page, for the
// first N certificates of the full school (default 309), with the
// photograph background and the seal. Prints the milliseconds.
//   tool_preview_run [N]
// Runs offscreen; the printer is the system's default, or Qt's PDF printer
// where there is none.
#include "BenchSchool.h"
#include "data/IniData.h"
#include "layout/Fonts.h"
#include "print/PrintRun.h"
#include "render/CertificateRenderer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGraphicsView>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <cstdio>

using namespace tsubasa;

namespace {

// Notes the first paint of the preview's page view and closes the dialog.
class FirstPaint : public QObject
{
public:
    FirstPaint(QDialog& dialog, QElapsedTimer& timer)
        : dialog_(dialog)
        , timer_(timer)
    {
    }
    qint64 ms = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (ms < 0 && event->type() == QEvent::Paint && watched->parent()
            && qobject_cast<QGraphicsView*>(watched->parent())) {
            ms = timer_.elapsed();
            QTimer::singleShot(0, &dialog_, &QDialog::accept);
        }
        return false;
    }

private:
    QDialog& dialog_;
    QElapsedTimer& timer_;
};

} // namespace

int main(int argc, char** argv)
{
    OffscreenUnlessTold();
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 309;

    IniData data;
    AppointeeTable table;
    FillSchoolWithPictures(data, table);
    CertificateLayout layout;
    const PrintQueue queue = SchoolQueue(data, table, pages);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(PageSizeFor(layout.Paper));
    printer.setPageOrientation(PaperOrientation(layout));

    QElapsedTimer timer;
    timer.start();
    CertificateSource source;
    if (!PrepareSchoolSource(data, layout, &source))
        return 1;
    const QString warning = OverflowWarning(FindOverflowingPages(source, queue, PageAreaOf(printer)));
    const qint64 checked = timer.elapsed();
    QPrintPreviewDialog dialog(&printer);
    dialog.resize(900, 700);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* drawn) { PrintCertificatesOn(*drawn, source, queue); });
    FirstPaint first(dialog, timer);
    app.installEventFilter(&first);
    dialog.exec();
    app.removeEventFilter(&first);
    if (first.ms < 0) {
        std::fprintf(stderr, "the preview painted nothing\n");
        return 1;
    }
    std::printf("preview: first page of %d shown after %lld ms, the pages checked after %lld ms%s\n", queue.ToPage,
                first.ms, checked, warning.isEmpty() ? "" : " (with a warning)");
    return 0;
}
