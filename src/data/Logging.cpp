/*
 * Defines once the four logging categories that the header only declares.
 */
#include "data/Logging.h"

namespace tsubasa {

Q_LOGGING_CATEGORY(lcFiles, "tsubasa.files")
Q_LOGGING_CATEGORY(lcPrint, "tsubasa.print")
Q_LOGGING_CATEGORY(lcPdf, "tsubasa.pdf")
Q_LOGGING_CATEGORY(lcEntry, "tsubasa.entry")

} // namespace tsubasa
