#pragma once
// Keeps a canvas showing the certificate model: every change of the model
// is drawn on the canvas at once. The canvas holds nothing of its own; the
// layout editor writes every edit into the model.
#include "designer/CertificateCanvas.h"
#include "document/CertificateModel.h"

#include <QObject>

namespace tsubasa {

class CanvasBinding : public QObject
{
    Q_OBJECT
public:
    CanvasBinding(CertificateCanvas& canvas, CertificateModel& model, QObject* parent = nullptr);

    // The model's changed parts on the canvas.
    void show(CertificateModel::Parts parts);

private:
    CertificateCanvas& canvas_;
};

} // namespace tsubasa
