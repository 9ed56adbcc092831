// The help window, the about box and the opening of their links.
#include "help/AboutBox.h"
#include "help/HelpWindow.h"
#include "help/Links.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace tsubasa;

// Drives the help window and the about box through their child widgets, found by object name, and
// then the link functions below them. The help tests work on pages in a temporary folder and share
// one IniData, which a window reads when it opens and writes when it closes. The link tests go
// from splitting a command, through building a program call, to OpenUrl, which asks the desktop
// first and then falls back on the HTML program found in the XDG folders. PrintTo stands outside
// the unnamed namespace so that GoogleTest can find it for QString and print failed strings as
// text.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Creates the folders above the file first, since QFile does not, and replaces a file that is
// already there. The file is closed when it goes out of scope, so the text is on disk for the code
// that reads it next.
bool writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// ---------------------------------------------------------------- help window

class Help : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        start = dir.filePath(QStringLiteral("help.html"));
        // The start page links to the second page by a relative name, so both have to lie in the
        // same folder.
        ASSERT_TRUE(
            writeText(start, QStringLiteral("<html><body><h1>目次</h1><a href=\"next.html\">次へ</a></body></html>")));
        ASSERT_TRUE(writeText(dir.filePath(QStringLiteral("next.html")),
                              QStringLiteral("<html><body><h1>次のページ</h1></body></html>")));
        ini.HelpLeft = 30;
        ini.HelpTop = 40;
        ini.HelpWidth = 400;
        ini.HelpHeight = 400;
    }

    // The folder and its pages are deleted together with the fixture, so they last for the whole
    // test.
    QTemporaryDir dir;
    QString start;
    // Windows are given this object and store their place in it on closing, so a second window in
    // the same test opens with what the first one left.
    IniData ini;
};

TEST_F(Help, OpensAtTheRememberedPlaceOnTheStartPage)
{
    auto* help = new HelpWindow(ini, start);
    // QPointer turns null when the window is destroyed, which a plain pointer could not tell.
    QPointer<HelpWindow> guard(help);
    help->show();
    EXPECT_EQ(help->windowTitle(), QStringLiteral("ヘルプ"));
    EXPECT_EQ(help->frameGeometry(), QRect(30, 40, 400, 400));
    EXPECT_EQ(Child<QTextBrowser>(*help, "browser").source(), QUrl::fromLocalFile(start));
    EXPECT_TRUE(Child<QTextBrowser>(*help, "browser").toPlainText().contains(QStringLiteral("目次")));
    // Joining the hints with a bar for each separator lets one comparison check the order, the
    // grouping and the wording of the buttons.
    QStringList hints;
    for (QAction* action : Child<QToolBar>(*help, "toolBar").actions()) {
        hints << (action->isSeparator() ? QStringLiteral("|") : action->toolTip());
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().pixmap(20, 20).isNull()) << action->toolTip().toStdString();
        }
    }
    EXPECT_EQ(hints.join(QLatin1Char(' ')), QStringLiteral("起動ページに戻る | 戻る 進む | 読み込み中止 読み直し"));
    EXPECT_EQ(Child<QPushButton>(*help, "closeButton").text(), QStringLiteral("閉じる(&C)"));
    help->close();
    // A window with WA_DeleteOnClose is deleted later by the event loop, not inside close(), so
    // the test has to let events run before it gives up.
    EXPECT_TRUE(guard.isNull() || QTest::qWaitFor([&] { return guard.isNull(); }));
}

TEST_F(Help, ThePlaceAndSizeAtClosingAreWhereTheNextOneOpens)
{
    auto* first = new HelpWindow(ini, start);
    first->show();
    first->setGeometry(120, 90, 520, 610);
    // The stored numbers are those of the frame, not of the area inside it, so the frame is read
    // here, while the window is still open.
    const QRect closedAt = first->frameGeometry();
    first->close();
    EXPECT_EQ(QRect(ini.HelpLeft, ini.HelpTop, ini.HelpWidth, ini.HelpHeight), closedAt);

    auto* second = new HelpWindow(ini, start);
    second->show();
    EXPECT_EQ(second->frameGeometry(), closedAt);
    second->close();
}

