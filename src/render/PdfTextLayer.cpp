#include "render/PdfTextLayer.h"

#include <QByteArrayView>
#include <QFile>
#include <QGlyphRun>
#include <QSaveFile>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// ---- the faces drawn -----------------------------------------------------

quint16 BigEndian16(const QByteArray& data, qsizetype at)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(data.constData()) + at);
}

// The PostScript name (name ID 6) from the face's 'name' table: the name Qt
// gives the embedded font in the PDF.
QByteArray PostScriptName(const QRawFont& font)
{
    const QByteArray table = font.fontTable("name");
    if (table.size() < 6)
        return {};
    const int count = BigEndian16(table, 2);
    const int storage = BigEndian16(table, 4);
    QByteArray macName;
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i);
        if (record + 12 > table.size())
            break;
        const quint16 platform = BigEndian16(table, record);
        const quint16 nameId = BigEndian16(table, record + 6);
        const quint16 length = BigEndian16(table, record + 8);
        const qsizetype start = storage + qsizetype(BigEndian16(table, record + 10));
        if (nameId != 6 || start + length > table.size())
            continue;
        if (platform == 0 || platform == 3) { // UTF-16BE
            QString name;
            for (qsizetype at = start; at + 1 < start + length; at += 2)
                name += QChar(BigEndian16(table, at));
            return name.toLatin1();
        }
        if (platform == 1 && macName.isEmpty())
            macName = table.mid(start, length);
    }
    return macName;
}

} // namespace

int DrawnTexts::FaceOf(const QRawFont& font)
{
    const auto known = faceOfFont_.constFind(font);
    if (known != faceOfFont_.constEnd())
        return *known;
    // Sizes of one face are one font in the PDF.
    const QByteArray name = PostScriptName(font);
    int index = -1;
    for (int i = 0; i < faces_.size() && !name.isEmpty(); ++i)
        if (faces_[i].postScriptName == name)
            index = i;
    if (index < 0) {
        faces_.append(Face{name, font, {}, {}});
        index = int(faces_.size() - 1);
    }
    faceOfFont_.insert(font, index);
    return index;
}

void DrawnTexts::Add(const QFont& font, const QString& text)
{
    if (text.isEmpty())
        return;
    FontNotes& notes = fonts_[font];
    if (notes.texts.contains(text))
        return;
    notes.texts.insert(text);

    // Only a cluster not drawn with this font before can bring a new glyph.
    QList<std::pair<int, int>> fresh;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (int start = 0; start < text.size();) {
        int end = int(finder.toNextBoundary());
        if (end <= start)
            end = int(text.size());
        const QString cluster = text.mid(start, end - start);
        if (!notes.clusters.contains(cluster)) {
            notes.clusters.insert(cluster);
            fresh.append({start, end - start});
        }
        start = end;
    }
    if (fresh.isEmpty())
        return;

    // Shaped as the painter shapes it, so that fallback faces and
    // substituted glyphs come out as drawn.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const auto& [from, length] : fresh) {
        const QString cluster = text.mid(from, length);
        bool first = true;
        for (const QGlyphRun& run : layout.glyphRuns(from, length)) {
            Face& face = faces_[FaceOf(run.rawFont())];
            for (quint32 glyph : run.glyphIndexes()) {
                if (glyph != 0 && !face.text.contains(glyph)) {
                    face.glyphs.append(glyph);
                    face.text.insert(glyph, first ? cluster : QString());
                }
                first = false;
            }
        }
    }
}

