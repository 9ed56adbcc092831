#pragma once
// An INI file with the semantics of the Windows profile functions: section
// and key names compared without case, keys and sections this program does
// not write are kept in place, integers in decimal or hexadecimal
// ("0x", "0X", "$"), values read up to 2047 characters.
#include "data/TextCodec.h"
#include <QString>
#include <QVector>

namespace tsubasa {

class IniFile
{
public:
    IniFile() = default;

    // Reads path (CP932, or UTF-8 with BOM). A missing, unreadable or too
    // large file (see ReadWholeFile) gives an empty store and says why.
    FileResult Load(const QString& path);
    // The first line of the file last loaded that held bytes standing for no
    // character (they read as U+FFFD); 0 when there was none.
    int FirstUnreadableLine() const { return firstUnreadableLine_; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool HasKey(const QString& section, const QString& key) const;

    // Replaces the value of an existing key in its place (the line takes the
    // key's spelling as written here: "Helptop" becomes "HelpTop") or adds
    // the key after the section's last line, creating the section at the end
    // when needed. Line breaks in value become spaces.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);

    // The whole file as text with CR LF line ends.
    QString ToText() const;
    // Writes through a temporary file and rename.
    FileResult Save(const QString& path) const;

private:
    struct Entry {
        QString key;   // empty for a line kept as it is (comment, blank, stray text)
        QString value; // or the raw line when key is empty
        QString line;  // a key's line as read, written back unchanged until the key is written
    };
    struct Section {
        QString name;
        QVector<Entry> entries;
    };
    const Entry* find(const QString& section, const QString& key) const;
    Section* findSection(const QString& section);
    const Section* findSection(const QString& section) const;
    Section& sectionForWriting(const QString& section);

    QVector<Section> sections_; // a leading section with an empty name holds lines before the first header
    int firstUnreadableLine_ = 0;
};

} // namespace tsubasa
