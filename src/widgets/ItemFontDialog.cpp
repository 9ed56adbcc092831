/*
 * Edits a copy of a layout font and shows the result in a live sample. Each change of a control
 * ends in showSample, which reads the controls through selectedFont, so the sample shows just what
 * the caller would get. The typed name and the list are kept in step by faceTyped, which also
 * enables OK only for a listed face. The starting font is kept untouched beside the controls, so
 * that values the user did not change can be returned without a conversion.
 */
#include "widgets/ItemFontDialog.h"

#include "layout/Fonts.h"
#include "widgets/NumberField.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tsubasa {

namespace {

// Points the size box offers; Windows' font dialog goes to 1638.
constexpr int kLargestPoints = 999;
// The sample's least size, whatever it writes.
constexpr QSize kSampleLeast(260, 70);

QIcon colorSwatch(const QColor& color)
{
    // With a one-pixel pen drawRect covers one pixel more than the given width and height, so 15
    // puts the border on the last row and column of the 16-pixel square. The border keeps a white
    // swatch visible.
    QPixmap swatch(16, 16);
    swatch.fill(color);
    QPainter painter(&swatch);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 15, 15);
    return QIcon(swatch);
}

bool isSymbolFace(const QString& family)
{
    // A face that supports another writing system besides Symbol can still write text and is not
    // counted as a symbol face.
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    return systems.size() == 1 && systems.front() == QFontDatabase::Symbol;
}

// Words in the names of the faces a Japanese certificate is set in.
const char* const kMinchoWords[] = {"明朝", "Mincho", "Serif CJK JP", "Serif JP"};
// The same word stands in Japanese and in several Latin spellings, because a face can be listed
// under any of them.
const char* const kBrushWords[] = {"毛筆",   "Brush", "楷書", "Kaisho", "行書", "Gyosho", "Gyousyo", "草書",
                                   "Sousyo", "Sosho", "衡山", "Kouzan", "疎石", "Soseki", "教科書",  "Kyokasho"};