namespace {

// ---- PDF syntax ----------------------------------------------------------

bool IsWhite(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c)
{
    switch (c) {
    case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%':
        return true;
    default:
        return false;
    }
}

bool IsRegular(char c) { return !IsWhite(c) && !IsDelimiter(c); }

bool StartsAt(const QByteArray& data, qsizetype at, QByteArrayView what)
{
    return at >= 0 && at <= data.size() && QByteArrayView(data).sliced(at).startsWith(what);
}

qsizetype SkipWhite(const QByteArray& data, qsizetype at)
{
    while (at < data.size()) {
        if (IsWhite(data[at])) {
            ++at;
        } else if (data[at] == '%') {
            while (at < data.size() && data[at] != '\n' && data[at] != '\r')
                ++at;
        } else {
            break;
        }
    }
    return at;
}

qsizetype TokenEnd(const QByteArray& data, qsizetype at)
{
    while (at < data.size() && IsRegular(data[at]))
        ++at;
    return at;
}

std::optional<qint64> Unsigned(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 15)
        return std::nullopt;
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<qint64> UnsignedAt(const QByteArray& data, qsizetype from, qsizetype to)
{
    return Unsigned(QByteArrayView(data).sliced(from, to - from));
}

// The end of the value (number, name, string, array, dictionary or "12 0 R")
// that starts at `at`, or -1 when it is malformed.
qsizetype SkipValue(const QByteArray& data, qsizetype at, int depth = 0)
{
    at = SkipWhite(data, at);
    if (at >= data.size() || depth > 32)
        return -1;
    const char c = data[at];
    if (StartsAt(data, at, "<<")) {
        at += 2;
        for (;;) {
            at = SkipWhite(data, at);
            if (StartsAt(data, at, ">>"))
                return at + 2;
            if (at >= data.size() || data[at] != '/')
                return -1;
            at = SkipValue(data, TokenEnd(data, at + 1), depth + 1);
            if (at < 0)
                return -1;
        }
    }
    if (c == '<') {
        const qsizetype close = data.indexOf('>', at);
        return close < 0 ? -1 : close + 1;
    }
    if (c == '(') {
        int open = 0;
        for (; at < data.size(); ++at) {
            if (data[at] == '\\')
                ++at;
            else if (data[at] == '(')
                ++open;
            else if (data[at] == ')' && --open == 0)
                return at + 1;
        }
        return -1;
    }
    if (c == '[') {
        ++at;
        for (;;) {
            at = SkipWhite(data, at);
            if (at >= data.size())
                return -1;
            if (data[at] == ']')
                return at + 1;
            at = SkipValue(data, at, depth + 1);
            if (at < 0)
                return -1;
        }
    }
    if (c == '/')
        return TokenEnd(data, at + 1);
    if (!IsRegular(c))
        return -1;
    const qsizetype end = TokenEnd(data, at);
    if (UnsignedAt(data, at, end)) {
        // "12 0 R" is one value.
        const qsizetype generation = SkipWhite(data, end);
        const qsizetype generationEnd = TokenEnd(data, generation);
        if (generationEnd > generation && UnsignedAt(data, generation, generationEnd)) {
            const qsizetype r = SkipWhite(data, generationEnd);
            if (r < data.size() && data[r] == 'R' && TokenEnd(data, r) == r + 1)
                return r + 1;
        }
    }
    return end;
}

using PdfDict = QHash<QByteArray, QByteArray>;

// Reads the dictionary at `at` as key → the value's text; returns the
// position after it, or -1.
qsizetype ReadDict(const QByteArray& data, qsizetype at, PdfDict* dict)
{
    at = SkipWhite(data, at);
    if (!StartsAt(data, at, "<<"))
        return -1;
    at += 2;
    for (;;) {
        at = SkipWhite(data, at);
        if (StartsAt(data, at, ">>"))
            return at + 2;
        if (at >= data.size() || data[at] != '/')
            return -1;
        const qsizetype keyEnd = TokenEnd(data, at + 1);
        const qsizetype value = SkipWhite(data, keyEnd);
        const qsizetype valueEnd = SkipValue(data, value);
        if (valueEnd < 0)
            return -1;
        dict->insert(data.mid(at, keyEnd - at), data.mid(value, valueEnd - value));
        at = valueEnd;
    }
}

// A name value without its slash, #xx escapes decoded; empty when not a name.
QByteArray NameValue(const QByteArray& value)
{
    if (!value.startsWith('/'))
        return {};
    QByteArray name;
    for (qsizetype i = 1; i < value.size(); ++i) {
        if (value[i] == '#' && i + 2 < value.size()) {
            bool ok = false;
            const int code = value.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                name += char(code);
                i += 2;
                continue;
            }
        }
        name += value[i];
    }
    return name;
}

// The object number of a reference "12 0 R".
std::optional<int> RefValue(const QByteArray& value)
{
    const QList<QByteArray> parts = value.simplified().split(' ');
    if (parts.size() != 3 || parts[2] != "R" || !Unsigned(parts[1]))
        return std::nullopt;
    const auto number = Unsigned(parts[0]);
    if (!number || *number > 100000000)
        return std::nullopt;
    return int(*number);
}

// ---- file layout: cross-reference table and objects ----------------------

struct XrefEntry {
    int object = 0;
    qsizetype offset = 0;
    qsizetype at = 0; // where its ten offset digits are in the file
    bool inUse = false;
};

struct PdfLayout {
    QList<XrefEntry> entries;
    QHash<int, qsizetype> offsets; // objects in use
    qsizetype xrefAt = 0;
    qsizetype startxrefNumber = 0; // where the number after "startxref" is
    qsizetype startxrefNumberEnd = 0;
};

