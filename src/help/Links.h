#pragma once
// Opening the maker's web and mail addresses from the about box.
//
// A web address goes to the desktop first (QDesktopServices). When that
// fails, the program the desktop names as default for HTML pages is started
// directly: its command line from its desktop entry, with the field code for
// the address taken out and the address added as one argument of its own.
// No shell ever reads the command, so an address cannot run anything.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace tsubasa {

// A program and its arguments, ready for QProcess.
struct ProgramCall {
    QString program;
    QStringList arguments;
    bool operator==(const ProgramCall& o) const { return program == o.program && arguments == o.arguments; }
};

// The command line of a desktop entry's Exec key without the field code
// that stands for the address: a quoted code ("%u") goes together with the
// quotes and the character before it, an unquoted one (%u) with the
// character before it. The first of %u %U %f %F is taken, quoted forms first.
QString RemoveAddressFieldCode(const QString& command);

// Splits an Exec command line into program and arguments by the quoting
// rules of desktop entries; other field codes (%i %c %k …) are dropped and
// "%%" stands for "%". Empty when there is no program.
QStringList SplitDesktopCommand(const QString& command);

// The call that opens address with the program of command: the command
// without its field code, then the address as the last argument.
std::optional<ProgramCall> HandlerCall(const QString& command, const QString& address);

// The Exec command line of the desktop's default program for text/html,
// read from the mimeapps.list files and desktop entries of the XDG folders
// (XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_DATA_HOME, XDG_DATA_DIRS). Empty
// when none is set or its entry cannot be read.
QString DefaultHtmlHandlerCommand();

// Only web pages are opened: an address from the settings file that names a
// local file or another program is refused. Characters a web address cannot
// hold as they are (blanks, "`", "|" …) are percent-encoded on the way.
bool IsWebAddress(const QString& address);

// Ways the links reach the desktop; each left empty is the real one.
struct LinkOpeners {
    std::function<bool(const QUrl&)> desktop;             // QDesktopServices::openUrl
    std::function<QString()> htmlHandlerCommand;          // DefaultHtmlHandlerCommand
    std::function<bool(const ProgramCall&)> startProgram; // QProcess::startDetached
};

// Opens a web address; true when a program was started for it.
bool OpenUrl(const QString& address, LinkOpeners openers = LinkOpeners());

// The mail link for address: "mailto:" with the address and a subject, every
// character that a mail link cannot carry as it is percent-encoded.
QUrl MailLink(const QString& address);

// Opens a new mail to address in the user's mail program; true when the
// desktop took it.
bool OpenMailLink(const QString& address, LinkOpeners openers = LinkOpeners());

} // namespace tsubasa
