// The font dialog's sample shows the whole of what it writes, in a line or
// in a column, at the size chosen, within the screen.
#include "widgets/ItemFontDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace tsubasa;

namespace {

// The part of the sample the teacher can see, or scroll to.
QSize reachable(const VerticalLabel& sample)
{
    QSize size = sample.size();
    if (auto* area = qobject_cast<QScrollArea*>(sample.parentWidget() ? sample.parentWidget()->parentWidget()
                                                                      : nullptr)) {
        // The sample in a scroll area: what its viewport shows and its
        // scroll bars reach.
        size = area->viewport()->size()
               + QSize(area->horizontalScrollBar()->maximum(), area->verticalScrollBar()->maximum());
    }
    return size;
}

TEST(ItemFontDialogSample, ShowsTheWholeSampleInALineOrAColumn)
{
    const struct {
        const char* what;
        bool verticalAtStart;
        bool verticalThen;
        int points; // 0: as it starts (20 pt)
    } cases[] = {
        {"a column from the start", true, true, 0},
        {"a line turned into a column", false, true, 0},
        {"a column made larger", true, true, 36},
        {"a column far taller than the screen", true, true, 120},
        {"a line far wider than the screen", false, false, 120},
        {"a column turned back into a line", true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutFont start;
        start.Face = QStringLiteral("ＭＳ 明朝");
        start.Vertical = c.verticalAtStart;
        ItemFontDialog dialog(start, {});
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.verticalBox->setChecked(c.verticalThen);
        if (c.points)
            dialog.sizeSpin->setValue(c.points);
        QApplication::processEvents();
        const QSize whole = dialog.sample->sizeHint();
        const QSize seen = reachable(*dialog.sample);
        EXPECT_GE(seen.width(), whole.width()) << "sample " << whole.width() << "x" << whole.height();
        EXPECT_GE(seen.height(), whole.height()) << "sample " << whole.width() << "x" << whole.height();
        // The dialog stays on the screen.
        const QRect screen = dialog.screen()->availableGeometry();
        EXPECT_LE(dialog.frameGeometry().height(), screen.height());
        EXPECT_LE(dialog.frameGeometry().width(), screen.width());
    }
}

} // namespace
