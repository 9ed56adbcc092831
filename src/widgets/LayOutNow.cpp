#include "widgets/LayOutNow.h"

#include <QLayout>
#include <QWidget>

namespace tsubasa {

void LayOutNow(QWidget* window)
{
    // A hidden widget's layout runs on its first resize event, which Qt
    // holds back until the widget shows: run each one here, outside in.
    if (QLayout* layout = window->layout())
        layout->activate();
    for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            LayOutNow(child);
    }
}

} // namespace tsubasa