TEST_F(Help, TwoHelpWindowsAreIndependent)
{
    auto* first = new HelpWindow(ini, start);
    auto* second = new HelpWindow(ini, start);
    QPointer<HelpWindow> firstGuard(first);
    first->show();
    second->show();
    // Both windows were opened from the same settings and start page; only the first is moved on,
    // and the second must keep its page.
    Child<QTextBrowser>(*first, "browser").setSource(QUrl::fromLocalFile(dir.filePath(QStringLiteral("next.html"))));
    EXPECT_TRUE(Child<QTextBrowser>(*second, "browser").toPlainText().contains(QStringLiteral("目次")));
    first->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstGuard.isNull(); })); // closing frees the window
    EXPECT_TRUE(second->isVisible());
    second->close();
}

TEST_F(Help, NavigationWorksAndIsSilentWithoutHistory)
{
    HelpWindow help(ini, start);
    // This window lives on the stack, so Qt must not delete it when it closes.
    help.setAttribute(Qt::WA_DeleteOnClose, false);
    help.show();
    EXPECT_FALSE(Child<QAction>(help, "backAction").isEnabled());
    EXPECT_FALSE(Child<QAction>(help, "stopAction").isEnabled()); // pages load at once: nothing to stop
    Child<QAction>(help, "backAction").trigger();                 // no history: nothing happens
    Child<QAction>(help, "forwardAction").trigger();
    EXPECT_EQ(Child<QTextBrowser>(help, "browser").source(), QUrl::fromLocalFile(start));

    // Setting a source adds to the browser's history just as a clicked link does, which is what
    // enables the back button.
    Child<QTextBrowser>(help, "browser").setSource(QUrl::fromLocalFile(dir.filePath(QStringLiteral("next.html"))));
    EXPECT_TRUE(Child<QAction>(help, "backAction").isEnabled());
    Child<QAction>(help, "backAction").trigger();
    EXPECT_EQ(Child<QTextBrowser>(help, "browser").source(), QUrl::fromLocalFile(start));
    Child<QAction>(help, "forwardAction").trigger();
    EXPECT_TRUE(Child<QTextBrowser>(help, "browser").toPlainText().contains(QStringLiteral("次のページ")));
    Child<QAction>(help, "homeAction").trigger();
    EXPECT_EQ(Child<QTextBrowser>(help, "browser").source(), QUrl::fromLocalFile(start));
    // After reloading, the start page must still be there; an emptied browser would fail the next
    // check.
    Child<QAction>(help, "reloadAction").trigger();
    EXPECT_TRUE(Child<QTextBrowser>(help, "browser").toPlainText().contains(QStringLiteral("目次")));
}

TEST_F(Help, AMissingManualSaysWhichFileIsMissing)
{
    // The page is loaded by the constructor, so the message can be read without showing the
    // window.
    HelpWindow help(ini, dir.filePath(QStringLiteral("無い.html")));
    help.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(Child<QTextBrowser>(help, "browser").toPlainText().contains(QStringLiteral("無い.html")));
    EXPECT_TRUE(Child<QTextBrowser>(help, "browser").toPlainText().contains(QStringLiteral("ありません")));
}

TEST_F(Help, TheCloseButtonStaysCentredAndEscCloses)
{
    auto* help = new HelpWindow(ini, start);
    QPointer<HelpWindow> guard(help);
    help->show();
    help->resize(401, 300);
    // With a button 89 wide, (401 - 89) / 2 gives 156.
    EXPECT_EQ(Child<QPushButton>(*help, "closeButton").x(), (401 - 89) / 2);
    help->resize(60, 300); // narrower than the button: it stays centred, off the left edge
    // The expected place is worked out from the width the window really has, not from the 60 it
    // was asked for.
    EXPECT_EQ(Child<QPushButton>(*help, "closeButton").x(), CentredLeft(help->width(), 89));
    EXPECT_LT(Child<QPushButton>(*help, "closeButton").x(), 0);
    // 60 - 89 is -29, and half of it is -14 in C++ integer division; rounding down would give -15.
    EXPECT_EQ(CentredLeft(60, 89), -14); // truncated toward zero
    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }));
}

