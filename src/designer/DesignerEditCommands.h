#pragma once
// The designer's 編集 menu on the certificate's layout: the edit lock, the
// layout kept as the default and read back, the certificate turned, its
// paper and its placement on the sheet, and the sample forms; each change a
// step of the certificate model. The menu's checks and the printer's paper
// follow the layout.
#include "layout/CertificateLayout.h"

#include <QObject>
class QIcon;
class QMainWindow;

namespace tsubasa {

class CertificateCanvas;
class LayoutEditor;
class PrinterSession;
class Prompts;
struct IniData;

// The lock's menu picture: a shut padlock while locked, an open one while not.
QIcon LockIcon(bool locked);

class DesignerEditCommands : public QObject
{
    Q_OBJECT
public:
    // The commands of window's menus (found there by their object names),
    // asking through prompts.
    DesignerEditCommands(QMainWindow& window, IniData& ini, CertificateLayout& layout, CertificateCanvas& canvas,
                         LayoutEditor& editor, PrinterSession& printers, Prompts& prompts);

    void toggleEditLock();
    void saveLayoutAsDefault();
    void restoreDefaultLayout();
    // 書式の見本: the landscape or the vertical portrait form, with its
    // frame as the background picture, as one undo step.
    void applySampleLayout(bool portrait);
    // 縦長の認証状 checked or not.
    void setPortrait(bool portrait);
    void setPaper(PaperSize paper);
    // 用紙全体に合わせる checked or not.
    void setSheetPlacement(bool sheet);

    // The lock's picture, and with caption its menu text too.
    void showLockState(bool locked, bool caption);
    // The menu's check and the printer's paper for the layout's orientation.
    void showOrientation(PageOrientation orientation);
    // The menu's checks and the printer's paper for the layout's paper size and placement.
    void showPaper();

private:
    QMainWindow& window_;
    IniData& ini_;
    CertificateLayout& layout_;
    CertificateCanvas& canvas_;
    LayoutEditor& editor_;
    PrinterSession& printers_;
    Prompts& prompts_;
};

} // namespace tsubasa