// Reads the one classic cross-reference table and trailer that Qt writes.
// Incremental updates, cross-reference streams and encryption are refused.
std::optional<PdfLayout> ReadLayout(const QByteArray& data)
{
    if (!data.startsWith("%PDF-"))
        return std::nullopt;
    const qsizetype startxref = data.lastIndexOf("startxref");
    if (startxref < 0)
        return std::nullopt;
    PdfLayout layout;
    layout.startxrefNumber = SkipWhite(data, startxref + 9);
    layout.startxrefNumberEnd = TokenEnd(data, layout.startxrefNumber);
    const auto xref = UnsignedAt(data, layout.startxrefNumber, layout.startxrefNumberEnd);
    if (!xref || *xref >= startxref || !StartsAt(data, *xref, "xref"))
        return std::nullopt;
    layout.xrefAt = *xref;

    qsizetype at = layout.xrefAt + 4;
    for (;;) {
        at = SkipWhite(data, at);
        if (StartsAt(data, at, "trailer"))
            break;
        const qsizetype firstEnd = TokenEnd(data, at);
        const auto first = UnsignedAt(data, at, firstEnd);
        const qsizetype countAt = SkipWhite(data, firstEnd);
        const qsizetype countEnd = TokenEnd(data, countAt);
        const auto count = UnsignedAt(data, countAt, countEnd);
        if (!first || !count || *first + *count > 10000000)
            return std::nullopt;
        at = SkipWhite(data, countEnd);
        // Each entry is "oooooooooo ggggg n" and a two-byte line end.
        for (qint64 i = 0; i < *count; ++i, at += 20) {
            if (at + 20 > data.size() || data[at + 10] != ' ' || data[at + 16] != ' '
                || (data[at + 17] != 'n' && data[at + 17] != 'f') || !IsWhite(data[at + 18])
                || !IsWhite(data[at + 19]))
                return std::nullopt;
            const auto offset = UnsignedAt(data, at, at + 10);
            if (!offset || !UnsignedAt(data, at + 11, at + 16))
                return std::nullopt;
            XrefEntry entry{int(*first + i), *offset, at, data[at + 17] == 'n'};
            layout.entries.append(entry);
            if (entry.inUse)
                layout.offsets.insert(entry.object, entry.offset);
        }
    }
    PdfDict trailer;
    if (ReadDict(data, at + 7, &trailer) < 0 || trailer.contains("/Prev") || trailer.contains("/Encrypt")
        || trailer.contains("/XRefStm"))
        return std::nullopt;
    return layout;
}

struct ObjectStart {
    qsizetype begin = 0; // "12 0 obj"
    qsizetype body = 0;  // just after "obj"
    int generation = 0;
};

std::optional<ObjectStart> FindObject(const QByteArray& data, const PdfLayout& layout, int object)
{
    const auto found = layout.offsets.constFind(object);
    if (found == layout.offsets.constEnd() || *found >= layout.xrefAt)
        return std::nullopt;
    const qsizetype begin = *found;
    const qsizetype numberEnd = TokenEnd(data, begin);
    const qsizetype generationAt = SkipWhite(data, numberEnd);
    const qsizetype generationEnd = TokenEnd(data, generationAt);
    const qsizetype keyword = SkipWhite(data, generationEnd);
    const auto number = UnsignedAt(data, begin, numberEnd);
    const auto generation = UnsignedAt(data, generationAt, generationEnd);
    if (!number || *number != object || !generation || *generation > 65535 || !StartsAt(data, keyword, "obj")
        || TokenEnd(data, keyword) != keyword + 3)
        return std::nullopt;
    return ObjectStart{begin, keyword + 3, int(*generation)};
}

std::optional<qint64> IntegerObject(const QByteArray& data, const PdfLayout& layout, int object)
{
    const auto start = FindObject(data, layout, object);
    if (!start)
        return std::nullopt;
    const qsizetype at = SkipWhite(data, start->body);
    return UnsignedAt(data, at, TokenEnd(data, at));
}

std::optional<QByteArray> Inflate(QByteArrayView packed)
{
    z_stream zip{};
    if (inflateInit(&zip) != Z_OK)
        return std::nullopt;
    zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    zip.avail_in = uInt(packed.size());
    QByteArray unpacked;
    char buffer[16384];
    int status = Z_OK;
    while (status == Z_OK && unpacked.size() < (16 << 20)) {
        zip.next_out = reinterpret_cast<Bytef*>(buffer);
        zip.avail_out = sizeof buffer;
        status = inflate(&zip, Z_NO_FLUSH);
        unpacked.append(buffer, qsizetype(sizeof buffer - zip.avail_out));
    }
    inflateEnd(&zip);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return unpacked;
}

// The dictionary that is object `object`.
std::optional<PdfDict> ObjectDict(const QByteArray& data, const PdfLayout& layout, int object)
{
    const auto start = FindObject(data, layout, object);
    PdfDict dict;
    if (!start || !StartsAt(data, SkipWhite(data, start->body), "<<") || ReadDict(data, start->body, &dict) < 0)
        return std::nullopt;
    return dict;
}

// A dictionary value, written in place or as a reference.
std::optional<PdfDict> DictValue(const QByteArray& data, const PdfLayout& layout, const QByteArray& value)
{
    if (const auto ref = RefValue(value))
        return ObjectDict(data, layout, *ref);
    PdfDict dict;
    if (ReadDict(value, 0, &dict) < 0)
        return std::nullopt;
    return dict;
}

struct PdfStream {
    ObjectStart start;
    qsizetype end = 0; // just after "endobj"
    bool compressed = false;
    QByteArray content;
};

