#include "layout/SampleLayouts.h"

namespace tsubasa {

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");

void Place(LayoutItem& item, int left, int top, int points, bool vertical = false, bool bold = false)
{
    item.Pos = QPoint(left, top);
    item.Font = LayoutFont();
    item.Font.Face = kMincho;
    item.Font.SetSizePt(points);
    item.Font.Bold = bold;
    item.Font.Vertical = vertical;
}

} // namespace

CertificateLayout LandscapeSampleLayout()
{
    CertificateLayout layout;
    layout.SetOrientation(PageOrientation::Landscape);
    layout.DateNumerals = Numerals::Kanji;
    // Below the frame's title, which takes the top fifth of the certificate.
    Place(layout.Term, 380, 110, 14);
    Place(layout.Labels[CertificateText::GradeClass], 50, 112, 18);
    Place(layout.Labels[CertificateText::Name], 156, 140, 30);
    Place(layout.Labels[CertificateText::Body], 50, 194, 16, false, true);
    // The date stays where the designer keeps its panel; only the labels'
    // places within it reach the layout files.
    for (DatePart part : kDateParts)
        layout.DateLabels[part].Font.SetSizePt(16);
    Place(layout.Labels[CertificateText::School], 64, 312, 14);
    Place(layout.Labels[CertificateText::Principal], 298, 304, 20, false, true);
    layout.SealPos = QPoint(392, 292);
    return layout;
}

CertificateLayout PortraitSampleLayout()
{
    CertificateLayout layout;
    layout.SetOrientation(PageOrientation::Portrait);
    layout.DateNumerals = Numerals::Kanji;
    // Columns from the right edge of the frame to its left, each from the
    // top of its column down; the frame's title takes the top fifth.
    Place(layout.Term, 300, 128, 14, true);
    Place(layout.Labels[CertificateText::GradeClass], 298, 196, 16, true);
    Place(layout.Labels[CertificateText::Name], 246, 160, 27, true);
    Place(layout.Labels[CertificateText::Body], 192, 129, 15, true);
    // A vertical date prints at the era label; the panel keeps its place, so
    // the column's place is the era label's within the panel.
    const QPoint date(146, 200);
    for (DatePart part : kDateParts)
        Place(layout.DateLabels[part], layout.DateLabels[part].Pos.x(), layout.DateLabels[part].Pos.y(), 14, true);
    layout.DateLabels[DatePart::Era].Pos = date - layout.DatePanelPos;
    Place(layout.Labels[CertificateText::School], 104, 150, 14, true);
    Place(layout.Labels[CertificateText::Principal], 56, 300, 20, true, true);
    layout.SealPos = QPoint(37, 384);
    return layout;
}

} // namespace tsubasa
