#pragma once
// Qt's own dialogs (file, print, page setup, message-box buttons) speak
// Japanese like the rest of the program, whatever the system's language.

class QCoreApplication;

// Loads Qt's Japanese translations into app. False when they are not
// installed (the dialogs then stay in English).
bool InstallJapaneseTranslations(QCoreApplication& app);
