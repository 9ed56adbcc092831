/*
 * Opens web and mail addresses, and finds and splits the command line of the desktop's HTML
 * program when the desktop itself does not take a web address. OpenUrl checks the address, tries
 * the desktop opener, and on failure passes the result of DefaultHtmlHandlerCommand through
 * HandlerCall to the program starter. HandlerCall removes the address field code, splits the rest
 * into arguments and adds the address last. Mail takes the desktop step alone. The functions share
 * no changing state, and the openers can be replaced by the caller.
 */
#include "help/Links.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrlQuery>

namespace tsubasa {

namespace {

// The order counts: RemoveAddressFieldCode takes the first code of this list that occurs, not the
// one that stands first in the command.
const QStringList kAddressFieldCodes{QStringLiteral("%u"), QStringLiteral("%U"), QStringLiteral("%f"),
                                     QStringLiteral("%F")};

// Removes length characters at position, together with the character
// before them (the blank that separated the field code).
QString removeWithCharacterBefore(QString command, int position, int length)
{
    // A code at the very start has no character before it, and qMax keeps the start at 0. In
    // "viewer %u" the code is at 7, so 3 characters go from 6 on and "viewer" is left.
    const int start = qMax(0, position - 1);
    return command.remove(start, position - start + length);
}

// Drops the field codes of one argument; "%%" stands for "%".
QString withoutFieldCodes(const QString& argument)
{
    QString result;
    for (int i = 0; i < argument.size(); ++i) {
        // A percent sign and the character after it are taken as a pair: "--icon=%i" becomes
        // "--icon=" and "100%%" becomes "100%". A single percent sign at the end has no partner
        // and is kept.
        if (argument.at(i) == QLatin1Char('%') && i + 1 < argument.size()) {
            if (argument.at(i + 1) == QLatin1Char('%'))
                result += QLatin1Char('%');
            ++i;
            continue;
        }
        result += argument.at(i);
    }
    return result;
}

// Finds arguments that are nothing but a field code. They have to be dropped whole, as
// withoutFieldCodes would turn them into empty arguments that the program would still receive.
// "%%" is no match, because its second character is not a letter.
bool isFieldCode(const QString& argument)
{
    return argument.size() == 2 && argument.at(0) == QLatin1Char('%') && argument.at(1).isLetter();
}

// The general escapes of desktop-entry string values: \s \n \t \r \\.
QString unescapeValue(const QString& value)
{
    QString result;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            result += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            result += QLatin1Char(' ');
            break;
        case 'n':
            result += QLatin1Char('\n');
            break;
        case 't':
            result += QLatin1Char('\t');
            break;
        case 'r':
            result += QLatin1Char('\r');
            break;
        case '\\':
            result += QLatin1Char('\\');
            break;
        // Unknown pairs stay as they are, backslash included. An escaped quote thus reaches
        // SplitDesktopCommand unchanged, which has its own rule for it.
        default:
            result += c;
            result += next;
            break;
        }
    }
    return result;
}

// The value of key in [section] of a desktop-entry style file, unescaped;
// empty when the file, the section or the key is missing.
QString keyFileValue(const QString& path, const QString& section, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // Holds the name of the section being read; it is empty until the first header line.
    QString current;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2);
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // The line is split at its first "=", so the value may contain more of them. The first
        // match ends the search, and a key with an empty value gives the same result as a missing
        // one.
        if (current == section && equals > 0 && line.left(equals).trimmed() == key)
            return unescapeValue(line.mid(equals + 1).trimmed());
    }
    return QString();
}

// Splits a colon-separated list of folders. A variable that is set but empty counts as unset, and
// empty entries are skipped.
QStringList folderList(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return (value.isEmpty() ? fallback : value).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// The same rule for a variable that names one folder; the fallback is a path relative to the home
// folder.
QString homeFolder(const char* variable, const QString& fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QDir::home().filePath(fallbackBelowHome) : value;
}

} // namespace

QString RemoveAddressFieldCode(const QString& command)
{
    for (const QString& code : kAddressFieldCodes) {
        // The quotes are part of the search text, hence the 2 added to the length. In viewer "%u"
        // the match is at 7 and 4 long, so 5 characters go, the blank included.
        const int p = int(command.indexOf(QLatin1Char('"') + code + QLatin1Char('"')));
        if (p >= 0)
            return removeWithCharacterBefore(command, p, int(code.size()) + 2);
    }
    // Reached when no code stands in quotes. One code is removed in all; SplitDesktopCommand drops
    // the others.
    for (const QString& code : kAddressFieldCodes) {
        const int p = int(command.indexOf(code));
        if (p >= 0)
            return removeWithCharacterBefore(command, p, int(code.size()));
    }
    return command;
}

