/*
 * Builds the fixed-size about dialog and connects its links and buttons to the link functions of
 * help/Links. The constructor stores trimmed copies of both addresses and a desktop opener that
 * goes through the prompts, then build creates the widgets and the box is centred on its parent. A
 * click on a link hands the stored address and the openers to OpenUrl or OpenMailLink, while a
 * copy button puts the same stored address on the clipboard. Labels may show a shortened address,
 * so the stored strings and not the label texts are what is opened or copied.
 */
#include "help/AboutBox.h"
#include "help/MakerAddresses.h"

#include "data/Product.h"
#include "widgets/DialogFont.h"
#include "widgets/LayOutNow.h"
#include "widgets/Icons.h"
#include "widgets/Prompts.h"

#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tsubasa {

namespace {

// The palette is copied, changed and set back, so the label's other colour roles stay as they
// were.
void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// The check matters because setting an empty text would wipe what the user had copied before.
void copyToClipboard(const QString& text)
{
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

// The logo: a red ellipse with a diagonal hatch behind the logo text.
class Logo : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::red, 3));
        painter.setBrush(QBrush(QColor(255, 200, 200), Qt::BDiagPattern));
        // The pen is 3 wide and is centred on the outline, so half of it, 1.5, lies outside the
        // ellipse. Pulling the rectangle in by 1.5 on each side keeps the stroke inside the
        // widget: at 105 by 33 the ellipse spans 1.5 to 103.5 across and its stroke reaches 0 and
        // 105.
        painter.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
};

// A label that acts as a link: blue, underlined, a hand cursor, and a click
// runs clicked.
class LinkLabel : public QLabel
{
public:
    // The font is set here, before showAddress measures the address with the link's font metrics.
    LinkLabel(const QString& text, QWidget* parent, std::function<void()> clicked)
        : QLabel(text, parent)
        , clicked_(std::move(clicked))
    {
        QFont font = PixelFont(13);
        font.setUnderline(true);
        setFont(font);
        setTextColor(this, Qt::blue);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base class handles the event first, and the callback comes last. An empty callback
        // is skipped, as calling an empty std::function would throw.
        QLabel::mouseReleaseEvent(event);
        if (clicked_)
            clicked_();
    }

private:
    std::function<void()> clicked_;
};

// Shows address on link; one too long for the panel is cut short with "…"
// and shown whole as the link's tip.
void showAddress(QLabel* link, const QString& address)
{
    // The room is counted in average characters of the link's own font: at an average width of 7
    // pixels it is 280 pixels. A later font change would need a new call, since the text is cut
    // for this width.
    const int room = 40 * link->fontMetrics().averageCharWidth();
    link->setText(link->fontMetrics().elidedText(address, Qt::ElideRight, room));
    link->setToolTip(address);
}

} // namespace

// The build's value is read as UTF-8 and trimmed, so one made of blanks alone counts as empty and
// its row stays hidden.
QString BuildWebAddress()
{
    return QString::fromUtf8(TSUBASA_WEB_ADDRESS).trimmed();
}

QString BuildMailAddress()
{
    return QString::fromUtf8(TSUBASA_MAIL_ADDRESS).trimmed();
}

