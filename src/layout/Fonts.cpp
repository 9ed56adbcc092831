#include "layout/Fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace tsubasa {

namespace {

// Each Windows face gets the Noto face first (it has a real bold weight)
// and the IPA face of the same kind as the fallback. Hand-made layout files
// often spell the names with half-width letters, so those spellings and the
// English names map the same way.
void Substitute(const QStringList& windowsFaces, const QStringList& localFaces)
{
    for (const QString& face : windowsFaces)
        QFont::insertSubstitutions(face, localFaces);
}

} // namespace

QStringList WindowsFaceNames()
{
    return {QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("ＭＳ ゴシック"),
            QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS UI Gothic")};
}

void InstallFontSubstitutions()
{
    const QString notoSerif = QStringLiteral("Noto Serif CJK JP");
    const QString notoSans = QStringLiteral("Noto Sans CJK JP");

    Substitute({QStringLiteral("ＭＳ 明朝"), QStringLiteral("MS 明朝"), QStringLiteral("MS Mincho")},
               {notoSerif, QStringLiteral("IPAMincho")});
    Substitute({QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("MS P明朝"), QStringLiteral("MS PMincho")},
               {notoSerif, QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")});
    Substitute({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS ゴシック"), QStringLiteral("MS Gothic")},
               {notoSans, QStringLiteral("IPAGothic")});
    Substitute({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS Pゴシック"), QStringLiteral("MS PGothic"),
                QStringLiteral("MS UI Gothic")},
               {notoSans, QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
}

} // namespace tsubasa
