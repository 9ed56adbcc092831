/*
 * Holds an INI file in memory as a list of sections, each a list of entries in file order, so that
 * a load followed by a save gives back key lines and stray lines that were not written to. Load
 * splits the text into entries, and lookups go through find and findSection, which take the first
 * match. Writes go through sectionForWriting and change memory only; the disk is touched when Save
 * encodes the result of ToText. Element 0 of sections_ is the unnamed block, which is why loops
 * over named sections start at 1.
 */
#include "data/IniFile.h"

#include "data/TextCodec.h"
#include "data/TextHelpers.h"

namespace tsubasa {

namespace {

// Applied on reading only: a longer value stays whole in the store and in the saved file.
constexpr int kMaxValueLength = 2047;

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Blanks around names and values are dropped; a full-width space is text.
QString TrimBlanks(const QString& text)
{
    return TrimBlanksAndControls(text);
}

bool IsBlankLine(const QString& line)
{
    return TrimBlanks(line).isEmpty();
}

// The profile functions hand back "text" and 'text' without their quotes.
QString Unquoted(const QString& value)
{
    // A lone quote is both first and last character; the length test keeps it as text.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// A value stays on its own line whatever it holds.
QString OneLine(const QString& value)
{
    QString line = value;
    // The pair goes first, so that CR LF becomes one blank and not two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

bool ParseSectionHeader(const QString& trimmedLine, QString* name)
{
    if (!trimmedLine.startsWith(QLatin1Char('[')))
        return false;
    // A header without its closing bracket runs to the end of the line: "[Page" has 5 characters,
    // and mid(1, 4) gives "Page".
    qsizetype close = trimmedLine.indexOf(QLatin1Char(']'));
    if (close < 0)
        close = trimmedLine.size();
    *name = TrimBlanks(trimmedLine.mid(1, close - 1));
    return true;
}

} // namespace

FileResult IniFile::Load(const QString& path)
{
    // Emptied before the read, so a failed Load does not leave the former contents behind.
    sections_.clear();
    sections_.append(Section{});
    firstUnreadableLine_ = 0;
    QByteArray bytes;
    if (FileResult read = ReadWholeFile(path, &bytes); !read)
        return read;

    const DecodedText decoded = DecodeFileTextChecked(bytes);
    firstUnreadableLine_ = decoded.firstUnreadableLine;
    for (const QString& line : SplitFileLines(decoded.text)) {
        const QString trimmed = TrimBlanks(line);
        QString sectionName;
        if (ParseSectionHeader(trimmed, &sectionName)) {
            // A repeated header opens a second section of the same name. Its lines are kept, but
            // findSection stops at the first one.
            sections_.append(Section{sectionName, {}});
            continue;
        }
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        Entry entry;
        // The first '=' splits the line: "A = b=c" gives key "A" and value "b=c". With no '=' (-1)
        // or nothing before it (0) the line is kept raw. A line such as ";a=b" becomes an entry
        // with key ";a", and is still written back as read.
        if (equals > 0) {
            entry.key = TrimBlanks(trimmed.left(equals));
            entry.value = TrimBlanks(trimmed.mid(equals + 1));
            entry.line = line;
        } else {
            entry.value = line;
        }
        sections_.back().entries.append(entry);
    }
    return FileResult::Done(path);
}

// Quotes come off after the trimming, so blanks inside them survive. A key that is present with an
// empty value gives an empty string, not defaultValue.
QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Entry* entry = find(section, key);
    if (!entry)
        return defaultValue;
    // Trimmed here as well, so a value written a moment ago reads as it will
    // after the file has been saved and read again.
    return Unquoted(TrimBlanks(entry->value)).left(kMaxValueLength);
}

// Where ParseInteger finds no number the result is defaultValue, even though the key may be there;
// HasKey tells the two cases apart.
int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const std::optional<int> value = ParseInteger(ReadString(section, key, QString()));
    return value.value_or(defaultValue);
}

bool IniFile::HasKey(const QString& section, const QString& key) const
{
    return find(section, key) != nullptr;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Section& target = sectionForWriting(section);
    for (Entry& entry : target.entries) {
        // Raw lines have an empty key and are passed over. The first match is the one find reads,
        // so a later duplicate is left alone.
        if (!entry.key.isEmpty() && SameName(entry.key, key)) {
            entry.key = key;
            entry.value = OneLine(value);
            // clear() makes the string null, which tells ToText to build the line from key and
            // value instead of writing the old one.
            entry.line.clear();
            return;
        }
    }
    // A new key goes after the section's last written line, before the
    // blank lines that separate it from the next section.
    qsizetype at = target.entries.size();
    // With two keys followed by two blank lines, at goes from 4 to 2 and the new key lands right
    // after the second key.
    while (at > 0 && target.entries.at(at - 1).key.isEmpty() && IsBlankLine(target.entries.at(at - 1).value))
        --at;
    target.entries.insert(at, Entry{key, OneLine(value), QString()});
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

QString IniFile::ToText() const
{
    const QLatin1String lineEnd("\r\n");
    QString text;
    for (qsizetype s = 0; s < sections_.size(); ++s) {
        const Section& section = sections_.at(s);
        if (s > 0)
            text += QLatin1Char('[') + section.name + QLatin1Char(']') + lineEnd;
        for (const Entry& entry : section.entries) {
            if (entry.key.isEmpty())
                text += entry.value;
            else if (!entry.line.isNull())
                text += entry.line;
            else
                text += entry.key + QLatin1Char('=') + entry.value;
            text += lineEnd;
        }
    }
    return text;
}

FileResult IniFile::Save(const QString& path) const
{
    return WriteFileAtomically(path, EncodeFileText(ToText()));
}

// The pointer leads into the section's entries and holds only until the store is next changed.
const IniFile::Entry* IniFile::find(const QString& section, const QString& key) const
{
    const Section* found = findSection(section);
    if (!found)
        return nullptr;
    for (const Entry& entry : found->entries) {
        if (!entry.key.isEmpty() && SameName(entry.key, key))
            return &entry;
    }
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& section)
{
    // The leading unnamed block holds the lines before the first header; it
    // is no section a key can be looked up in.
    for (qsizetype s = 1; s < sections_.size(); ++s) {
        if (SameName(sections_.at(s).name, section))
            return &sections_[s];
    }
    return nullptr;
}

const IniFile::Section* IniFile::findSection(const QString& section) const
{
    for (qsizetype s = 1; s < sections_.size(); ++s) {
        if (SameName(sections_.at(s).name, section))
            return &sections_.at(s);
    }
    return nullptr;
}

IniFile::Section& IniFile::sectionForWriting(const QString& section)
{
    if (Section* found = findSection(section))
        return *found;
    // A store that was never loaded has no unnamed block. Without this one the new section would
    // sit at index 0, where findSection would not see it and ToText would leave out its header.
    if (sections_.isEmpty())
        sections_.append(Section{});
    sections_.append(Section{section, {}});
    return sections_.back();
}

} // namespace tsubasa