// The box keeps a reference to prompts, which must outlive it. Only the desktop opener is set
// here; the two others stay empty and OpenUrl fills them in with the real ones.
AboutBox::AboutBox(const QString& webAddress, const QString& mailAddress, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , web_(webAddress.trimmed())
    , mail_(mailAddress.trimmed())
    , prompts_(prompts)
{
    // The desktop first; a web address it does not take goes to its browser.
    openers_.desktop = [this](const QUrl& url) { return prompts_.openLink(url); };
    // The widgets must exist and be laid out before the box is centred, because the move uses its
    // width and height. With the parent's centre at (500, 400) and a box of 300 by 200, the top
    // left goes to (350, 300).
    build();
    if (parent)
        move(parent->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

// Every widget made here has the dialog, the panel or the logo as its parent, so Qt frees them
// with the dialog. The members set here are plain pointers that must not be deleted by hand.
void AboutBox::build()
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    setFont(PixelFont(12));

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("programIcon"));
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    icon->setFixedSize(32, 32);
    // An icon may hand back a pixmap smaller than the size asked for; scaling makes it fill the 32
    // by 32 label all the same.
    icon->setScaledContents(true);

    auto* product = new QLabel(AppTitle, panel);
    product->setObjectName(QStringLiteral("productLabel"));
    product->setFont(PixelFont(27));
    setTextColor(product, QColor(0, 0, 128));

    // The logo text stands on the ellipse.
    auto* logo = new Logo(panel);
    logo->setMinimumSize(105, 33);
    auto* logoText = new QLabel(QStringLiteral("認証状印刷"), logo);
    QFont logoFont = BoldPixelFont(16, QStringLiteral("ＭＳ Ｐ明朝"));
    logoFont.setItalic(true);
    logoText->setFont(logoFont);
    setTextColor(logoText, QColor(0, 0, 128));
    auto* logoLayout = new QHBoxLayout(logo);
    logoLayout->setContentsMargins(11, 6, 11, 6);
    logoLayout->addWidget(logoText, 0, Qt::AlignCenter);

    versionLabel = new QLabel(QStringLiteral("Ver 3.0"), panel);
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    versionLabel->setFont(BoldPixelFont(21));
    setTextColor(versionLabel, QColor(128, 128, 0));

    copyWebButton = new QPushButton(QStringLiteral("URL:"), panel);
    copyWebButton->setObjectName(QStringLiteral("copyWebButton"));
    copyWebButton->setToolTip(QStringLiteral("URLをクリップボードにコピーします。"));
    // Push buttons in a dialog are auto-default unless told otherwise, and the focused one would
    // then take Enter. With this off for both copy buttons, Enter goes to OK, the default button.
    copyWebButton->setAutoDefault(false);
    webLink = new LinkLabel(web_, panel, [this] { openWebAddress(); });
    webLink->setObjectName(QStringLiteral("webLink"));
    // Called after the link is made, since it replaces the full text given to the constructor by
    // the shortened one.
    showAddress(webLink, web_);

    copyMailButton = new QPushButton(QStringLiteral("Mail:"), panel);
    copyMailButton->setObjectName(QStringLiteral("copyMailButton"));
    copyMailButton->setToolTip(QStringLiteral("Mailアドレスをクリップボードにコピーします。"));
    copyMailButton->setAutoDefault(false);
    mailLink = new LinkLabel(mail_, panel, [this] { openMailAddress(); });
    mailLink->setObjectName(QStringLiteral("mailLink"));
    showAddress(mailLink, mail_);
    // An address this build was not given has no row: nothing made up is shown.
    for (QWidget* web : std::initializer_list<QWidget*>{copyWebButton, webLink})
        web->setVisible(!web_.isEmpty());
    // The two addresses are judged separately, so one row can show without the other. Hidden
    // widgets take no room in the grid.
    for (QWidget* mail : std::initializer_list<QWidget*>{copyMailButton, mailLink})
        mail->setVisible(!mail_.isEmpty());

    auto* note = new QLabel(QStringLiteral("学級委員・生徒会役員の認証状"), panel);
    note->setFont(PixelFont(16));

    auto* ok = new QPushButton(QStringLiteral("OK"), panel);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setMinimumWidth(105);
    ok->setDefault(true);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(18, 8, 12, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // Column 0 holds the copy buttons, and the links span columns 1 and 2. Spare width goes to
    // column 2, where the product name and the version stand.
    grid->setColumnStretch(2, 1);
    grid->addWidget(icon, 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(product, 0, 2, Qt::AlignCenter);
    grid->addWidget(logo, 1, 0, 1, 2);
    grid->addWidget(versionLabel, 1, 2, Qt::AlignCenter);
    grid->addWidget(copyWebButton, 2, 0);
    grid->addWidget(webLink, 2, 1, 1, 2);
    grid->addWidget(copyMailButton, 3, 0);
    grid->addWidget(mailLink, 3, 1, 1, 2);
    // Rows 4 and 6 hold no widget; their minimum heights make the gaps above and below the note.
    grid->setRowMinimumHeight(4, 4);
    grid->addWidget(note, 5, 0, 1, 3, Qt::AlignCenter);
    grid->setRowMinimumHeight(6, 6);
    grid->addWidget(ok, 7, 0, 1, 3, Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 5);
    layout->addWidget(panel);
    // The dialog is held at the size its contents ask for, so the user cannot resize it and a
    // hidden address row makes it shorter.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    LayOutNow(this);

    connect(copyWebButton, &QPushButton::clicked, this, &AboutBox::copyWebAddress);
    connect(copyMailButton, &QPushButton::clicked, this, &AboutBox::copyMailAddress);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// OpenUrl takes the openers by value, so the defaults it fills in do not change openers_. It
// refuses an address that is not http or https.
void AboutBox::openWebAddress()
{
    OpenUrl(web_, openers_);
}

// Mail uses the desktop opener alone; there is no second way through a browser as for the web
// address.
void AboutBox::openMailAddress()
{
    OpenMailLink(mail_, openers_);
}

void AboutBox::copyWebAddress()
{
    copyToClipboard(web_);
}

void AboutBox::copyMailAddress()
{
    copyToClipboard(mail_);
}

} // namespace tsubasa