// The manual as it is installed: every picture it shows is there and can be
// read, every link within it leads to a place in it, and every picture of
// the manual's folder is shown and remade by the screenshot script.
TEST(Manual, ShowsEveryPictureAndEveryLinkLeadsToAPlaceInIt)
{
    // TSUBASA_TEST_DATA has to be a string literal, because it is joined to the rest of the path
    // at compile time.
    const QDir resources(QStringLiteral(TSUBASA_TEST_DATA "/../../resources"));
    IniData ini;
    HelpWindow help(ini, resources.filePath(QStringLiteral("help.html")));
    help.setAttribute(Qt::WA_DeleteOnClose, false);
    auto& browser = Child<QTextBrowser>(help, "browser");
    ASSERT_TRUE(browser.toPlainText().contains(QStringLiteral("ツバサ 使い方")));

    QStringList pictures;
    QStringList anchors;
    QStringList links;
    // Goes through the laid-out document, not the HTML source, so it sees what the browser made of
    // the page. Each block is a paragraph, and its fragments are runs of one format.
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                pictures << format.toImageFormat().name();
            anchors << format.anchorNames();
            // A format can be an anchor merely because it names a place; only one with an address
            // is a link.
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                links << format.anchorHref();
        }
    }
    // Without this check an empty list would let the loop below pass without testing a picture.
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString& picture : std::as_const(pictures)) {
        // The browser resolves the name against the page it shows, as it does when drawing. The
        // bytes are then decoded, because a file can exist and still not be a picture.
        const QVariant bytes = browser.loadResource(QTextDocument::ImageResource, QUrl(picture));
        EXPECT_FALSE(QImage::fromData(bytes.toByteArray()).isNull()) << picture.toStdString();
    }
    ASSERT_FALSE(links.isEmpty());
    for (const QString& link : std::as_const(links)) {
        // Only links within the page are looked up. "#print" would be sought as the anchor
        // "print", as anchor names carry no "#".
        if (link.startsWith(QLatin1Char('#'))) {
            EXPECT_TRUE(anchors.contains(link.mid(1))) << link.toStdString();
        }
    }

    QFile script(resources.filePath(QStringLiteral("../scripts/make-manual-shots.sh")));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString shots = QString::fromUtf8(script.readAll());
    const QStringList folder = QDir(resources.filePath(QStringLiteral("manual"))).entryList({QStringLiteral("*.png")});
    // This is the other direction: a file in the folder that the manual does not show, or that the
    // script does not make, is reported.
    for (const QString& file : folder) {
        EXPECT_TRUE(pictures.contains(QStringLiteral("manual/") + file)) << "not in the manual: " << file.toStdString();
        const QString name = QFileInfo(file).completeBaseName();
        // The multiline option lets ^ match at the start of each line of the script. The blank
        // after the name keeps "list" from being satisfied by a line for "list2", and escaping
        // keeps a dot in a name from matching any character.
        const QRegularExpression made(QStringLiteral("^\\s*shoot(_menu)? %1 ").arg(QRegularExpression::escape(name)),
                                      QRegularExpression::MultilineOption);
        EXPECT_TRUE(made.match(shots).hasMatch()) << "not made by the script: " << file.toStdString();
    }
}

// ------------------------------------------------------------------ about box

TEST(About, ShowsTheVersionAndTheAddressesItIsGiven)
{
    AboutBox about(QStringLiteral("https://school.example.jp/"), QStringLiteral("jouhou@school.example.jp"),
                   SystemPrompts());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(Child<QLabel>(about, "versionLabel").text(), QStringLiteral("Ver 3.0"));
    EXPECT_EQ(Child<QLabel>(about, "webLink").text(), QStringLiteral("https://school.example.jp/"));
    EXPECT_EQ(Child<QLabel>(about, "mailLink").text(), QStringLiteral("jouhou@school.example.jp"));
    EXPECT_EQ(Child<QPushButton>(about, "copyWebButton").toolTip(),
              QStringLiteral("URLをクリップボードにコピーします。"));
    EXPECT_EQ(Child<QPushButton>(about, "copyMailButton").toolTip(),
              QStringLiteral("Mailアドレスをクリップボードにコピーします。"));
    EXPECT_FALSE(about.findChild<QLabel*>(QStringLiteral("programIcon"))->pixmap().isNull());
}

// An address the build was not given has no row: neither its link nor its
// copy button shows, and the box is no taller than its rows.
TEST(About, AnAddressNotGivenHasNoRow)
{
    // An address of blanks only counts as not given, which the last case tries with two spaces.
    const struct {
        const char* what;
        QString web;
        QString mail;
    } cases[] = {
        {"both", QStringLiteral("https://school.example.jp/"), QStringLiteral("jouhou@school.example.jp")},
        {"web only", QStringLiteral("https://school.example.jp/"), QString()},
        {"mail only", QString(), QStringLiteral("jouhou@school.example.jp")},
        {"none", QString(), QStringLiteral("  ")},
    };
    int tallest = 0;
    int bare = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AboutBox about(c.web, c.mail, SystemPrompts());
        // isVisible() is false for every child until the box itself is shown, so the checks below
        // need this call.
        about.show();
        const bool web = !c.web.trimmed().isEmpty();
        const bool mail = !c.mail.trimmed().isEmpty();
        EXPECT_EQ(Child<QLabel>(about, "webLink").isVisible(), web);
        EXPECT_EQ(Child<QPushButton>(about, "copyWebButton").isVisible(), web);
        EXPECT_EQ(Child<QLabel>(about, "mailLink").isVisible(), mail);
        EXPECT_EQ(Child<QPushButton>(about, "copyMailButton").isVisible(), mail);
        EXPECT_TRUE(Child<QLabel>(about, "versionLabel").isVisible());
        // The heights of the fullest and the barest box are kept across the loop and compared
        // after it.
        if (web && mail)
            tallest = about.height();
        if (!web && !mail)
            bare = about.height();
    }
    EXPECT_LT(bare, tallest) << "the rows left out take no room";
}