// A stream object, its content decoded. Only unfiltered and plain Flate
// streams are read.
std::optional<PdfStream> ReadStream(const QByteArray& data, const PdfLayout& layout, int object)
{
    const auto start = FindObject(data, layout, object);
    if (!start)
        return std::nullopt;
    PdfDict dict;
    qsizetype at = ReadDict(data, start->body, &dict);
    if (at < 0)
        return std::nullopt;
    at = SkipWhite(data, at);
    if (!StartsAt(data, at, "stream"))
        return std::nullopt;
    at += 6;
    if (StartsAt(data, at, "\r\n"))
        at += 2;
    else if (StartsAt(data, at, "\n"))
        at += 1;
    else
        return std::nullopt;

    const QByteArray lengthValue = dict.value("/Length");
    std::optional<qint64> length = Unsigned(lengthValue);
    if (!length)
        if (const auto ref = RefValue(lengthValue))
            length = IntegerObject(data, layout, *ref);
    if (!length || at + *length > layout.xrefAt)
        return std::nullopt;
    qsizetype after = SkipWhite(data, at + *length);
    if (!StartsAt(data, after, "endstream"))
        return std::nullopt;
    after = SkipWhite(data, after + 9);
    if (!StartsAt(data, after, "endobj"))
        return std::nullopt;

    PdfStream stream{*start, after + 6, false, {}};
    const QByteArrayView raw = QByteArrayView(data).sliced(at, *length);
    const QByteArray filter = dict.value("/Filter").simplified();
    if (dict.contains("/DecodeParms"))
        return std::nullopt;
    if (filter.isEmpty()) {
        stream.content = raw.toByteArray();
    } else if (filter == "/FlateDecode" || filter == "[/FlateDecode]" || filter == "[ /FlateDecode ]") {
        const auto unpacked = Inflate(raw);
        if (!unpacked)
            return std::nullopt;
        stream.compressed = true;
        stream.content = *unpacked;
    } else {
        return std::nullopt;
    }
    return stream;
}

std::optional<QByteArray> Deflate(const QByteArray& content)
{
    QByteArray packed(qsizetype(compressBound(uLong(content.size()))), Qt::Uninitialized);
    uLongf size = uLongf(packed.size());
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(content.constData()),
                  uLong(content.size()), Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return std::nullopt;
    packed.resize(qsizetype(size));
    return packed;
}

// A whole stream object with new content, compressed again when it was.
std::optional<QByteArray> StreamObject(int object, const PdfStream& old, const QByteArray& content)
{
    const auto packed = old.compressed ? Deflate(content) : content;
    if (!packed)
        return std::nullopt;
    return QByteArray::number(object) + ' ' + QByteArray::number(old.start.generation) + " obj\n<< /Length "
        + QByteArray::number(packed->size()) + (old.compressed ? " /Filter /FlateDecode" : "") + " >>\nstream\n"
        + *packed + "\nendstream\nendobj";
}

struct PdfFont {
    int object = 0;
    QByteArray baseFont;
    int toUnicode = 0;
};

struct PdfPage {
    int contents = 0;
    QHash<QByteArray, int> fonts; // resource name → font object
};

struct PdfObjects {
    QList<PdfFont> fonts; // Type0 fonts with a ToUnicode map
    QList<PdfPage> pages;
};

QHash<QByteArray, int> PageFonts(const QByteArray& data, const PdfLayout& layout, const PdfDict& page)
{
    QHash<QByteArray, int> fonts;
    const auto resources = DictValue(data, layout, page.value("/Resources"));
    const auto fontDict = resources ? DictValue(data, layout, resources->value("/Font")) : std::nullopt;
    if (!fontDict)
        return fonts;
    for (auto it = fontDict->constBegin(); it != fontDict->constEnd(); ++it)
        if (const auto ref = RefValue(it.value()))
            fonts.insert(NameValue(it.key()), *ref);
    return fonts;
}

// The fonts and pages of the file; nothing when an object is not where the
// cross-reference table says.
std::optional<PdfObjects> ReadObjects(const QByteArray& data, const PdfLayout& layout)
{
    PdfObjects objects;
    for (const XrefEntry& entry : layout.entries) {
        if (!entry.inUse)
            continue;
        const auto start = FindObject(data, layout, entry.object);
        if (!start)
            return std::nullopt;
        PdfDict dict;
        if (!StartsAt(data, SkipWhite(data, start->body), "<<") || ReadDict(data, start->body, &dict) < 0)
            continue;
        const QByteArray type = NameValue(dict.value("/Type"));
        if (type == "Font" && NameValue(dict.value("/Subtype")) == "Type0") {
            if (const auto map = RefValue(dict.value("/ToUnicode")))
                objects.fonts.append({entry.object, NameValue(dict.value("/BaseFont")), *map});
        } else if (type == "Page") {
            if (const auto contents = RefValue(dict.value("/Contents")))
                objects.pages.append({*contents, PageFonts(data, layout, dict)});
        }
    }
    return objects;
}

// ---- ToUnicode maps ------------------------------------------------------

