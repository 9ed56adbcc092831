// Build tool: draws the program's SVG icon as the PNG files of the icon
// theme, OUT/NxN/apps/NAME.png for each size N.
//   tsubasa_render_icon ICON.svg OUT NAME SIZE...
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: tsubasa_render_icon ICON.svg OUT NAME SIZE...\n");
        return 2;
    }
    for (int i = 4; i < args.size(); ++i) {
        const int size = args.at(i).toInt();
        QImageReader reader(args.at(1));
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        const QString folder = QDir(args.at(2)).filePath(QStringLiteral("%1x%1/apps").arg(size));
        const QString path = QDir(folder).filePath(args.at(3) + QStringLiteral(".png"));
        if (image.isNull() || !QDir().mkpath(folder) || !image.save(path)) {
            std::fprintf(stderr, "tsubasa_render_icon: %s at %d px: %s (is Qt's SVG support installed?)\n",
                         qPrintable(args.at(1)), size, qPrintable(reader.errorString()));
            return 1;
        }
    }
    return 0;
}
