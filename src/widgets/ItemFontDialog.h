#pragma once
// The font dialog of the designer: face, size, style, underline, strike-out
// and colour of one certificate item. Only scalable faces that exist can be
// chosen; the Windows faces the layout files name come first.
#include "layout/CertificateLayout.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tsubasa {

class ItemFontDialog : public QDialog
{
    Q_OBJECT
public:
    // chooseColor asks for a colour starting from the given one and returns
    // an invalid colour when the user cancels.
    using ColorChooser = std::function<QColor(const QColor& start)>;

    ItemFontDialog(const LayoutFont& start, ColorChooser chooseColor, QWidget* parent = nullptr);

    // The font as chosen. What the user left alone keeps its value exactly
    // (a system colour stays a system colour, an odd pixel height stays).
    LayoutFont selectedFont() const;

    QLineEdit* faceEdit = nullptr;
    QListWidget* faceList = nullptr;
    QSpinBox* sizeSpin = nullptr;
    QCheckBox* boldBox = nullptr;
    QCheckBox* italicBox = nullptr;
    QCheckBox* underlineBox = nullptr;
    QCheckBox* strikeOutBox = nullptr;
    QCheckBox* verticalBox = nullptr; // 縦書き
    QPushButton* colorButton = nullptr;
    QPushButton* okButton = nullptr;
    QLabel* sample = nullptr;

    // Asks for a colour and takes it (the colour button).
    void chooseColor();

private:
    void fillFaces();
    void faceTyped(const QString& text);
    QString listedFace(const QString& name) const;
    void showSample();

    LayoutFont start_;
    qint32 color_;
    ColorChooser chooseColor_;
    QLabel* missingFace_ = nullptr;
};

// The faces the dialog offers: the Windows faces, then the installed
// scalable faces that are not symbol fonts, each once.
QStringList OfferedFontFaces();

} // namespace tsubasa