QStringList SplitDesktopCommand(const QString& command)
{
    QStringList arguments;
    QString current;
    // Kept apart from current being empty, so that a pair of quotes with nothing between them
    // still gives an empty argument.
    bool inArgument = false;
    bool quoted = false;
    for (int i = 0; i < command.size(); ++i) {
        const QChar c = command.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A closing quote does not end the argument; a blank does. So a"b c"d becomes the
                // single argument ab cd.
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < command.size()
                       && QStringLiteral("\"`$\\").contains(command.at(i + 1))) {
                // Inside quotes a backslash escapes a quote, a backtick, a dollar sign or another
                // backslash, and the increment skips the escaped character. Before other
                // characters, and outside quotes, it is an ordinary character.
                current += command.at(++i);
            } else {
                current += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            inArgument = true;
            if (c == QLatin1Char('"'))
                quoted = true;
            else
                current += c;
        }
    }
    // The last argument has no blank after it to end it. An unclosed quote takes in everything up
    // to the end.
    if (inArgument)
        arguments << current;

    // Field codes are handled after the split, so removing them cannot shift the bounds between
    // arguments.
    QStringList result;
    for (const QString& argument : arguments)
        if (!isFieldCode(argument))
            result << withoutFieldCodes(argument);
    return result;
}

// For viewer --new "%u" the program is viewer and the arguments are --new and the address. The
// address is added after the split, so blanks or quotes in it cannot make further arguments. There
// is no call when the command is empty or its program name is.
std::optional<ProgramCall> HandlerCall(const QString& command, const QString& address)
{
    QStringList arguments = SplitDesktopCommand(RemoveAddressFieldCode(command));
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return std::nullopt;
    ProgramCall call;
    call.program = arguments.takeFirst();
    call.arguments = arguments << address;
    return call;
}

QString DefaultHtmlHandlerCommand()
{
    // The order of these lists is the order of preference: the user's own folder comes before the
    // system's.
    QStringList configFolders{homeFolder("XDG_CONFIG_HOME", QStringLiteral(".config"))};
    configFolders << folderList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    QStringList dataFolders{homeFolder("XDG_DATA_HOME", QStringLiteral(".local/share"))};
    dataFolders << folderList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));

    QStringList lists;
    for (const QString& folder : configFolders)
        lists << QDir(folder).filePath(QStringLiteral("mimeapps.list"));
    for (const QString& folder : dataFolders)
        lists << QDir(folder).filePath(QStringLiteral("applications/mimeapps.list"))
              << QDir(folder).filePath(QStringLiteral("applications/defaults.list"));

    // Every list is searched for text/html before the http handler is tried in any of them.
    for (const QString& type : {QStringLiteral("text/html"), QStringLiteral("x-scheme-handler/http")}) {
        for (const QString& list : lists) {
            const QStringList ids = keyFileValue(list, QStringLiteral("Default Applications"), type)
                                        .split(QLatin1Char(';'), Qt::SkipEmptyParts);
            // A value may name several entries separated by ";". Each is looked up in all data
            // folders, and one without a readable Exec is passed over for the next. The command is
            // returned with its field codes, which HandlerCall deals with.
            for (const QString& id : ids) {
                for (const QString& folder : dataFolders) {
                    const QString entry = QDir(folder).filePath(QStringLiteral("applications/") + id.trimmed());
                    const QString command = keyFileValue(entry, QStringLiteral("Desktop Entry"),
                                                         QStringLiteral("Exec"));
                    if (!command.isEmpty())
                        return command;
                }
            }
        }
    }
    return QString();
}

bool IsWebAddress(const QString& address)
{
    const QUrl url(address.trimmed());
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

// The openers come by value, so the defaults filled in below stay in this call.
bool OpenUrl(const QString& address, LinkOpeners openers)
{
    if (!IsWebAddress(address))
        return false;
    const QUrl url(address.trimmed());
    if (!openers.desktop)
        openers.desktop = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
    if (!openers.htmlHandlerCommand)
        openers.htmlHandlerCommand = [] { return DefaultHtmlHandlerCommand(); };
    if (!openers.startProgram)
        openers.startProgram = [](const ProgramCall& call) {
            return QProcess::startDetached(call.program, call.arguments);
        };
    if (openers.desktop(url))
        return true;
    // The handler is looked up only after the desktop has failed, as this reads files. The encoded
    // address is pure ASCII, so Latin-1 loses nothing.
    const std::optional<ProgramCall> call = HandlerCall(openers.htmlHandlerCommand(),
                                                        QString::fromLatin1(url.toEncoded()));
    // Without a call nothing is started and the result is false.
    return call && openers.startProgram(*call);
}

// Path and query are set separately, so QUrl puts the "?" between them and encodes the Japanese
// subject when the link is written out.
QUrl MailLink(const QString& address)
{
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(address.trimmed());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("『のんびりポン！』について"));
    link.setQuery(query);
    return link;
}

// The one check is for an "@"; an empty address fails it, and the desktop is not asked.
bool OpenMailLink(const QString& address, LinkOpeners openers)
{
    if (!address.contains(QLatin1Char('@')))
        return false;
    if (!openers.desktop)
        openers.desktop = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
    return openers.desktop(MailLink(address));
}

} // namespace tsubasa
