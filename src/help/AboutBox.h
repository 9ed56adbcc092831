#pragma once
// The about box (バージョン情報): product name, version, and the maker's web
// and mail addresses as links, with buttons that copy them.
#include "help/Links.h"

#include <QDialog>
class QLabel;
class QPushButton;

namespace tsubasa {

class Prompts;

class AboutBox : public QDialog
{
    Q_OBJECT
public:
    // webAddress and mailAddress come from the settings; the links reach
    // the desktop through prompts.
    AboutBox(const QString& webAddress, const QString& mailAddress, Prompts& prompts, QWidget* parent = nullptr);
    AboutBox(const QString& webAddress, const QString& mailAddress, QWidget* parent = nullptr);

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
