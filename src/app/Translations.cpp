#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <functional>

namespace tsubasa {

namespace {

// Texts of Qt's dialogs that Qt's Japanese translation lacks: Qt 6 moved
// them to new places, which its translators have not caught up with.
struct MissingText {
    const char* context;
    const char* source;
    const char* japanese;
};

const MissingText kMissingTexts[] = {
    // The print dialog's options.
    {"QPrintSettingsOutput", "Pages", "ページ指定"},
    {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
    {"QPrintSettingsOutput", "Off", "オフ"},
    {"QPrintSettingsOutput", "Long side binding", "長辺とじ"},
    {"QPrintSettingsOutput", "Short side binding", "短辺とじ"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "ページまたは範囲をカンマで区切って指定します。範囲は二つの数をハイフンでつなぎます。"
     "例: 3,5-7,9 で 3、5、6、7、9 ページを印刷します。"},
    // The third tab of the printer's properties (プロパティ), which shows the
    // options of the printer's driver in the driver's own words.
    {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
    // The file dialog's type column.
    {"QAbstractFileIconProvider", "Folder", "フォルダ"},
    {"QAbstractFileIconProvider", "Drive", "ドライブ"},
    {"QAbstractFileIconProvider", "File", "ファイル"},
    {"QAbstractFileIconProvider", "%1 File", "%1 ファイル"},
};

// Asked only after Qt's own translation has no answer.
class MissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (!context || !sourceText)
            return {};
        for (const MissingText& text : kMissingTexts)
            if (qstrcmp(text.context, context) == 0 && qstrcmp(text.source, sourceText) == 0)
                return QString::fromUtf8(text.japanese);
        return {};
    }

    bool isEmpty() const override { return false; }
};

} // namespace

JapaneseTranslations::JapaneseTranslations()
{
    // Button texts of message boxes come from the platform theme, which
    // asks the translator; dates and numbers follow the locale.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // "qt_ja" gathers the catalogs of every Qt module (qtbase_ja among
    // them); a system that has only qtbase_ja still gets the dialogs.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto qt = std::make_unique<QTranslator>();
    if (!qt->load(QStringLiteral("qt_ja"), folder) && !qt->load(QStringLiteral("qtbase_ja"), folder))
        return;
    // The translator installed last is asked first: the gaps go in first.
    gaps_ = std::make_unique<MissingQtTexts>();
    QCoreApplication::installTranslator(gaps_.get());
    qt_ = std::move(qt);
    QCoreApplication::installTranslator(qt_.get());
}

JapaneseTranslations::~JapaneseTranslations()
{
    for (const std::unique_ptr<QTranslator>& translator : {std::cref(qt_), std::cref(gaps_)})
        if (translator)
            QCoreApplication::removeTranslator(translator.get());
}

} // namespace tsubasa
