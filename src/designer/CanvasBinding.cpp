/*
 * Forwards a model's change signal to the canvas, choosing by the changed parts between reloading
 * the background picture and applying the layout.
 */
#include "designer/CanvasBinding.h"

namespace tsubasa {

CanvasBinding::CanvasBinding(CertificateCanvas& canvas, CertificateModel& model, QObject* parent)
    : QObject(parent)
    , canvas_(canvas)
{
    setObjectName(QStringLiteral("canvasBinding"));
    connect(&model, &CertificateModel::changed, this, &CanvasBinding::show);
    // The signal tells only of later changes, so the present state is shown here.
    show(CertificateModel::everything());
}

void CanvasBinding::show(CertificateModel::Parts parts)
{
    using Part = CertificateModel::Part;
    if (parts & Part::Background)
        canvas_.loadBackground();
    if (parts & (Part::Layout | Part::Texts | Part::Date | Part::Term | Part::Posts))
        canvas_.applyLayout();
}

} // namespace tsubasa
