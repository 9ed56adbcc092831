#pragma once
// The designer's zoom: the certificate is shown larger on the screen while
// every place, size and font of the layout stays in designer pixels. A zoom
// is a whole percentage; the designer's own size is 100.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

namespace tsubasa {

constexpr int kUnzoomed = 100;
// The zooms the view menu offers, smallest first.
inline constexpr std::array<int, 3> kZoomSteps{100, 150, 200};

// The zoom the settings keep: a step, or the largest zoom the screen holds.
struct ZoomChoice {
    bool fit = false;
    int percent = kUnzoomed; // when not fit
    bool operator==(const ZoomChoice& o) const { return fit == o.fit && (fit || percent == o.percent); }
};

// "100", "150", "200" or "Fit" (any case, blanks around allowed); anything
// else is 100.
ZoomChoice ParseZoomSetting(const QString& text);
QString ZoomSettingText(const ZoomChoice& choice);

// A length, point, size or rectangle of the designer as shown at percent,
// to the nearest screen pixel. A rectangle's edges are scaled, so that
// rectangles that meet still meet.
int ToShown(int designer, int percent);
QPoint ToShown(QPoint designer, int percent);
QSize ToShown(QSize designer, int percent);
QRect ToShown(const QRect& designer, int percent);
// A point on the screen back to the nearest whole designer pixel.
QPoint ToDesigner(QPoint shown, int percent);

// The largest whole percentage at which a window of client (in designer
// pixels) plus its frame, menu bar and borders (nonClient, in screen
// pixels) fits into available; never less than 100.
int FitPercent(QSize client, QSize nonClient, QSize available);

// The size of the window's view of a certificate shown at shown, on a screen
// that leaves room for it: the whole certificate when it fits, otherwise as
// much of it as fits, with a scroll bar (scrollBar wide) on each side that
// needs one.
QSize ScrolledViewSize(QSize shown, QSize room, int scrollBar);

// The next step of kZoomSteps above (direction > 0) or below percent; the
// last one when there is none further.
int NextZoomStep(int percent, int direction);

} // namespace tsubasa