template <size_t N>
bool NameHasWord(const QString& face, const char* const (&words)[N])
{
    for (const char* word : words)
        if (face.contains(QString::fromUtf8(word), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

CertificateFaceKind CertificateFaceKindOf(const QString& face)
{
    // The Mincho words are tried first, so a name that holds words of both lists counts as Mincho.
    if (NameHasWord(face, kMinchoWords))
        return CertificateFaceKind::Mincho;
    if (NameHasWord(face, kBrushWords))
        return CertificateFaceKind::Brush;
    return CertificateFaceKind::Other;
}

QStringList OrderedFontFaces(const QStringList& windowsFaces, const QStringList& installedFaces)
{
    // Of installed names that differ only in case the first spelling is kept. The Windows faces
    // are taken as given, without a check for repeats among themselves.
    QStringList installed;
    for (const QString& face : installedFaces)
        if (!windowsFaces.contains(face, Qt::CaseInsensitive) && !installed.contains(face, Qt::CaseInsensitive))
            installed << face;
    // Only the installed faces are sorted; the Windows faces keep the order of their list.
    installed.sort(Qt::CaseInsensitive);
    // Mincho (the Windows faces first), then brush faces, then the other
    // Windows faces and everything else.
    QStringList faces;
    // A face has exactly one kind, so the three passes place each entry once. Within a pass the
    // Windows list is read before the installed one.
    for (CertificateFaceKind kind :
         {CertificateFaceKind::Mincho, CertificateFaceKind::Brush, CertificateFaceKind::Other})
        for (const QStringList* list : std::initializer_list<const QStringList*>{&windowsFaces, &installed})
            for (const QString& face : *list)
                if (CertificateFaceKindOf(face) == kind)
                    faces << face;
    return faces;
}

QStringList OfferedFontFaces()
{
    QStringList installed;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isScalable(family) || QFontDatabase::isPrivateFamily(family) || isSymbolFace(family))
            continue;
        // A face that two foundries supply is listed as "C059 [urw]"; the
        // layout file keeps the plain name, as Windows would.
        installed << family.section(QStringLiteral(" ["), 0, 0);
    }
    // Cutting off the foundry can make two entries equal, as "C059 [urw]" and a plain "C059" would
    // be; OrderedFontFaces drops the repeat.
    return OrderedFontFaces(WindowsFaceNames(), installed);
}

ItemFontDialog::ItemFontDialog(const LayoutFont& start, ColorChooser chooseColor, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , start_(start)
    , color_(start.Color)
    , chooseColor_(std::move(chooseColor))
{
    setObjectName(QStringLiteral("itemFontDialog"));
    setWindowTitle(QStringLiteral("フォント"));

    faceEdit = new QLineEdit(this);
    faceEdit->setObjectName(QStringLiteral("faceEdit"));
    faceList = new QListWidget(this);
    faceList->setObjectName(QStringLiteral("faceList"));
    missingFace_ = new QLabel(QStringLiteral("このフォントはありません。一覧から選んでください。"), this);
    missingFace_->setStyleSheet(QStringLiteral("color: #b00000;"));
    missingFace_->setWordWrap(true);
    missingFace_->hide();

    sizeSpin = new QSpinBox(this);
    sizeSpin->setObjectName(QStringLiteral("sizeSpin"));
    sizeSpin->setRange(1, kLargestPoints);
    sizeSpin->setSuffix(QStringLiteral(" pt"));
    AcceptWideDigits(sizeSpin);

    boldBox = new QCheckBox(QStringLiteral("太字(&B)"), this);
    boldBox->setObjectName(QStringLiteral("boldBox"));
    italicBox = new QCheckBox(QStringLiteral("斜体(&I)"), this);
    italicBox->setObjectName(QStringLiteral("italicBox"));
    underlineBox = new QCheckBox(QStringLiteral("下線(&U)"), this);
    underlineBox->setObjectName(QStringLiteral("underlineBox"));
    strikeOutBox = new QCheckBox(QStringLiteral("取り消し線(&K)"), this);
    strikeOutBox->setObjectName(QStringLiteral("strikeOutBox"));
    strikeOutBox->setToolTip(QStringLiteral("取り消し線を付けた文字は印刷されません（学期は線を引いて印刷されます）"));
    verticalBox = new QCheckBox(QStringLiteral("縦書き(&V)"), this);
    verticalBox->setObjectName(QStringLiteral("verticalBox"));
    verticalBox->setToolTip(QStringLiteral("上から下へ一列に書きます。位置は左上の角です"));
    colorButton = new QPushButton(QStringLiteral("色(&C)..."), this);
    colorButton->setObjectName(QStringLiteral("colorButton"));

    sample = new VerticalLabel(this);
    sample->setObjectName(QStringLiteral("sample"));
    sample->setAlignment(Qt::AlignCenter);
    sampleArea_ = new QScrollArea(this);
    sampleArea_->setObjectName(QStringLiteral("sampleArea"));
    sampleArea_->setFrameShape(QFrame::NoFrame);
    // The sample fills the area while there is room, but is not squeezed below the minimum size
    // that fitSample sets; beyond that the area scrolls.
    sampleArea_->setWidgetResizable(true);
    sampleArea_->setWidget(sample);

    auto* faceBox = new QVBoxLayout;
    faceBox->addWidget(new QLabel(QStringLiteral("フォント名(&F):"), this));
    faceBox->addWidget(faceEdit);
    faceBox->addWidget(faceList);
    faceBox->addWidget(missingFace_);
    // The label must be the first item of the box for this lookup. As its buddy, the edit gets the
    // focus when the label's Alt+F shortcut is pressed.
    qobject_cast<QLabel*>(faceBox->itemAt(0)->widget())->setBuddy(faceEdit);

    auto* styleGroup = new QGroupBox(QStringLiteral("スタイル"), this);
    auto* styleLayout = new QFormLayout(styleGroup);
    styleLayout->addRow(QStringLiteral("サイズ(&S):"), sizeSpin);
    styleLayout->addRow(boldBox);
    styleLayout->addRow(italicBox);

    auto* effects = new QGroupBox(QStringLiteral("文字飾り"), this);
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(strikeOutBox);
    effectsLayout->addWidget(underlineBox);
    effectsLayout->addWidget(verticalBox);
    effectsLayout->addWidget(colorButton);

    auto* sampleGroup = new QGroupBox(QStringLiteral("サンプル"), this);
    auto* sampleLayout = new QVBoxLayout(sampleGroup);
    sampleLayout->addWidget(sampleArea_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    okButton->setObjectName(QStringLiteral("okButton"));

    auto* right = new QVBoxLayout;
    right->addWidget(styleGroup);
    right->addWidget(effects);
    right->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addLayout(faceBox, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(sampleGroup, 1, 0, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 2);

    // This already runs faceTyped and showSample, so every control, the OK button and the sample
    // must exist by now. The sample drawn here still lacks the values set below; the showSample at
    // the end of the constructor corrects it.
    fillFaces();
    sizeSpin->setValue(start.SizePt());
    boldBox->setChecked(start.Bold);
    italicBox->setChecked(start.Italic);
    underlineBox->setChecked(start.Underline);
    strikeOutBox->setChecked(start.StrikeOut);
    verticalBox->setChecked(start.Vertical);

    // textEdited fires only for the user's edits, not for setText, so the program can write a face
    // into the edit without starting another search.
    connect(faceEdit, &QLineEdit::textEdited, this, &ItemFontDialog::faceTyped);
    // A row picked in the list is copied to the edit. If the edit already names that face in
    // another case, the user's spelling stays, since selectedFont takes the list's spelling
    // anyway.
    connect(faceList, &QListWidget::currentTextChanged, this, [this](const QString& face) {
        if (face.isEmpty() || listedFace(faceEdit->text()) == face)
            return;
        faceEdit->setText(face);
        faceTyped(face);
    });
    connect(sizeSpin, qOverload<int>(&QSpinBox::valueChanged), this, &ItemFontDialog::showSample);
    for (QCheckBox* box : {boldBox, italicBox, underlineBox, strikeOutBox, verticalBox})
        connect(box, &QCheckBox::toggled, this, &ItemFontDialog::showSample);
    connect(colorButton, &QPushButton::clicked, this, &ItemFontDialog::chooseColor);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showSample();
}

void ItemFontDialog::fillFaces()
{
    QStringList faces = OfferedFontFaces();
    // A face the layout names but this machine lacks stays choosable, so
    // that changing only the size does not change the face.
    if (!start_.Face.isEmpty() && !faces.contains(start_.Face, Qt::CaseInsensitive))
        faces.prepend(start_.Face);
    faceList->addItems(faces);
    faceEdit->setText(start_.Face);
    // setText does not emit textEdited, so the list, the warning and the OK button are brought in
    // line by hand. An empty starting face leaves OK disabled until a face is chosen.
    faceTyped(start_.Face);
}

// Looks for the whole name in any case and returns it as the list spells it, or an empty string
// when the list lacks it. Callers use the empty result as the sign of an unknown face.
QString ItemFontDialog::listedFace(const QString& name) const
{
    for (int row = 0; row < faceList->count(); ++row) {
        if (faceList->item(row)->text().compare(name, Qt::CaseInsensitive) == 0)
            return faceList->item(row)->text();
    }
    return QString();
}

void ItemFontDialog::faceTyped(const QString& text)
{
    // The list follows the typing to the first face that starts with it;
    // only a face of the list can be taken.
    for (int row = 0; row < faceList->count() && !text.isEmpty(); ++row) {
        if (faceList->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
            // Moving the row would otherwise emit currentTextChanged, and its handler would write
            // the full face name over what the user is still typing.
            const QSignalBlocker quiet(faceList);
            faceList->setCurrentRow(row);
            faceList->scrollToItem(faceList->item(row));
            break;
        }
    }
    // The beginning of a name moves the list but is not enough here: with "MS UI Gothic" listed,
    // "MS UI" may scroll to it, yet OK waits for the whole name.
    const bool known = !listedFace(text).isEmpty();
    missingFace_->setVisible(!known);
    okButton->setEnabled(known);
    showSample();
}

void ItemFontDialog::chooseColor()
{
    // An empty function is allowed as the chooser; the button then does nothing.
    if (!chooseColor_)
        return;
    // color_ holds the Windows value, which may stand for a system colour, so it is turned into a
    // real colour for the chooser and for the comparison below.
    const QColor chosen = chooseColor_(ColorFromWin(color_));
    if (!chosen.isValid())
        return;
    // Picking the colour that is already shown keeps a system colour as it is.
    if (chosen.rgb() != ColorFromWin(color_).rgb())
        color_ = WinFromColor(chosen);
    showSample();
}

LayoutFont ItemFontDialog::selectedFont() const
{
    // Starting from the original carries over the fields that no control of this dialog edits.
    LayoutFont font = start_;
    const QString face = listedFace(faceEdit->text());
    // While the edit holds no listed face, the starting face stays, so the sample can still be
    // drawn during typing.
    if (!face.isEmpty())
        font.Face = face;
    // The size is written only when it differs, because going through whole points could change
    // the pixel height. Going from 12 to 13 and back to 12 therefore leaves the original height as
    // it was.
    if (sizeSpin->value() != start_.SizePt())
        font.SetSizePt(sizeSpin->value());
    font.Color = color_;
    font.Bold = boldBox->isChecked();
    font.Italic = italicBox->isChecked();
    font.Underline = underlineBox->isChecked();
    font.StrikeOut = strikeOutBox->isChecked();
    font.Vertical = verticalBox->isChecked();
    return font;
}

void ItemFontDialog::showSample()
{
    const LayoutFont font = selectedFont();
    // Written the way the item will be: a vertical sample shows the
    // vertical forms of brackets and the long vowel mark, and two digits
    // standing side by side.
    sample->setVertical(font.Vertical);
    sample->setText(font.Vertical ? QStringLiteral("「亜あア」ー12日") : QStringLiteral("亜あア Aa 123"));
    // The direction, text and font are all set before fitSample asks for the size hint, which
    // depends on them.
    sample->setFont(QtFontFor(font, font.Height));
    QPalette palette = sample->palette();
    palette.setColor(QPalette::WindowText, ColorFromWin(font.Color));
    sample->setPalette(palette);
    colorButton->setIcon(colorSwatch(ColorFromWin(font.Color)));
    fitSample();
}

void ItemFontDialog::fitSample()
{
    // The sample is never cut: its area grows with it, up to half the
    // screen's height and three quarters of its width (a column of large
    // characters would push the dialog off the screen), and scrolls beyond.
    const QSize whole = sample->sizeHint().expandedTo(kSampleLeast);
    // The minimum is the full size of the text, even where it exceeds the visible area; this is
    // what makes the area scroll instead of cutting the sample.
    sample->setMinimumSize(whole);
    const QRect screenArea = screen()->availableGeometry();
    const QSize room(screenArea.width() * 3 / 4, screenArea.height() / 2);
    // On a 1920 by 1080 work area the room is 1440 by 540, so a sample of 2000 by 300 gets an area
    // of 1440 by 300 and scrolls sideways. On a very small screen the least size wins over the
    // room.
    sampleArea_->setMinimumSize(whole.boundedTo(room.expandedTo(kSampleLeast)));
}

} // namespace tsubasa
