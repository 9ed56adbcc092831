#pragma once
// Keeps a canvas and the certificate model together: every change of the
// model shows on the canvas at once, and the date and term typed in the
// canvas's boxes go into the model as they are typed (each finished edit
// one undo step).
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
    CertificateModel& model_;
    bool showing_ = false; // the canvas's boxes are being set from the model
    bool writing_ = false; // a box of the canvas is writing into the model
};

} // namespace tsubasa
