#pragma once
// The designer's windows of their own: 印刷, 氏名入力 (the name input pad,
// with the designer shut while it is open), 名称設定 and 組 設定, each
// dialog's changes one step of the certificate model, and the help and
// about windows.
#include <QObject>
#include <QPointer>
class QMainWindow;

namespace tsubasa {

class CertificateCanvas;
class CertificateModel;
class DesignerViewCommands;
class NameInputPad;
class PrinterSession;
class Prompts;
class AppointeeTable;
struct CertificateLayout;
struct IniData;
struct PrintContext;

class DesignerSettingsCommands : public QObject
{
    Q_OBJECT
public:
    // The windows open over window, placed after its frame as view
    // measures it, and ask through prompts.
    DesignerSettingsCommands(QMainWindow& window, const DesignerViewCommands& view, IniData& ini, AppointeeTable& table,
                             CertificateLayout& layout, CertificateModel& model, CertificateCanvas& canvas,
                             PrinterSession& printers, Prompts& prompts);

    void openPrintSelection();
    // Opens the name input pad, or brings the open one to the front.
    void openNameInputPad();
    void openNameSettings();
    void openClassSettings();
    void openHelp();
    void openAbout();

    // The name input pad while it is open.
    NameInputPad* namePad() const;

private:
    PrintContext printContext();

    QMainWindow& window_;
    const DesignerViewCommands& view_;
    IniData& ini_;
    AppointeeTable& table_;
    CertificateLayout& layout_;
    CertificateModel& model_;
    CertificateCanvas& canvas_;
    PrinterSession& printers_;
    Prompts& prompts_;
    QPointer<NameInputPad> namePad_;
};

} // namespace tsubasa
