#pragma once
// Qt's own dialogs (file, print, page setup, message-box buttons) speak
// Japanese like the rest of the program, whatever the system's language.

#include <QTranslator>
#include <memory>

namespace tsubasa {

// The translators installed into the application; they stay installed
// while this lives, so main() keeps it for the whole run.
class JapaneseTranslations
{
public:
    JapaneseTranslations();
    ~JapaneseTranslations();
    JapaneseTranslations(const JapaneseTranslations&) = delete;
    JapaneseTranslations& operator=(const JapaneseTranslations&) = delete;

    // False when Qt's Japanese translations are not installed (the dialogs
    // then stay in English).
    bool installed() const { return qt_ != nullptr; }

private:
    std::unique_ptr<QTranslator> gaps_; // what Qt's own translation lacks
    std::unique_ptr<QTranslator> qt_;   // Qt's own
};

} // namespace tsubasa
