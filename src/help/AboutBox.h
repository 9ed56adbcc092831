#pragma once
// The about box (バージョン情報): product name, version, and the maker's web
// and mail addresses as links, with buttons that copy them, where the build
// was given them.
#include "help/Links.h"

#include <QDialog>
class QLabel;
class QPushButton;

namespace tsubasa {

class Prompts;

// The maker's addresses this build was made with (the CMake cache variables
// TSUBASA_WEB_ADDRESS and TSUBASA_MAIL_ADDRESS); empty unless it was given them.
QString BuildWebAddress();
QString BuildMailAddress();

class AboutBox : public QDialog
{
    Q_OBJECT
public:
    // The links reach the desktop through prompts. An empty address has
    // no row: neither its link nor its copy button is shown.
    AboutBox(const QString& webAddress, const QString& mailAddress, Prompts& prompts, QWidget* parent = nullptr);

    QLabel* versionLabel = nullptr;
    QLabel* webLink = nullptr;
    QLabel* mailLink = nullptr;
    QPushButton* copyWebButton = nullptr;  // "URL:"
    QPushButton* copyMailButton = nullptr; // "Mail:"

    void openWebAddress();
    void openMailAddress();
    // Puts the address on the clipboard as plain text; an empty one leaves
    // the clipboard as it was.
    void copyWebAddress();
    void copyMailAddress();

private:
    void build();

    QString web_;
    QString mail_;
    Prompts& prompts_;
    LinkOpeners openers_;
};

} // namespace tsubasa
