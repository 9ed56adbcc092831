// The zoom arithmetic of the designer: designer pixels to screen pixels and
// back, the largest zoom a screen holds, the steps and the setting.
#include "layout/ViewZoom.h"

#include <gtest/gtest.h>

using namespace tsubasa;

// A shown length is designer times percent over 100, rounded with halves toward positive infinity
// and not away from zero. So 3 at 150 % is 4.5 and becomes 5, while -3 is -4.5 and becomes -4.
// Rounding by sign would treat pixels left of the origin differently from those right of it.
TEST(ViewZoom, LengthsAreShownToTheNearestPixel)
{
    const struct {
        int designer, percent, shown;
    } cases[] = {
        {0, 150, 0},     {1, 150, 2},    {3, 150, 5},   {101, 150, 152}, {159, 150, 239}, {512, 150, 768},
        {393, 150, 590}, {29, 150, 44},  {-1, 150, -1}, {-3, 150, -4},   {7, 100, 7},     {-7, 100, -7},
        {7, 200, 14},    {-7, 200, -14}, {1, 173, 2},   {393, 146, 574},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToShown(c.designer, c.percent), c.shown) << c.designer << " at " << c.percent;
}

TEST(ViewZoom, ShownPointsGoBackToTheNearestWholeDesignerPixel)
{
    // The way back divides by the same factor and rounds by the same rule: 101 at 200 % is 50.5
    // and becomes 51, -101 is -50.5 and becomes -50. At 150 %, 4 is 2.67 and 5 is 3.33, so both
    // belong to designer pixel 3.
    const struct {
        QPoint shown;
        int percent;
        QPoint designer;
    } cases[] = {
        {{100, 60}, 200, {50, 30}},     {{101, 61}, 200, {51, 31}}, // halves go up
        {{-101, -61}, 200, {-50, -30}}, {{-103, 0}, 200, {-51, 0}},    {{2, 3}, 150, {1, 2}}, {{4, 5}, 150, {3, 3}},
        {{-4, -5}, 150, {-3, -3}},      {{315, 196}, 150, {210, 131}}, {{7, 7}, 100, {7, 7}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToDesigner(c.shown, c.percent), c.designer)
            << c.shown.x() << "," << c.shown.y() << " at " << c.percent;
}

// Every designer pixel shown and taken back is itself, at every zoom a
// teacher can have; and the shown points of neighbours never coincide.
TEST(ViewZoom, AShownPointGoesBackToItself)
{
    // The round trip holds because from 100 % up a designer pixel is at least one shown pixel
    // wide, so rounding moves a point by less than half a designer pixel. Below 100 % it would
    // fail: at 50 %, 1 and 2 would both be shown at 1.
    for (int percent = 100; percent <= 400; ++percent) {
        for (int d = -600; d <= 600; ++d) {
            // The two coordinates have opposite signs, so each pass covers a positive and a
            // negative value. ASSERT ends the test at the first miss instead of reporting many
            // thousands.
            ASSERT_EQ(ToDesigner(ToShown(QPoint(d, -d), percent), percent), QPoint(d, -d)) << d << " at " << percent;
            ASSERT_LT(ToShown(d, percent), ToShown(d + 1, percent));
        }
    }
}

// Rectangles that meet are shown meeting: the tool bar strip ends where
// the certificate begins.
TEST(ViewZoom, RectanglesAreScaledByTheirEdges)
{
    // Both edges are scaled and the size is what lies between them. The top 29 becomes 44, the
    // bottom edge 393 becomes 590, and the height is 546.
    EXPECT_EQ(ToShown(QRect(0, 29, 512, 364), 150), QRect(0, 44, 768, 546));
    // A size is not scaled by itself: the length 1 alone would be 2, but the edges 1 and 2 go to 2
    // and 3, leaving a width of 1.
    EXPECT_EQ(ToShown(QRect(1, 1, 1, 1), 150), QRect(2, 2, 1, 1));
    EXPECT_EQ(ToShown(QRect(1, 1, 2, 2), 150), QRect(2, 2, 3, 3));
    EXPECT_EQ(ToShown(QRect(3, 3, 1, 1), 150), QRect(5, 5, 1, 1));
    EXPECT_EQ(ToShown(QRect(58, 9, 50, 24), 200), QRect(116, 18, 100, 48));
    EXPECT_EQ(ToShown(QRect(5, 6, 7, 8), 100), QRect(5, 6, 7, 8));
    for (int y = 0; y < 40; ++y) {
        const QRect upper = ToShown(QRect(0, 0, 10, y), 150);
        const QRect lower = ToShown(QRect(0, y, 10, 40 - y), 150);
        // QRect::bottom() is top + height - 1, so the 1 is added to get the edge the two
        // rectangles share. This also holds for the empty upper rectangle at y = 0.
        EXPECT_EQ(upper.bottom() + 1, lower.top()) << y;
        // The two heights make 60 wherever the cut falls, for example 5 + 55 at y = 3. Scaling
        // each height alone could gain a pixel.
        EXPECT_EQ(upper.height() + lower.height(), ToShown(40, 150));
    }
}

TEST(ViewZoom, FitIsTheLargestWholePercentThatFitsAndNeverBelow100)
{
    const QSize landscape(512, 393), portrait(364, 541);
    // The frame is taken off the screen first, then the tighter of width and height decides. The
    // limit applies to the rounded size, so a plain rounded-down division is not enough: 541 at
    // 181 % is 979.21, shown as 979, which just fits.
    const struct {
        QSize client, nonClient, available;
        int percent;
    } cases[] = {
        {landscape, {0, 20}, {800, 600}, 147},   // (600 - 20) / 393
        {landscape, {2, 45}, {1280, 1024}, 249}, // (1024 - 45) / 393
        {portrait, {2, 45}, {1280, 1024}, 181},  // 979 / 541 is 180.96; 181 % is 979 pixels
        {landscape, {0, 0}, {1024, 786}, 200},   // exactly 200 %
        {landscape, {0, 0}, {1023, 786}, 199},   // a pixel short
        {landscape, {0, 20}, {640, 400}, 100},   // too small a screen: 100 %
        {landscape, {0, 20}, {0, 0}, 100},       // no screen
        {QSize(), {0, 20}, {800, 600}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.client.width() << "x" << c.client.height() << " on " << c.available.width()
                                        << "x" << c.available.height());
        const int percent = FitPercent(c.client, c.nonClient, c.available);
        EXPECT_EQ(percent, c.percent);
        // Only an answer above 100 promises to fit, because 100 is also given when the screen is
        // too small.
        if (percent > 100 && !c.client.isEmpty()) {
            const QSize at = ToShown(c.client, percent) + c.nonClient;
            EXPECT_TRUE(at.width() <= c.available.width() && at.height() <= c.available.height());
            // One percent more must overflow in at least one direction. In the first case 148 %
            // gives 582 + 20 = 602, over the 600 there are.
            const QSize above = ToShown(c.client, percent + 1) + c.nonClient;
            EXPECT_TRUE(above.width() > c.available.width() || above.height() > c.available.height());
        }
    }
}

// The window's view of the certificate: all of it when the screen holds it,
// otherwise what the screen holds with a scroll bar where one is needed; a
// scroll bar's own room can make the other one needed.
TEST(ViewZoom, TheViewScrollsWhereTheScreenDoesNotHoldTheCertificate)
{
    constexpr int bar = 15;
    // A bar needed in one direction takes 15 pixels from the other. At 1024 x 786 in 1000 x 790
    // the bar below makes the height 801, so both bars are needed and the view is the whole room.
    // With 900 pixels of height the 801 fits and the view grows to it.
    const struct {
        const char* what;
        QSize shown;
        QSize room;
        QSize view;
    } cases[] = {
        {"fits", QSize(512, 393), QSize(1280, 900), QSize(512, 393)},
        {"fits exactly", QSize(512, 393), QSize(512, 393), QSize(512, 393)},
        {"200 % on a 900-pixel screen", QSize(1024, 786), QSize(1600, 740), QSize(1024 + bar, 740)},
        {"too wide only", QSize(1024, 786), QSize(1000, 900), QSize(1000, 786 + bar)},
        {"too wide, and the bar makes it too high", QSize(1024, 786), QSize(1000, 790), QSize(1000, 790)},
        {"too high, and the bar makes it too wide", QSize(728, 1082), QSize(735, 800), QSize(735, 800)},
        {"both", QSize(1024, 786), QSize(800, 600), QSize(800, 600)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrolledViewSize(c.shown, c.room, bar), c.view) << c.what;
}

TEST(ViewZoom, StepsGoUpAndDownAndStopAtTheirEnds)
{
    // The steps are 100, 150 and 200. A zoom between them, as a fit can give, goes to the next
    // step in the direction asked: 173 goes to 200 or 150. From 260 both directions lead to 200.
    const struct {
        int percent, direction, next;
    } cases[] = {
        {100, 1, 150},  {150, 1, 200},  {200, 1, 200},  {173, 1, 200},  {260, 1, 200},
        {200, -1, 150}, {150, -1, 100}, {100, -1, 100}, {173, -1, 150}, {260, -1, 200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextZoomStep(c.percent, c.direction), c.next) << c.percent << " " << c.direction;
}

TEST(ViewZoom, TheSettingIsAStepOrFitAndAnythingElseIs100)
{
    // Spaces around the text and the case of "fit" do not matter, but a number must be exactly one
    // of the steps in ASCII digits. A fit carries 100 as its percent.
    const struct {
        const char* text;
        ZoomChoice choice;
    } cases[] = {
        {"100", {false, 100}},    {"150", {false, 150}},
        {"200", {false, 200}},    {" 200 ", {false, 200}},
        {"Fit", {true, 100}},     {"fit", {true, 100}},
        {"FIT", {true, 100}},     {"", {false, 100}},
        {"175", {false, 100}},    {"0", {false, 100}},
        {"-150", {false, 100}},   {"200%", {false, 100}},
        {"abc", {false, 100}},    {"99999999999999", {false, 100}},
        {"１５０", {false, 100}},
    };
    for (const auto& c : cases) {
        const ZoomChoice parsed = ParseZoomSetting(QString::fromUtf8(c.text));
        EXPECT_EQ(parsed.fit, c.choice.fit) << c.text;
        EXPECT_EQ(parsed.percent, c.choice.percent) << c.text;
    }
    for (const ZoomChoice& choice :
         {ZoomChoice{false, 100}, ZoomChoice{false, 150}, ZoomChoice{false, 200}, ZoomChoice{true, 100}})
        EXPECT_EQ(ParseZoomSetting(ZoomSettingText(choice)), choice);
    // The exact spelling is checked as well, since the round trip above would also pass with "fit"
    // or "FIT".
    EXPECT_EQ(ZoomSettingText({true, 100}), QStringLiteral("Fit"));
    EXPECT_EQ(ZoomSettingText({false, 150}), QStringLiteral("150"));
}