// A build without addresses, the default, shows none.
TEST(About, TheBuildsAddressesAreEmptyUnlessGiven)
{
    AboutBox about(BuildWebAddress(), BuildMailAddress(), SystemPrompts());
    // An address containing "example" would mean that a sample one had found its way into the
    // build.
    for (const QString& address : {BuildWebAddress(), BuildMailAddress()})
        EXPECT_FALSE(address.contains(QStringLiteral("example"))) << address.toStdString();
    // The box is not shown here, so isHidden() is asked; isVisible() would be false for both
    // labels whatever the addresses.
    EXPECT_EQ(Child<QLabel>(about, "webLink").isHidden(), BuildWebAddress().isEmpty());
    EXPECT_EQ(Child<QLabel>(about, "mailLink").isHidden(), BuildMailAddress().isEmpty());
}

TEST(About, TheCopyButtonsPutTheBareAddressesOnTheClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    AboutBox about(QStringLiteral("https://school.example.jp/"), QStringLiteral("jouhou@school.example.jp"),
                   SystemPrompts());
    // A known text is put in first, so that a button that does nothing cannot pass on what was
    // there before.
    clipboard->setText(QStringLiteral("before"));
    Child<QPushButton>(about, "copyWebButton").click();
    EXPECT_EQ(clipboard->text(), QStringLiteral("https://school.example.jp/"));
    Child<QPushButton>(about, "copyMailButton").click();
    EXPECT_EQ(clipboard->text(), QStringLiteral("jouhou@school.example.jp")); // no "mailto:"

    // The braces are needed: with parentheses, C++ would read this line as the declaration of a
    // function.
    AboutBox empty{QString(), QString(), SystemPrompts()};
    clipboard->setText(QStringLiteral("kept"));
    // click() works on an enabled button even when it is hidden, so leaving out the row would not
    // by itself protect the clipboard.
    Child<QPushButton>(empty, "copyWebButton").click();
    Child<QPushButton>(empty, "copyMailButton").click();
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));
}

