#pragma once
// The names settings dialog (名称設定): how many committee and council
// posts there are and their names, the print name of the special-support
// group, and the certificate's background picture.
#include "data/IniData.h"

#include <QDialog>
#include <QPoint>
#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace tsubasa {
class Prompts;

struct NameSettingsContext {
    IniData& ini;
    std::function<void()> loadBackground; // the designer shows BackgroundFile again
    QPoint designerPos;                   // the designer window's left, top
    int nonClientHeight = 0;
};

// path as it fits into available pixels when each text is textWidth wide:
// whole when it fits; otherwise the root ("/", "C:\") and the file name stay
// and the leading folders give way, one at a time, to a "..." folder; then
// the root goes, then the "..." too, down to the bare file name. Both "/"
// and "\" separate folders (a settings file from Windows holds "\").
QString ShortenedPath(const QString& path, const std::function<int(const QString&)>& textWidth, int available);

class NameSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // The picture is chosen and messages told through prompts.
    NameSettingsDialog(NameSettingsContext context, Prompts& prompts, QWidget* parent = nullptr);

    QTabWidget* pages = nullptr;
    QSpinBox* committeeCountSpin = nullptr;
    QSpinBox* councilCountSpin = nullptr;
    QLineEdit* specialClassNameEdit = nullptr;
    QLineEdit* backgroundEdit = nullptr;     // the path, shortened to fit
    QAction* backgroundMenuAction = nullptr; // the button at the edit's right end
    QMenu* backgroundMenu = nullptr;
    QAction* choosePictureAction = nullptr; // 画像ファイル指定
    QAction* removePictureAction = nullptr; // 画像ファイル削除
    QTableWidget* committeeNamesGrid = nullptr;
    QTableWidget* councilNamesGrid = nullptr;

    // The background picture is in force the moment it is chosen or
    // removed, whether the dialog then ends with OK or Cancel.
    void chooseBackground();
    // Takes path as the background when it gives a picture; says why not otherwise.
    void takeBackground(const QString& path);
    void removeBackground();

    // OK: counts, post names and the print name go into the settings.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildSettingsPage();
    QTableWidget* buildNamesGrid(const char* name, int rows, const std::array<QString, kMaxPosts>& names);
    void showBackgroundPath();

    NameSettingsContext ctx_;
    Prompts& prompts_;
};

} // namespace tsubasa
