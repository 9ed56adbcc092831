/*
 * Asks the desktop theme for an icon by name and passes the picture from the program's resources
 * as the fallback.
 */
#include "widgets/Icons.h"

#include <QString>

namespace tsubasa {

namespace {

QString fallbackPath(const QString& name)
{
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

} // namespace

QIcon ThemedIcon(const QString& name)
{
    return QIcon::fromTheme(name, QIcon(fallbackPath(name)));
}

QIcon ProgramIcon()
{
    return QIcon::fromTheme(QStringLiteral("tsubasa"), QIcon(fallbackPath(QStringLiteral("tsubasa"))));
}

} // namespace tsubasa
