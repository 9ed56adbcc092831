#pragma once
// The program's logging categories. What the user is not told but a
// support person needs to know (a recovery file that could not be written,
// a PDF left as Qt wrote it) goes to the log under one of these; Qt's rules
// switch them on or off, e.g. QT_LOGGING_RULES="tsubasa.*.debug=true".
#include <QLoggingCategory>

namespace tsubasa {

Q_DECLARE_LOGGING_CATEGORY(lcFiles) // "tsubasa.files": settings, data, recovery and layout files
Q_DECLARE_LOGGING_CATEGORY(lcPrint) // "tsubasa.print": print runs
Q_DECLARE_LOGGING_CATEGORY(lcPdf)   // "tsubasa.pdf": PDF files and their text layer
Q_DECLARE_LOGGING_CATEGORY(lcEntry) // "tsubasa.entry": name entry and roster files

} // namespace tsubasa