TEST(About, ClickingALinkOpensIt)
{
    // The prompts are made before the box that uses them and so outlive it. They take down the
    // links and nothing is opened on the machine.
    ScriptedPrompts prompts;
    AboutBox about(QStringLiteral("https://school.example.jp/"), QStringLiteral("jouhou@school.example.jp"), prompts);
    // Being a reference, this sees the links that the clicks below add.
    const QList<QUrl>& opened = prompts.links;
    QTest::mouseClick(&Child<QLabel>(about, "webLink"), Qt::LeftButton);
    QTest::mouseClick(&Child<QLabel>(about, "mailLink"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://school.example.jp/")));
    EXPECT_EQ(opened[1], MailLink(QStringLiteral("jouhou@school.example.jp")));
}

// ---------------------------------------------------------------------- links

TEST(Links, TheFieldCodeGoesWithTheCharacterBeforeIt)
{
    // The blank before the code goes with it, so no double blank is left before "--flag". One call
    // removes one kind of code: in the case with both "%f" and %u, the %u stays.
    const struct {
        const char* command;
        const char* left;
    } cases[] = {
        {"firefox \"%u\"", "firefox"},
        {"firefox %u", "firefox"},
        {"/opt/browser/run --new-window \"%U\" --flag", "/opt/browser/run --new-window --flag"},
        {"chromium %U", "chromium"},
        {"viewer %F", "viewer"},
        {"browser \"%f\" %u", "browser %u"}, // quoted forms first
        {"browser", "browser"},              // no field code: unchanged
        {"%u", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveAddressFieldCode(QString::fromUtf8(c.command)), QString::fromUtf8(c.left)) << c.command;
}

TEST(Links, DesktopCommandsSplitByTheirQuotingRules)
{
    // Within quotes a backslash keeps the next character as text. %i on its own leaves no argument
    // at all, %c within a word leaves the rest of the word, and %% becomes one percent sign. A
    // pair of quotes with nothing between them is still an argument, whereas an empty command has
    // none.
    const struct {
        const char* command;
        QStringList arguments;
    } cases[] = {
        {"firefox", {QStringLiteral("firefox")}},
        {"  env  A=1   browser ", {QStringLiteral("env"), QStringLiteral("A=1"), QStringLiteral("browser")}},
        {"\"/opt/My Browser/run\" --x", {QStringLiteral("/opt/My Browser/run"), QStringLiteral("--x")}},
        {"run \"a \\\"b\\\" \\$c \\\\d\"", {QStringLiteral("run"), QStringLiteral("a \"b\" $c \\d")}},
        {"run %i --name=%c 100%%", {QStringLiteral("run"), QStringLiteral("--name="), QStringLiteral("100%")}},
        {"run \"\"", {QStringLiteral("run"), QString()}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitDesktopCommand(QString::fromUtf8(c.command)), c.arguments) << c.command;
}

TEST(Links, TheAddressIsOneArgumentWhateverItHolds)
{
    // The address holds blanks, quotes and shell signs, each of which would split or change it if
    // it were put into the command before the splitting.
    const QString address = QStringLiteral("https://example.org/a;b&c=$(touch x)|`id` \"q\"");
    const auto call = HandlerCall(QStringLiteral("/usr/bin/browser --new-tab \"%u\""), address);
    // The result is empty when there is no program to start, so it has to be checked before it is
    // dereferenced.
    ASSERT_TRUE(call);
    EXPECT_EQ(call->program, QStringLiteral("/usr/bin/browser"));
    EXPECT_EQ(call->arguments, (QStringList{QStringLiteral("--new-tab"), address}));
    // An empty command, and one that is nothing but the field code, leave no program name and so
    // give no call.
    EXPECT_FALSE(HandlerCall(QString(), address));
    EXPECT_FALSE(HandlerCall(QStringLiteral("\"%u\""), address));
}

TEST(Links, OnlyWebAddressesAreOpened)
{
    for (const char* address : {"https://example.org/", "http://example.org/x?y=1", " https://example.org "})
        EXPECT_TRUE(IsWebAddress(QString::fromUtf8(address))) << address;
    for (const char* address : {"", "file:///bin/sh", "/usr/bin/xterm", "javascript:alert(1)", "example.org",
                                "https://", "smb://server/share"})
        EXPECT_FALSE(IsWebAddress(QString::fromUtf8(address))) << address;

    int asked = 0;
    LinkOpeners openers;
    // The opener would report success, so a count of 0 shows that the address was refused before
    // any opener was asked.
    openers.desktop = [&](const QUrl&) { return ++asked, true; };
    EXPECT_FALSE(OpenUrl(QStringLiteral("file:///bin/sh"), openers));
    EXPECT_EQ(asked, 0);
}

TEST(Links, TheMailLinkIsPercentEncoded)
{
    const QUrl link = MailLink(QStringLiteral("jouhou@school.example.jp"));
    const QByteArray encoded = link.toEncoded();
    EXPECT_TRUE(encoded.startsWith("mailto:jouhou@school.example.jp?subject=")) << encoded.constData();
    // Bytes of UTF-8 text are negative or above 127, depending on whether char is signed, and fail
    // the test either way.
    for (char c : encoded)
        EXPECT_TRUE(c > ' ' && c < 127) << encoded.constData(); // no blank, no raw Japanese
    EXPECT_EQ(QUrlQuery(link).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("『のんびりポン！』について"));
    // An address cannot add fields of its own to the link.
    EXPECT_FALSE(MailLink(QStringLiteral("a@b.jp?bcc=x@y.jp")).toEncoded().contains("?bcc"));
}

// The desktop's HTML program found through the XDG folders of a fixture.
class HtmlHandler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The values are saved in this order and put back by position, so the list here and the
        // one in TearDown must stay the same.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
            saved.append(qgetenv(name));
        // The four folders do not exist until a test writes into them, so the programs installed
        // on the machine cannot affect the result.
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", dir.filePath(QStringLiteral("etc")).toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_DATA_DIRS", dir.filePath(QStringLiteral("share")).toUtf8());
    }
    void TearDown() override
    {
        const char* names[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"};
        for (int i = 0; i < 4; ++i) {
            // qgetenv gives an empty value for a variable that is not set, so empty means removing
            // it again.
            if (saved[i].isEmpty())
                qunsetenv(names[i]);
            else
                qputenv(names[i], saved[i]);
        }
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QList<QByteArray> saved;
};

TEST_F(HtmlHandler, IsReadFromTheDefaultApplicationsOfTheMimeLists)
{
    // With no list in any folder, the command is empty.
    EXPECT_TRUE(DefaultHtmlHandlerCommand().isEmpty());
    ASSERT_TRUE(writeText(path(QStringLiteral("share/applications/mimeapps.list")),
                          QStringLiteral("[Default Applications]\ntext/html=system.desktop\n")));
    ASSERT_TRUE(writeText(path(QStringLiteral("share/applications/system.desktop")),
                          QStringLiteral("[Desktop Entry]\nName=System\nExec=system-browser %u\n")));
    EXPECT_EQ(DefaultHtmlHandlerCommand(), QStringLiteral("system-browser %u"));

    // The user's own choice comes first; an entry that is not there is passed over.
    ASSERT_TRUE(writeText(path(QStringLiteral("config/mimeapps.list")),
                          QStringLiteral("[Added Associations]\ntext/html=other.desktop\n"
                                         "[Default Applications]\ntext/html=gone.desktop;mine.desktop;\n")));
    // The Exec line of the action group comes first in the file and must be skipped in favour of
    // the one under [Desktop Entry]. The \s in the value is the desktop file's way of writing a
    // blank, as the result shows.
    ASSERT_TRUE(writeText(path(QStringLiteral("data/applications/mine.desktop")),
                          QStringLiteral("[Desktop Action new]\nExec=wrong\n[Desktop Entry]\n"
                                         "Exec=\"/opt/My\\sBrowser/run\" \"%u\"\n")));
    EXPECT_EQ(DefaultHtmlHandlerCommand(), QStringLiteral("\"/opt/My Browser/run\" \"%u\""));
}

TEST_F(HtmlHandler, TheFallbackStartsTheProgramWithTheAddressAsOneArgumentAndNoShell)
{
    // A stand-in browser that writes each argument it gets on a line of its own.
    const QString log = path(QStringLiteral("arguments.txt"));
    const QString browser = path(QStringLiteral("bin/browser"));
    ASSERT_TRUE(writeText(
        browser, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"%1\"\n").arg(log)));
    // A newly written file is not executable, and without this right the program could not be
    // started.
    QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(writeText(path(QStringLiteral("config/mimeapps.list")),
                          QStringLiteral("[Default Applications]\ntext/html=stand-in.desktop\n")));
    ASSERT_TRUE(writeText(path(QStringLiteral("data/applications/stand-in.desktop")),
                          QStringLiteral("[Desktop Entry]\nExec=%1 --new-window \"%u\"\n").arg(browser)));

    // This file would appear only if a shell ran one of the touch commands hidden in the address.
    const QString marker = path(QStringLiteral("ran"));
    const QString address = QStringLiteral("https://example.org/?a=1;touch%20x&b=$(touch ") + marker
                            + QStringLiteral(")|`touch ") + marker + QStringLiteral("`");
    LinkOpeners openers;
    // Only the desktop opener is replaced, so the program is really started by the default one.
    openers.desktop = [](const QUrl&) { return false; }; // the desktop cannot open it
    ASSERT_TRUE(OpenUrl(address, openers));
    // Starting the program does not wait for it to end, so the log is watched for up to five
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(log).size() > 0; }, 5000));
    // The log may hold only its first line when the wait above ends. The pause leaves time for the
    // rest, and for the marker file if a shell were at work.
    QTest::qWait(200);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList arguments = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The program gets the encoded form of the address, in which blanks and other special
    // characters are percent-encoded, as one single argument.
    EXPECT_EQ(arguments, (QStringList{QStringLiteral("--new-window"), QString::fromLatin1(QUrl(address).toEncoded())}));
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(HtmlHandler, NoProgramAnywhereOpensNothingAndSaysNothing)
{
    LinkOpeners openers;
    openers.desktop = [](const QUrl&) { return false; };
    // The fixture's folders are empty, so there is no command to build a call from, and the
    // starter must not be reached even though it would report success.
    int started = 0;
    openers.startProgram = [&](const ProgramCall&) { return ++started, true; };
    EXPECT_FALSE(OpenUrl(QStringLiteral("https://example.org/"), openers));
    EXPECT_EQ(started, 0);
}

} // namespace
