#pragma once
// Icons of the menus, tool bars and buttons: the desktop theme's icon of the
// standard name where the theme has one, otherwise the program's own
// picture of that name (resources/icons/NAME.svg).
#include <QIcon>

namespace tsubasa {

// name is a freedesktop icon name: "application-exit", "document-print" …
QIcon ThemedIcon(const QString& name);

// The program's own icon: the installed "tsubasa" theme icon, else the
// built-in picture.
QIcon ProgramIcon();

} // namespace tsubasa