using CodeMap = QMap<int, QString>; // character code → the text it stands for

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A four-digit hex number (a code or a UTF-16 unit), or -1.
int Hex4Value(QByteArrayView hex)
{
    if (hex.size() != 4)
        return -1;
    int value = 0;
    for (char c : hex) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// UTF-16 code units from hex digits, four per unit.
std::optional<QString> Utf16FromHex(const QByteArray& hex)
{
    if (hex.isEmpty() || hex.size() % 4 != 0)
        return std::nullopt;
    QString text;
    for (qsizetype i = 0; i < hex.size(); i += 4) {
        const int unit = Hex4Value(QByteArrayView(hex).sliced(i, 4));
        if (unit < 0)
            return std::nullopt;
        text += QChar(char16_t(unit));
    }
    return text;
}

std::optional<int> CodeFromHex(const QByteArray& hex)
{
    const int code = Hex4Value(hex);
    if (code < 0)
        return std::nullopt;
    return code;
}

struct CMapToken {
    enum Kind { Hex, Open, Close, Word, End } kind = End;
    QByteArray text;
};

// The next hex string, bracket or word of a CMap at *at; dictionaries,
// names and strings (the CMap's header) are passed over. Nothing when the
// map is malformed.
std::optional<CMapToken> NextCMapToken(const QByteArray& cmap, qsizetype* at)
{
    for (;;) {
        *at = SkipWhite(cmap, *at);
        if (*at >= cmap.size())
            return CMapToken{};
        const char c = cmap[*at];
        if (StartsAt(cmap, *at, "<<") || StartsAt(cmap, *at, ">>")) {
            *at += 2;
        } else if (c == '{' || c == '}') {
            *at += 1;
        } else if (c == '(' || c == '/') {
            *at = SkipValue(cmap, *at);
            if (*at < 0)
                return std::nullopt;
        } else if (c == '<') {
            const qsizetype close = cmap.indexOf('>', *at);
            if (close < 0)
                return std::nullopt;
            QByteArray hex = cmap.mid(*at + 1, close - *at - 1);
            hex.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
            *at = close + 1;
            return CMapToken{CMapToken::Hex, hex};
        } else if (c == '[' || c == ']') {
            *at += 1;
            return CMapToken{c == '[' ? CMapToken::Open : CMapToken::Close, {}};
        } else {
            const qsizetype end = TokenEnd(cmap, *at);
            if (end == *at)
                return std::nullopt;
            CMapToken word{CMapToken::Word, cmap.mid(*at, end - *at)};
            *at = end;
            return word;
        }
    }
}

// "<code> <text>" pairs.
bool AddBfChars(const QList<CMapToken>& section, CodeMap* codes)
{
    if (section.size() % 2 != 0)
        return false;
    for (qsizetype i = 0; i < section.size(); i += 2) {
        const auto code = CodeFromHex(section[i].text);
        const auto text = Utf16FromHex(section[i + 1].text);
        if (section[i].kind != CMapToken::Hex || section[i + 1].kind != CMapToken::Hex || !code || !text)
            return false;
        codes->insert(*code, *text);
    }
    return true;
}

// "<low> <high> <text>", the text counting up in its last unit, and
// "<low> <high> [<text> …]", one text per code.
bool AddBfRanges(const QList<CMapToken>& section, CodeMap* codes)
{
    qsizetype i = 0;
    while (i < section.size()) {
        if (i + 2 >= section.size() || section[i].kind != CMapToken::Hex || section[i + 1].kind != CMapToken::Hex)
            return false;
        const auto low = CodeFromHex(section[i].text);
        const auto high = CodeFromHex(section[i + 1].text);
        if (!low || !high || *high < *low)
            return false;
        i += 2;
        if (section[i].kind == CMapToken::Hex) {
            const auto text = Utf16FromHex(section[i].text);
            if (!text || text->back().unicode() + (*high - *low) > 0xFFFF)
                return false;
            for (int code = *low; code <= *high; ++code) {
                QString next = *text;
                next.back() = QChar(char16_t(text->back().unicode() + (code - *low)));
                codes->insert(code, next);
            }
            ++i;
        } else if (section[i].kind == CMapToken::Open) {
            ++i;
            for (int code = *low; code <= *high; ++code, ++i) {
                const auto text = i < section.size() && section[i].kind == CMapToken::Hex
                    ? Utf16FromHex(section[i].text)
                    : std::nullopt;
                if (!text)
                    return false;
                codes->insert(code, *text);
            }
            if (i >= section.size() || section[i].kind != CMapToken::Close)
                return false;
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

// Reads the bfchar and bfrange entries of a ToUnicode map with two-byte
// codes; nothing for anything else.
std::optional<CodeMap> ParseToUnicode(const QByteArray& cmap)
{
    CodeMap codes;
    QByteArray sectionName; // between "begin…" and "end…"
    QList<CMapToken> section;
    qsizetype at = 0;
    for (;;) {
        const auto token = NextCMapToken(cmap, &at);
        if (!token)
            return std::nullopt;
        if (token->kind == CMapToken::End)
            break;
        if (token->kind != CMapToken::Word) {
            if (sectionName.isEmpty())
                return std::nullopt;
            section.append(*token);
            continue;
        }
        const QByteArray& word = token->text;
        if (!sectionName.isEmpty()) {
            if (word != "end" + sectionName)
                return std::nullopt;
            bool ok = true;
            if (sectionName == "codespacerange") {
                for (const CMapToken& bound : section)
                    ok = ok && bound.kind == CMapToken::Hex && bound.text.size() == 4;
            } else if (sectionName == "bfchar") {
                ok = AddBfChars(section, &codes);
            } else {
                ok = AddBfRanges(section, &codes);
            }
            if (!ok)
                return std::nullopt;
            sectionName.clear();
        } else if (word == "begincodespacerange" || word == "beginbfchar" || word == "beginbfrange") {
            sectionName = word.mid(5);
            section.clear();
        } else if (word == "usecmap" || word.startsWith("begincid") || word.startsWith("beginnotdef")) {
            return std::nullopt;
        }
    }
    if (!sectionName.isEmpty())
        return std::nullopt;
    return codes;
}

QByteArray Hex4(uint value)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

QByteArray WriteToUnicode(const CodeMap& codes)
{
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n"
                      "12 dict begin\n"
                      "begincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n"
                      "/CMapType 2 def\n"
                      "1 begincodespacerange\n"
                      "<0000> <FFFF>\n"
                      "endcodespacerange\n";
    // The format allows at most 100 entries in one block.
    auto it = codes.constBegin();
    while (it != codes.constEnd()) {
        QByteArray block;
        int count = 0;
        for (; it != codes.constEnd() && count < 100; ++it, ++count) {
            block += '<' + Hex4(uint(it.key())) + "> <";
            for (QChar unit : it.value())
                block += Hex4(unit.unicode());
            block += ">\n";
        }
        cmap += QByteArray::number(count) + " beginbfchar\n" + block + "endbfchar\n";
    }
    cmap += "endcmap\n"
            "CMapName currentdict /CMap defineresource pop\n"
            "end\n"
            "end\n";
    return cmap;
}

// ---- correcting a map ----------------------------------------------------

quint32 GlyphOf(const DrawnTexts::Face& face, const QString& text)
{
    const QList<quint32> glyphs = face.font.glyphIndexesForString(text);
    return glyphs.size() == 1 ? glyphs.first() : 0;
}

// The map Qt wrote for a face, rewritten from what was drawn with it. Qt
// numbers a font's glyphs from 1 in the order they are first drawn; when
// every code it could name agrees with that order, each code gets the
// characters its glyph was drawn for, those Qt could not name (beyond
// U+FFFF) included. Otherwise each named code is rewritten through the
// glyph its character stands for, and the others are left as they are.
CodeMap CorrectedMap(const CodeMap& written, const DrawnTexts::Face& face)
{
    bool inDrawingOrder = true;
    for (auto it = written.constBegin(); it != written.constEnd() && inDrawingOrder; ++it) {
        const qsizetype index = it.key() - 1;
        if (it.key() != 0)
            inDrawingOrder = index < face.glyphs.size() && GlyphOf(face, it.value()) == face.glyphs[index];
    }

    CodeMap corrected = written;
    if (inDrawingOrder) {
        for (qsizetype i = 0; i < face.glyphs.size(); ++i) {
            const QString text = face.text.value(face.glyphs[i]);
            if (text.isEmpty())
                corrected.remove(int(i + 1));
            else
                corrected.insert(int(i + 1), text);
        }
        return corrected;
    }
    for (auto it = corrected.begin(); it != corrected.end(); ++it) {
        if (it.key() == 0)
            continue;
        const auto drawn = face.text.constFind(GlyphOf(face, it.value()));
        if (drawn != face.text.constEnd() && !drawn->isEmpty())
            *it = *drawn;
    }
    return corrected;
}

const DrawnTexts::Face* FaceNamed(const DrawnTexts& drawn, QByteArray baseFont)
{
    // A subset font's name may carry a six-letter tag: "ABCDEF+Name".
    if (baseFont.size() > 7 && baseFont[6] == '+')
        baseFont = baseFont.mid(7);
    for (const DrawnTexts::Face& face : drawn.Faces()) {
        // Qt writes a name with spaces with underscores instead.
        if (!face.postScriptName.isEmpty()
            && (face.postScriptName == baseFont || QByteArray(face.postScriptName).replace(' ', '_') == baseFont))
            return &face;
    }
    return nullptr;
}

// ---- spaces in the page content ------------------------------------------

// Text extractors (Poppler's among them) take a lone space character as a
// gap between words and put their own space or line break there, so an
// ideographic space between family and given name would never reach a
// search or a copy. A text object that draws such a space is marked with its
// actual text, which extractors take whole.
bool HasSpaceToKeep(const QString& text)
{
    bool space = false;
    bool other = false;
    for (QChar c : text) {
        if (c.isSpace())
            space = space || c != QLatin1Char(' ');
        else
            other = true;
    }
    return space && other;
}

bool IsOperator(char c)
{
    return IsRegular(c) && !(c >= '0' && c <= '9') && c != '-' && c != '+' && c != '.';
}

// Appends the text a string operand shows; false when it is not a hex
// string of two-byte codes that the font's map names.
bool AppendShown(QString* text, QByteArrayView operand, const CodeMap* font)
{
    if (!font || !operand.startsWith('<') || !operand.endsWith('>'))
        return false;
    int code = 0;
    int digits = 0;
    for (char c : operand.sliced(1, operand.size() - 2)) {
        if (IsWhite(c))
            continue;
        const int digit = HexDigit(c);
        if (digit < 0)
            return false;
        code = code * 16 + digit;
        if (++digits % 4 == 0) {
            const auto shown = font->constFind(code);
            if (shown == font->constEnd())
                return false;
            *text += *shown;
            code = 0;
        }
    }
    return digits % 4 == 0;
}

bool AppendShownArray(QString* text, QByteArrayView array, const CodeMap* font)
{
    const QByteArray data = array.toByteArray();
    qsizetype at = 1;
    for (;;) {
        at = SkipWhite(data, at);
        if (at >= data.size() || data[at] == ']')
            return at < data.size();
        const qsizetype end = SkipValue(data, at);
        if (end < 0)
            return false;
        if (data[at] == '<' || data[at] == '(') {
            if (!AppendShown(text, QByteArrayView(data).sliced(at, end - at), font))
                return false;
        }
        at = end;
    }
}

// The page content with each text object that draws a space to keep
// wrapped in marked content carrying its actual text; nothing when no object
// needs it or the content holds anything this reader does not expect.
std::optional<QByteArray> MarkSpaces(const QByteArray& content, const QHash<QByteArray, const CodeMap*>& fonts)
{
    struct TextObject {
        qsizetype begin = 0;
        qsizetype end = 0;
        QString text;
        bool known = true;
    };
    QList<TextObject> marked;
    TextObject current;
    bool inText = false;
    const CodeMap* font = nullptr;
    QList<QByteArrayView> operands;
    qsizetype at = 0;
    for (;;) {
        at = SkipWhite(content, at);
        if (at >= content.size())
            break;
        if (!IsOperator(content[at])) {
            const qsizetype end = SkipValue(content, at);
            if (end < 0)
                return std::nullopt;
            operands.append(QByteArrayView(content).sliced(at, end - at));
            at = end;
            continue;
        }
        const qsizetype end = TokenEnd(content, at);
        const QByteArrayView op = QByteArrayView(content).sliced(at, end - at);
        if (op == "BI" || op == "ID" || op == "BDC" || op == "BMC") {
            return std::nullopt; // inline pictures and marked content of its own: left alone
        } else if (op == "BT") {
            if (inText)
                return std::nullopt;
            inText = true;
            current = TextObject{at, 0, {}, true};
        } else if (op == "ET") {
            if (!inText)
                return std::nullopt;
            inText = false;
            current.end = end;
            if (current.known && HasSpaceToKeep(current.text))
                marked.append(current);
        } else if (op == "Tf") {
            font = operands.size() == 2 ? fonts.value(NameValue(operands[0].toByteArray())) : nullptr;
        } else if (op == "Tj" || op == "'" || op == "\"") {
            current.known = current.known && !operands.isEmpty() && AppendShown(&current.text, operands.last(), font);
        } else if (op == "TJ") {
            current.known = current.known && operands.size() == 1 && operands[0].startsWith('[')
                && AppendShownArray(&current.text, operands[0], font);
        }
        operands.clear();
        at = end;
    }
    if (inText || marked.isEmpty())
        return std::nullopt;

    QByteArray out;
    out.reserve(content.size() + 64 * marked.size());
    qsizetype copied = 0;
    for (const TextObject& object : marked) {
        QByteArray actual = "FEFF";
        for (QChar unit : object.text)
            actual += Hex4(unit.unicode());
        out.append(QByteArrayView(content).sliced(copied, object.begin - copied));
        out.append("/Span << /ActualText <" + actual + "> >> BDC\n");
        out.append(QByteArrayView(content).sliced(object.begin, object.end - object.begin));
        out.append("\nEMC");
        copied = object.end;
    }
    out.append(QByteArrayView(content).sliced(copied));
    return out;
}

// ---- writing the corrected file ------------------------------------------

struct Replacement {
    qsizetype begin = 0;
    qsizetype end = 0;
    QByteArray bytes;
};

// The file with the objects replaced, the cross-reference offsets moved to
// match; nothing when the result does not read back whole.
std::optional<QByteArray> Rewrite(const QByteArray& data, const PdfLayout& layout, QList<Replacement> replacements)
{
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });
    QList<qsizetype> shiftBefore; // total growth of the replacements before each one
    qsizetype shift = 0;
    qsizetype copied = 0;
    QByteArray out;
    out.reserve(data.size() + data.size() / 8);
    for (const Replacement& r : replacements) {
        if (r.begin < copied || r.end > layout.xrefAt)
            return std::nullopt;
        out.append(QByteArrayView(data).sliced(copied, r.begin - copied));
        out.append(r.bytes);
        copied = r.end;
        shiftBefore.append(shift);
        shift += r.bytes.size() - (r.end - r.begin);
    }
    shiftBefore.append(shift);
    out.append(QByteArrayView(data).sliced(copied));

    // Where a byte of the old file is in the new one; -1 inside a replaced object.
    const auto moved = [&](qsizetype at) -> qsizetype {
        const auto next = std::upper_bound(replacements.cbegin(), replacements.cend(), at,
                                           [](qsizetype pos, const Replacement& r) { return pos < r.end; });
        const qsizetype index = next - replacements.cbegin();
        if (next != replacements.cend() && next->begin < at)
            return -1;
        return at + shiftBefore[index];
    };
    for (const XrefEntry& entry : layout.entries) {
        if (!entry.inUse)
            continue;
        const qsizetype offset = moved(entry.offset);
        const QByteArray digits = QByteArray::number(offset).rightJustified(10, '0');
        if (offset < 0 || digits.size() != 10)
            return std::nullopt;
        std::memcpy(out.data() + moved(entry.at), digits.constData(), 10);
    }
    out.replace(moved(layout.startxrefNumber), layout.startxrefNumberEnd - layout.startxrefNumber,
                QByteArray::number(moved(layout.xrefAt)));

    const auto check = ReadLayout(out);
    if (!check)
        return std::nullopt;
    for (const XrefEntry& entry : check->entries)
        if (entry.inUse && !FindObject(out, *check, entry.object))
            return std::nullopt;
    return out;
}

} // namespace

std::optional<QByteArray> CorrectPdfTextLayer(const QByteArray& pdf, const DrawnTexts& drawn)
{
    if (drawn.IsEmpty())
        return std::nullopt;
    const auto layout = ReadLayout(pdf);
    const auto objects = layout ? ReadObjects(pdf, *layout) : std::nullopt;
    if (!objects)
        return std::nullopt;

    QList<Replacement> replacements;
    // Each font's map as the corrected file will read; a map that cannot be
    // read is left as Qt wrote it.
    QHash<int, CodeMap> mapOfStream;
    for (const PdfFont& font : objects->fonts) {
        if (mapOfStream.contains(font.toUnicode))
            continue;
        const auto stream = ReadStream(pdf, *layout, font.toUnicode);
        const auto written = stream ? ParseToUnicode(stream->content) : std::nullopt;
        if (!written)
            continue;
        const DrawnTexts::Face* face = FaceNamed(drawn, font.baseFont);
        const CodeMap corrected = face ? CorrectedMap(*written, *face) : *written;
        const auto object = corrected != *written
            ? StreamObject(font.toUnicode, *stream, WriteToUnicode(corrected))
            : std::nullopt;
        if (object)
            replacements.append({stream->start.begin, stream->end, *object});
        mapOfStream.insert(font.toUnicode, object ? corrected : *written);
    }
    QHash<int, const CodeMap*> mapOfFont;
    for (const PdfFont& font : objects->fonts) {
        const auto map = mapOfStream.constFind(font.toUnicode);
        if (map != mapOfStream.constEnd())
            mapOfFont.insert(font.object, &*map);
    }

    QSet<int> contentsDone;
    for (const PdfPage& page : objects->pages) {
        if (contentsDone.contains(page.contents))
            continue;
        contentsDone.insert(page.contents);
        QHash<QByteArray, const CodeMap*> fonts;
        for (auto it = page.fonts.constBegin(); it != page.fonts.constEnd(); ++it)
            fonts.insert(it.key(), mapOfFont.value(it.value()));
        const auto stream = ReadStream(pdf, *layout, page.contents);
        const auto marked = stream ? MarkSpaces(stream->content, fonts) : std::nullopt;
        const auto object = marked ? StreamObject(page.contents, *stream, *marked) : std::nullopt;
        if (object)
            replacements.append({stream->start.begin, stream->end, *object});
    }
    if (replacements.isEmpty())
        return std::nullopt;
    return Rewrite(pdf, *layout, replacements);
}

bool CorrectPdfFileTextLayer(const QString& path, const DrawnTexts& drawn)
{
    if (drawn.IsEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = file.readAll();
    file.close();
    const auto corrected = CorrectPdfTextLayer(pdf, drawn);
    if (!corrected)
        return false;
    // Replaced whole, so a failed write keeps the file as Qt wrote it.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(*corrected) != corrected->size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

QList<PdfTextMap> ReadPdfTextMaps(const QByteArray& pdf)
{
    QList<PdfTextMap> maps;
    const auto layout = ReadLayout(pdf);
    const auto objects = layout ? ReadObjects(pdf, *layout) : std::nullopt;
    if (!objects)
        return maps;
    for (const PdfFont& font : objects->fonts) {
        const auto stream = ReadStream(pdf, *layout, font.toUnicode);
        const auto codes = stream ? ParseToUnicode(stream->content) : std::nullopt;
        if (codes)
            maps.append({font.baseFont, *codes});
    }
    return maps;
}
