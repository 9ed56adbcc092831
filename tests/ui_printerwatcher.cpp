// The printer-list watcher with a scripted printer list.
#include "print/PrinterListWatcher.h"
#include "print/PrinterSession.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class Watcher : public ::testing::Test
{
protected:
    PrinterListWatcher& make()
    {
        watcher = std::make_unique<PrinterListWatcher>(
            session, [this] { return printers; }, [this] { return ports; });
        spy = std::make_unique<QSignalSpy>(watcher.get(), &PrinterListWatcher::printersChanged);
        return *watcher;
    }
    void usePrinter() { session.Printer(); }

    PrinterSession session;
    PrinterListSnapshot printers{{QStringLiteral("Office"), 0}, {QStringLiteral("Staff room"), 0x10}};
    QStringList ports{QStringLiteral("ipp://office"), QStringLiteral("usb://staff")};
    std::unique_ptr<PrinterListWatcher> watcher;
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(Watcher, PrinterChangesDiscardThePrinter)
{
    const struct {
        const char* what;
        std::function<void(PrinterListSnapshot&)> change;
    } cases[] = {
        {"added", [](PrinterListSnapshot& p) { p.push_back({QStringLiteral("New"), 0}); }},
        {"removed", [](PrinterListSnapshot& p) { p.removeLast(); }},
        {"renamed", [](PrinterListSnapshot& p) { p[0].name = QStringLiteral("office"); }},
        {"attributes only", [](PrinterListSnapshot& p) { p[1].attributes = 0; }},
        {"reordered", [](PrinterListSnapshot& p) { std::swap(p[0], p[1]); }},
    };
    for (const auto& c : cases) {
        printers = {{QStringLiteral("Office"), 0}, {QStringLiteral("Staff room"), 0x10}};
        PrinterListWatcher& w = make();
        usePrinter();
        c.change(printers);
        w.CheckPrinters();
        EXPECT_FALSE(session.HasPrinter()) << c.what;
        EXPECT_EQ(spy->count(), 1) << c.what;
        EXPECT_EQ(w.Printers(), printers) << c.what;
    }
}

TEST_F(Watcher, UnchangedPrintersKeepThePrinterAndReadThePorts)
{
    PrinterListWatcher& w = make();
    usePrinter();
    EXPECT_TRUE(w.Ports().isEmpty());
    w.CheckPrinters(); // the first look at the ports counts as a change
    EXPECT_TRUE(session.HasPrinter());
    EXPECT_EQ(spy->count(), 1);
    w.CheckPrinters();
    EXPECT_EQ(spy->count(), 1);
    ports << QStringLiteral("USB://STAFF"); // the same port in other letters is not added
    w.CheckPrinters();
    EXPECT_EQ(spy->count(), 1);
    ports << QStringLiteral("lpd://library");
    w.CheckPrinters();
    EXPECT_EQ(spy->count(), 2);
    EXPECT_TRUE(session.HasPrinter()) << "a port change keeps the printer";
}

TEST_F(Watcher, NoPrintersAtAllIsNoChange)
{
    printers.clear();
    ports.clear();
    PrinterListWatcher& w = make();
    usePrinter();
    w.CheckPrinters();
    EXPECT_TRUE(session.HasPrinter());
    EXPECT_EQ(spy->count(), 0);
}

TEST_F(Watcher, AChangeDuringAPrintJobWaitsForItsEnd)
{
    PrinterListWatcher& w = make();
    usePrinter();
    session.BeginJob();
    printers.push_back({QStringLiteral("New"), 0});
    w.CheckPrinters();
    EXPECT_TRUE(session.HasPrinter()) << "the open job keeps its printer";
    session.EndJob();
    EXPECT_FALSE(session.HasPrinter());
}

TEST(PrinterSessionTest, ANewPrinterStartsInLandscapeAndKeepsTheUsersChoice)
{
    PrinterSession session;
    EXPECT_EQ(session.Printer().pageLayout().orientation(), QPageLayout::Landscape);
    session.Printer().setPageOrientation(QPageLayout::Portrait);
    EXPECT_EQ(session.Printer().pageLayout().orientation(), QPageLayout::Portrait);
    session.Discard();
    EXPECT_EQ(session.Printer().pageLayout().orientation(), QPageLayout::Landscape);
}

} // namespace
