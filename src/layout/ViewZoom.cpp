/*
 * Converts between designer pixels and screen pixels at a whole-percent zoom, picks the zoom and
 * view size that suit a screen, and reads and writes the zoom setting. The conversions end in one
 * rounding helper, and FitPercent tests its candidates through them, so it judges the size the
 * screen will really get. No state is kept.
 */
#include "layout/ViewZoom.h"

#include <algorithm>

namespace tsubasa {

namespace {

// numerator / denominator rounded to the nearest whole number, halves
// upwards, for either sign (denominator > 0).
int RoundedDivision(qint64 numerator, qint64 denominator)
{
    // Floor of (2n + d) / 2d. C++ division cuts towards zero, hence the step down for a negative
    // remainder: -151 / 100 becomes -202 / 200 = -1, then -2, while -150 gives exactly -1.
    const qint64 twice = 2 * numerator + denominator;
    const qint64 d = 2 * denominator;
    qint64 q = twice / d;
    if (twice % d != 0 && twice < 0)
        --q; // towards minus infinity
    return int(q);
}

} // namespace

ZoomChoice ParseZoomSetting(const QString& text)
{
    const QString value = text.trimmed();
    if (value.compare(QLatin1String("Fit"), Qt::CaseInsensitive) == 0)
        return {true, kUnzoomed};
    bool ok = false;
    const int percent = value.toInt(&ok);
    if (ok && std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) != kZoomSteps.end())
        return {false, percent};
    // Numbers that are no step, such as 120, end here too.
    return {};
}

QString ZoomSettingText(const ZoomChoice& choice)
{
    return choice.fit ? QStringLiteral("Fit") : QString::number(choice.percent);
}

int ToShown(int designer, int percent)
{
    return RoundedDivision(qint64(designer) * percent, kUnzoomed);
}

QPoint ToShown(QPoint designer, int percent)
{
    return {ToShown(designer.x(), percent), ToShown(designer.y(), percent)};
}

QSize ToShown(QSize designer, int percent)
{
    return {ToShown(designer.width(), percent), ToShown(designer.height(), percent)};
}

QRect ToShown(const QRect& designer, int percent)
{
    // Scaling the width alone would make neighbours overlap: at 150, x 1 with width 1 runs from 2
    // to 3, and a rectangle at x 2 starts at 3.
    const QPoint topLeft = ToShown(designer.topLeft(), percent);
    const QPoint end = ToShown(designer.topLeft() + QPoint(designer.width(), designer.height()), percent);
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

QPoint ToDesigner(QPoint shown, int percent)
{
    return {RoundedDivision(qint64(shown.x()) * kUnzoomed, percent),
            RoundedDivision(qint64(shown.y()) * kUnzoomed, percent)};
}

int FitPercent(QSize client, QSize nonClient, QSize available)
{
    if (client.isEmpty())
        return kUnzoomed;
    const qint64 room[] = {qint64(available.width()) - nonClient.width(),
                           qint64(available.height()) - nonClient.height()};
    const qint64 across = room[0] * kUnzoomed / client.width();
    const qint64 down = room[1] * kUnzoomed / client.height();
    constexpr int kLargest = 100 * kUnzoomed;
    int percent = int(std::clamp<qint64>(std::min(across, down), kUnzoomed, kLargest));
    // The shown size is rounded to whole pixels: a percent more may still fit.
    const auto fits = [&](int p) {
        const QSize shown = ToShown(client, p);
        return shown.width() <= room[0] && shown.height() <= room[1];
    };
    // Width 30 in a room of 41 starts at 136, yet 138 still shows as 41 pixels.
    while (percent < kLargest && fits(percent + 1))
        ++percent;
    return percent;
}

QSize ScrolledViewSize(QSize shown, QSize room, int scrollBar)
{
    bool across = false; // a scroll bar along the bottom
    bool down = false;   // one along the right
    // Each scroll bar takes room from the other direction: look twice.
    for (int pass = 0; pass < 2; ++pass) {
        // With 1000x700 in a room of 1010x690 and a bar of 17, the first pass finds only down; the
        // second sees 1017 > 1010 and sets across.
        across = shown.width() + (down ? scrollBar : 0) > room.width();
        down = shown.height() + (across ? scrollBar : 0) > room.height();
    }
    const QSize view(shown.width() + (down ? scrollBar : 0), shown.height() + (across ? scrollBar : 0));
    return view.boundedTo(room).expandedTo(QSize(1, 1));
}

// Percent need not be a step: from 130 it goes up to 150 or down to 100.
int NextZoomStep(int percent, int direction)
{
    if (direction > 0) {
        for (int step : kZoomSteps)
            if (step > percent)
                return step;
        return kZoomSteps.back();
    }
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
        if (*it < percent)
            return *it;
    return kZoomSteps.front();
}

} // namespace tsubasa
