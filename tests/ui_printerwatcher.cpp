// The printer-list watcher with a scripted printer list.
#include "print/PrinterListWatcher.h"
#include "print/PrinterSession.h"

#include <gtest/gtest.h>

using namespace tsubasa;

namespace {

// The watcher reads its printers from the printers member through a callback, so a test changes
// the system's list by editing that member and then calling check(). The session is shared by the
// watcher and the test, which looks there for whether the printer was kept or discarded.
class Watcher : public ::testing::Test
{
protected:
    // The list has to be set before this call and changed after it, because the watcher compares
    // later lists with the one it starts from. The count starts again at 0 for the new watcher.
    PrinterListWatcher& make()
    {
        watcher = std::make_unique<PrinterListWatcher>(session, [this] { return printers; });
        changes = 0;
        return *watcher;
    }
    // Checks the printers as the watcher does when the program becomes
    // active again, counting the changes it saw.
    void check(PrinterListWatcher& w)
    {
        if (w.CheckPrinters())
            ++changes;
    }
    // Printer() creates the printer on first use. Without this call there would be nothing to
    // discard and HasPrinter() would be false from the start.
    void usePrinter() { session.Printer(); }

    // Declared before watcher, so it is destroyed after it. The watcher is built on this session.
    PrinterSession session;
    static PrinterListSnapshot twoPrinters()
    {
        return {{QStringLiteral("Office"), QStringLiteral("2F")}, {QStringLiteral("Staff room"), QStringLiteral("1F")}};
    }

    PrinterListSnapshot printers = twoPrinters();
    std::unique_ptr<PrinterListWatcher> watcher;
    int changes = 0;
};

TEST_F(Watcher, PrinterChangesDiscardThePrinter)
{
    // Each case makes a single edit. The new name differs from the old one only in the case of a
    // letter, "Office" to "office", and the reordered list holds the same two printers, so both
    // case and order count.
    const struct {
        const char* what;
        std::function<void(PrinterListSnapshot&)> change;
    } cases[] = {
        {"added",
         [](PrinterListSnapshot& p) {
             p.push_back({QStringLiteral("New"), QString()});
         }},
        {"removed", [](PrinterListSnapshot& p) { p.removeLast(); }},
        {"renamed", [](PrinterListSnapshot& p) { p[0].name = QStringLiteral("office"); }},
        {"moved to another port", [](PrinterListSnapshot& p) { p[1].port = QStringLiteral("3F"); }},
        {"reordered", [](PrinterListSnapshot& p) { std::swap(p[0], p[1]); }},
    };
    for (const auto& c : cases) {
        printers = twoPrinters();
        PrinterListWatcher& w = make();
        usePrinter();
        c.change(printers);
        check(w);
        EXPECT_FALSE(session.HasPrinter()) << c.what;
        EXPECT_EQ(changes, 1) << c.what;
        EXPECT_EQ(w.Printers(), printers) << c.what;
    }
}

TEST_F(Watcher, UnchangedPrintersKeepThePrinter)
{
    PrinterListWatcher& w = make();
    usePrinter();
    // The address identifies the printer object, which shows that it is the same one and not an
    // equal replacement.
    QPrinter* held = &session.Printer();
    check(w);
    check(w);
    EXPECT_EQ(changes, 0);
    // This is checked before Printer() is called again, since that call would create a new printer
    // and hide a discard.
    EXPECT_TRUE(session.HasPrinter());
    EXPECT_EQ(&session.Printer(), held) << "the teacher's printer settings stay";
}

TEST_F(Watcher, NoPrintersAtAllIsNoChange)
{
    // The list is empty before the watcher is made, so the check compares one empty list with
    // another.
    printers.clear();
    PrinterListWatcher& w = make();
    usePrinter();
    check(w);
    EXPECT_TRUE(session.HasPrinter());
    EXPECT_EQ(changes, 0);
}

// A dialog, a preview or a print run holds the printer while the user
// switches to another program and a queue changes there: the printer it
// holds must stay alive until the last of them lets go.
TEST_F(Watcher, APrinterInUseIsDiscardedOnlyWhenTheLastUserLetsGo)
{
    PrinterListWatcher& w = make();
    auto dialog = std::make_unique<PrinterSession::Use>(session);
    QPrinter* held = &dialog->printer();
    auto preview = std::make_unique<PrinterSession::Use>(session);
    EXPECT_EQ(&preview->printer(), held) << "every user shares the current printer";

    printers.push_back({QStringLiteral("New"), QString()});
    check(w);
    EXPECT_TRUE(session.HasPrinter());
    EXPECT_EQ(&session.Printer(), held) << "a printer in use is never replaced";
    held->setPageOrientation(QPageLayout::Portrait); // still a live object
    // The change is reported at once, although the discard itself waits for the users of the
    // printer.
    EXPECT_EQ(changes, 1);

    dialog.reset();
    EXPECT_TRUE(session.HasPrinter()) << "the preview still uses it";
    preview.reset();
    EXPECT_FALSE(session.HasPrinter()) << "the discard happens once nobody uses it";
    // The old printer was turned to portrait above, so landscape here shows that Printer() made a
    // new one.
    EXPECT_EQ(session.Printer().pageLayout().orientation(), QPageLayout::Landscape) << "a fresh printer";
}

TEST(PrinterSessionTest, ANewPrinterStartsInLandscapeAndKeepsTheUsersChoice)
{
    PrinterSession session;
    EXPECT_EQ(session.Printer().pageLayout().orientation(), QPageLayout::Landscape);
    session.Printer().setPageOrientation(QPageLayout::Portrait);
    EXPECT_EQ(session.Printer().pageLayout().orientation(), QPageLayout::Portrait);
    // Nothing holds a Use of the session here, so the printer goes at once and the next call to
    // Printer() starts from landscape again.
    session.Discard();
    EXPECT_EQ(session.Printer().pageLayout().orientation(), QPageLayout::Landscape);
}

} // namespace
