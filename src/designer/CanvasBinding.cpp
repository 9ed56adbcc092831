#include "designer/CanvasBinding.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSpinBox>

namespace tsubasa {

CanvasBinding::CanvasBinding(CertificateCanvas& canvas, CertificateModel& model, QObject* parent)
    : QObject(parent)
    , canvas_(canvas)
    , model_(model)
{
    setObjectName(QStringLiteral("canvasBinding"));
    connect(&model_, &CertificateModel::changed, this, &CanvasBinding::show);
    for (QSpinBox* spin : {canvas_.yearSpin(), canvas_.monthSpin(), canvas_.daySpin()}) {
        connect(spin, &QSpinBox::valueChanged, this, [this] {
            if (showing_)
                return;
            const QScopedValueRollback<bool> writing(writing_, true);
            model_.stepDate(canvas_.shownDate());
        });
        connect(spin, &QSpinBox::editingFinished, &model_, &CertificateModel::endEditRun);
    }
    QComboBox* term = canvas_.termBox();
    connect(term, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (showing_)
            return;
        const QScopedValueRollback<bool> writing(writing_, true);
        model_.setTerm(text);
    });
    connect(term->lineEdit(), &QLineEdit::editingFinished, &model_, &CertificateModel::endEditRun);
    connect(term, &QComboBox::activated, &model_, &CertificateModel::endEditRun);
    show(CertificateModel::everything());
}

void CanvasBinding::show(CertificateModel::Parts parts)
{
    using Part = CertificateModel::Part;
    const QScopedValueRollback<bool> showing(showing_, true);
    // A box typed in shows what it writes already; setting it again would
    // move the cursor under the teacher's fingers.
    if (parts & (Part::Texts | Part::Date | Part::Term) && !writing_) {
        canvas_.settingsToControls();
        // The date shown anew is checked against its era, as one typed is.
        if (parts & (Part::Texts | Part::Date))
            canvas_.showDate(model_.date());
    }
    if (parts & (Part::Texts | Part::Posts))
        canvas_.showBodyText();
    if (parts & Part::Background)
        canvas_.loadBackground();
    if (parts & (Part::Layout | Part::Texts | Part::Date | Part::Term | Part::Posts))
        canvas_.applyLayout();
}

} // namespace tsubasa
