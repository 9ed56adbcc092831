#include "help/AboutBox.h"

#include "data/Product.h"
#include "widgets/DialogFont.h"
#include "widgets/Icons.h"
#include "widgets/Prompts.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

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
        painter.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
};

// A label that acts as a link: blue, underlined, a hand cursor, and a click
// runs clicked.
class LinkLabel : public QLabel
{
public:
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
        QLabel::mouseReleaseEvent(event);
        if (clicked_)
            clicked_();
    }

private:
    std::function<void()> clicked_;
};

// Shows address on link at left, top; one too long for the panel is cut
// short with "…" and shown whole as the link's tip.
void showAddress(QLabel* link, const QString& address, int left, int top)
{
    const int room = link->parentWidget()->width() - left - 4;
    link->setText(link->fontMetrics().elidedText(address, Qt::ElideRight, room));
    link->setToolTip(address);
    link->move(left, top);
    link->adjustSize();
}

} // namespace

AboutBox::AboutBox(const QString& webAddress, const QString& mailAddress, QWidget* parent)
    : AboutBox(webAddress, mailAddress, SystemPrompts(), parent)
{
}

AboutBox::AboutBox(const QString& webAddress, const QString& mailAddress, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , web_(webAddress.trimmed())
    , mail_(mailAddress.trimmed())
    , prompts_(prompts)
{
    // The desktop first; a web address it does not take goes to its browser.
    openers_.desktop = [this](const QUrl& url) { return prompts_.openLink(url); };
    build();
    if (parent)
        move(parent->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void AboutBox::build()
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    setFont(PixelFont(12));

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setGeometry(8, 8, 273, 169);

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("programIcon"));
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    icon->setGeometry(26, 8, 32, 32);
    icon->setScaledContents(true);

    auto* product = new QLabel(AppTitle, panel);
    product->setObjectName(QStringLiteral("productLabel"));
    product->setFont(PixelFont(27));
    setTextColor(product, QColor(0, 0, 128));
    product->move(104, 12);
    product->adjustSize();

    auto* logo = new Logo(panel);
    logo->setGeometry(37, 40, 105, 33);
    auto* logoText = new QLabel(QStringLiteral("認証状印刷"), panel);
    QFont logoFont = BoldPixelFont(16, QStringLiteral("ＭＳ Ｐ明朝"));
    logoFont.setItalic(true);
    logoText->setFont(logoFont);
    setTextColor(logoText, QColor(0, 0, 128));
    logoText->move(48, 48);
    logoText->adjustSize();

    versionLabel = new QLabel(QStringLiteral("Ver 3.0"), panel);
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    versionLabel->setFont(BoldPixelFont(21));
    setTextColor(versionLabel, QColor(128, 128, 0));
    versionLabel->move(168, 48);
    versionLabel->adjustSize();

    copyWebButton = new QPushButton(QStringLiteral("URL:"), panel);
    copyWebButton->setObjectName(QStringLiteral("copyWebButton"));
    copyWebButton->setToolTip(QStringLiteral("URLをクリップボードにコピーします。"));
    copyWebButton->setGeometry(32, 76, 41, 17);
    copyWebButton->setAutoDefault(false);
    webLink = new LinkLabel(web_, panel, [this] { openWebAddress(); });
    webLink->setObjectName(QStringLiteral("webLink"));
    showAddress(webLink, web_, 79, 78);

    copyMailButton = new QPushButton(QStringLiteral("Mail:"), panel);
    copyMailButton->setObjectName(QStringLiteral("copyMailButton"));
    copyMailButton->setToolTip(QStringLiteral("Mailアドレスをクリップボードにコピーします。"));
    copyMailButton->setGeometry(32, 94, 41, 17);
    copyMailButton->setAutoDefault(false);
    mailLink = new LinkLabel(mail_, panel, [this] { openMailAddress(); });
    mailLink->setObjectName(QStringLiteral("mailLink"));
    showAddress(mailLink, mail_, 79, 94);

    auto* note = new QLabel(QStringLiteral("学級委員・生徒会役員の認証状"), panel);
    note->setFont(PixelFont(16));
    note->move(29, 113);
    note->adjustSize();

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(92, 144, 105, 25);
    ok->setDefault(true);

    connect(copyWebButton, &QPushButton::clicked, this, &AboutBox::copyWebAddress);
    connect(copyMailButton, &QPushButton::clicked, this, &AboutBox::copyMailAddress);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(289, 182);
}

void AboutBox::openWebAddress()
{
    OpenUrl(web_, openers_);
}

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
