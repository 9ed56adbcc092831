#pragma once
// The font dialog of the designer: face, size, style, underline, strike-out
// and colour of one certificate item. Only scalable faces that exist can be
// chosen; the faces a Japanese certificate is set in come first.
#include "layout/CertificateLayout.h"
#include "widgets/VerticalLabel.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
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
    VerticalLabel* sample = nullptr; // written as the item will be

    // Asks for a colour and takes it (the colour button).
    void chooseColor();

private:
    void fillFaces();
    void faceTyped(const QString& text);
    QString listedFace(const QString& name) const;
    void showSample();
    void fitSample();

    LayoutFont start_;
    qint32 color_;
    ColorChooser chooseColor_;
    QLabel* missingFace_ = nullptr;
    QScrollArea* sampleArea_ = nullptr; // holds the sample
};

// The faces the dialog offers: the Windows faces and the installed scalable
// faces that are not symbol fonts, each once, ordered by OrderedFontFaces.
QStringList OfferedFontFaces();

// What a face is to a Japanese certificate, told by its name.
enum class CertificateFaceKind { Mincho, Brush, Other };
CertificateFaceKind CertificateFaceKindOf(const QString& face);

// The faces in the order the dialog lists them: the Mincho faces (the
// Windows ones first), the brush and kaisho faces, then the other Windows
// faces and the rest. Installed faces that repeat a Windows face (in any
// case) or each other are left out; within each group they go by name.
QStringList OrderedFontFaces(const QStringList& windowsFaces, const QStringList& installedFaces);

} // namespace tsubasa
