#include "render/PdfTextLayer.h"

#include "render/VerticalText.h"

#include <QBuffer>
#include <QFile>
#include <QGlyphRun>
#include <QSaveFile>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtEndian>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <zlib.h>

namespace tsubasa {

namespace {

// ---- the faces drawn -----------------------------------------------------

quint16 BigEndian16(const QByteArray& data, qsizetype at)
{
    // Byte by byte: GCC takes the pointer of an empty array for a one-byte
    // array and warns of reading past it, whatever size was checked.
    return quint16(uchar(data.at(at)) << 8 | uchar(data.at(at + 1)));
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
        faces_.append(Face{name, font, {}, {}, {}});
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

void DrawnTexts::AddColumn(const QFont& font, const QString& text, const VerticalLayout& column)
{
    if (text.isEmpty() || column.runs.isEmpty())
        return;
    FontNotes& notes = fonts_[font];
    if (notes.columns.contains(text))
        return;
    notes.columns.insert(text);

    QStringList shown;
    for (const VerticalRun& run : column.runs) {
        Face& face = faces_[FaceOf(run.glyphs.rawFont())];
        const QList<quint32> glyphs = run.glyphs.glyphIndexes();
        QString runText;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const quint32 glyph = glyphs[i];
            if (glyph == 0) {
                // The missing glyph: the PDF's code 0, which stands for U+0000.
                runText += QChar(0);
                continue;
            }
            if (!face.text.contains(glyph)) {
                face.glyphs.append(glyph);
                face.text.insert(glyph, run.glyphTexts.value(i));
            }
            runText += face.text.value(glyph);
        }
        shown.append(runText);
    }
    columns_.insert(shown, text);
}

void DrawnTexts::LetGoOfFonts()
{
    // Every character below U+10000 a drawn glyph stands for (Qt names a
    // glyph after the lowest of them), and the characters drawn.
    QString characters;
    for (char32_t c = 1; c < 0x10000; ++c)
        if (!QChar::isSurrogate(c))
            characters += QChar(char16_t(c));
    for (Face& face : faces_) {
        if (!face.font.isValid())
            continue;
        QList<quint32> glyphs(characters.size());
        int count = int(glyphs.size());
        if (face.font.glyphIndexesForChars(characters.constData(), int(characters.size()), glyphs.data(), &count)
            && count == characters.size()) {
            for (qsizetype i = 0; i < characters.size(); ++i)
                if (face.text.contains(glyphs[i]))
                    face.named.insert(QString(characters[i]), glyphs[i]);
        }
        for (const QString& text : std::as_const(face.text)) {
            const QList<quint32> drawn = face.font.glyphIndexesForString(text);
            if (drawn.size() == 1)
                face.named.insert(text, drawn.first());
        }
        face.font = QRawFont();
    }
    fonts_.clear();
    faceOfFont_.clear();
}

namespace {

using Token = QPDFTokenizer::Token;

bool IsHexString(const Token& token)
{
    return token.getType() == QPDFTokenizer::tt_string && !token.getRawValue().empty() && token.getRawValue()[0] == '<';
}

// ---- ToUnicode maps ------------------------------------------------------

using CodeMap = QMap<int, QString>; // character code → the text it stands for

// The two-byte character code a hex string holds, or -1.
int CodeOf(const Token& token)
{
    const std::string& bytes = token.getValue();
    if (!IsHexString(token) || bytes.size() != 2)
        return -1;
    return (uchar(bytes[0]) << 8) | uchar(bytes[1]);
}

// The UTF-16 text a hex string holds.
std::optional<QString> TextOf(const Token& token)
{
    const std::string& bytes = token.getValue();
    if (!IsHexString(token) || bytes.empty() || bytes.size() % 2 != 0)
        return std::nullopt;
    QString text;
    for (size_t i = 0; i < bytes.size(); i += 2)
        text += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
    return text;
}

// "<code> <text>" pairs.
bool AddBfChars(const std::vector<Token>& section, CodeMap* codes)
{
    if (section.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < section.size(); i += 2) {
        const int code = CodeOf(section[i]);
        const auto text = TextOf(section[i + 1]);
        if (code < 0 || !text)
            return false;
        codes->insert(code, *text);
    }
    return true;
}

// "<low> <high> <text>", the text counting up in its last unit, and
// "<low> <high> [<text> …]", one text per code.
bool AddBfRanges(const std::vector<Token>& section, CodeMap* codes)
{
    size_t i = 0;
    while (i < section.size()) {
        if (i + 2 >= section.size())
            return false;
        const int low = CodeOf(section[i]);
        const int high = CodeOf(section[i + 1]);
        if (low < 0 || high < low)
            return false;
        i += 2;
        if (section[i].getType() == QPDFTokenizer::tt_array_open) {
            ++i;
            for (int code = low; code <= high; ++code, ++i) {
                const auto text = i < section.size() ? TextOf(section[i]) : std::nullopt;
                if (!text)
                    return false;
                codes->insert(code, *text);
            }
            if (i >= section.size() || section[i].getType() != QPDFTokenizer::tt_array_close)
                return false;
            ++i;
        } else {
            const auto text = TextOf(section[i]);
            if (!text || text->back().unicode() + (high - low) > 0xFFFF)
                return false;
            for (int code = low; code <= high; ++code) {
                QString next = *text;
                next.back() = QChar(char16_t(text->back().unicode() + (code - low)));
                codes->insert(code, next);
            }
            ++i;
        }
    }
    return true;
}

// Reads the bfchar and bfrange entries of a ToUnicode map with two-byte
// codes; nothing for anything else. The CMap's header (names, strings,
// dictionaries, procedures) is passed over.
std::optional<CodeMap> ParseToUnicode(const std::string& cmap)
{
    const auto input = std::make_shared<BufferInputSource>("ToUnicode map", cmap);
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    CodeMap codes;
    std::string sectionName; // between "begin…" and "end…"
    std::vector<Token> section;
    for (;;) {
        const Token token = tokenizer.readToken(input, "ToUnicode map", true);
        const auto type = token.getType();
        if (type == QPDFTokenizer::tt_eof)
            break;
        if (type == QPDFTokenizer::tt_bad)
            return std::nullopt;
        if (type != QPDFTokenizer::tt_word) {
            const bool entry = IsHexString(token) || type == QPDFTokenizer::tt_array_open
                               || type == QPDFTokenizer::tt_array_close;
            if (entry != !sectionName.empty())
                return std::nullopt;
            if (entry)
                section.push_back(token);
            continue;
        }
        const std::string& word = token.getValue();
        if (!sectionName.empty()) {
            if (word != "end" + sectionName)
                return std::nullopt;
            bool ok = true;
            if (sectionName == "codespacerange") {
                for (const Token& bound : section)
                    ok = ok && CodeOf(bound) >= 0;
            } else if (sectionName == "bfchar") {
                ok = AddBfChars(section, &codes);
            } else {
                ok = AddBfRanges(section, &codes);
            }
            if (!ok)
                return std::nullopt;
            sectionName.clear();
        } else if (word == "begincodespacerange" || word == "beginbfchar" || word == "beginbfrange") {
            sectionName = word.substr(5);
            section.clear();
        } else if (word == "usecmap" || word.rfind("begincid", 0) == 0 || word.rfind("beginnotdef", 0) == 0) {
            return std::nullopt;
        }
    }
    if (!sectionName.empty())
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
    if (!face.font.isValid())
        return face.named.value(text);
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

// Appends the text a string operand shows; false when it is not a string
// of two-byte codes that the font's map names.
bool AppendShown(QString* text, const Token& operand, const CodeMap* font)
{
    const std::string& bytes = operand.getValue();
    if (!font || operand.getType() != QPDFTokenizer::tt_string || bytes.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const int code = (uchar(bytes[i]) << 8) | uchar(bytes[i + 1]);
        const auto shown = font->constFind(code);
        if (shown != font->constEnd())
            *text += *shown;
        else if (code == 0)
            *text += QChar(0); // the missing glyph, as a column notes it
        else
            return false;
    }
    return true;
}

// "[<codes> 120 <codes> …]": the operands of a TJ.
bool AppendShownArray(QString* text, const std::vector<Token>& operands, const CodeMap* font)
{
    if (operands.size() < 2 || operands.front().getType() != QPDFTokenizer::tt_array_open
        || operands.back().getType() != QPDFTokenizer::tt_array_close)
        return false;
    for (size_t i = 1; i + 1 < operands.size(); ++i) {
        const auto type = operands[i].getType();
        if (type == QPDFTokenizer::tt_string) {
            if (!AppendShown(text, operands[i], font))
                return false;
        } else if (type != QPDFTokenizer::tt_integer && type != QPDFTokenizer::tt_real) {
            return false;
        }
    }
    return true;
}

// A text object (BT … ET) of a page's content: where it lies in the bytes
// and what it shows. Not known when it holds anything not followed here:
// codes no map names, marked content or pictures of its own.
struct TextObject {
    size_t begin = 0; // at its BT
    size_t end = 0;   // just after its ET
    QString text;
    bool known = true;
};

struct PageContent {
    std::vector<TextObject> objects;
    // Where marked content opens (BDC, BMC: +1) and closes (EMC: −1), in
    // content order: what a span of ours must not cut through.
    std::vector<size_t> markedAt;
    std::vector<int> markedSteps;
};

// The text objects of a page's content, read with qpdf's tokenizer; nothing
// when the content does not read.
std::optional<PageContent> ReadPageContent(Buffer& content, const QHash<QByteArray, const CodeMap*>& fonts)
{
    const auto input = std::make_shared<BufferInputSource>("page content", &content);
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    PageContent page;
    std::vector<TextObject>& objects = page.objects;
    std::vector<Token> operands;
    const CodeMap* font = nullptr;
    std::vector<const CodeMap*> savedFonts; // the font at each open "q"
    bool inText = false;
    TextObject object;
    for (;;) {
        Token token = tokenizer.readToken(input, "page content", false);
        const auto type = token.getType();
        if (type == QPDFTokenizer::tt_eof)
            break;
        if (type == QPDFTokenizer::tt_bad)
            return std::nullopt;
        if (type != QPDFTokenizer::tt_word) {
            operands.push_back(std::move(token));
            continue;
        }
        const std::string& op = token.getValue();
        const size_t at = size_t(input->getLastOffset());
        if (op == "BDC" || op == "BMC" || op == "EMC") {
            page.markedAt.push_back(at);
            page.markedSteps.push_back(op == "EMC" ? -1 : 1);
        }
        if (op == "BT") {
            if (inText) {
                object.known = false;
            } else {
                inText = true;
                object = TextObject();
                object.begin = at;
            }
        } else if (op == "ET") {
            if (inText) {
                inText = false;
                object.end = size_t(input->getLastOffset()) + op.size();
                objects.push_back(std::move(object));
            }
        } else if (op == "Tf") {
            font = operands.size() == 2 && operands[0].getType() == QPDFTokenizer::tt_name
                       ? fonts.value(QByteArray::fromStdString(operands[0].getValue()))
                       : nullptr;
        } else if (op == "q") {
            savedFonts.push_back(font);
        } else if (op == "Q") {
            if (!savedFonts.empty()) {
                font = savedFonts.back();
                savedFonts.pop_back();
            }
        } else if (op == "ID") {
            // An inline image's data follows.
            tokenizer.expectInlineImage(input);
        }
        if (inText && object.known) {
            if (op == "Tj" || op == "'" || op == "\"")
                object.known = !operands.empty() && AppendShown(&object.text, operands.back(), font);
            else if (op == "TJ")
                object.known = AppendShownArray(&object.text, operands, font);
            else if (op == "BDC" || op == "BMC" || op == "EMC" || op == "BI")
                object.known = false;
        }
        operands.clear();
    }
    return page;
}

// The vertical columns drawn, each as the texts its runs' text objects
// show, in order.
struct ColumnIndex {
    QHash<QStringList, QString> columns; // → the column's text
    QSet<QStringList> unfinished;        // the first runs of a longer column

    explicit ColumnIndex(const QHash<QStringList, QString>& drawn)
        : columns(drawn)
    {
        for (auto it = drawn.constBegin(); it != drawn.constEnd(); ++it)
            for (qsizetype n = 1; n < it.key().size(); ++n)
                unfinished.insert(it.key().mid(0, n));
    }
};

void AppendHex(QByteArray* out, const QString& text)
{
    for (QChar unit : text)
        *out += Hex4(unit.unicode());
}

// The marked content that gives a stretch of the content its actual text.
struct Mark {
    size_t begin;
    size_t end;
    QString actualText;
};

// Whether the marked content that opens between begin and end also closes
// there, and none closes that opened before: a span from begin to end then
// nests with the page's own marked content. (Graphics states need not nest
// with marked content: Qt saves and restores one around each run.)
bool NestsWithin(const std::vector<size_t>& markedAt, const std::vector<int>& markedSteps, size_t begin, size_t end)
{
    int depth = 0;
    for (auto it = std::lower_bound(markedAt.begin(), markedAt.end(), begin); it != markedAt.end() && *it < end; ++it) {
        depth += markedSteps[size_t(it - markedAt.begin())];
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

// Which stretches of a page's content get their actual text. Each vertical
// column is read as one text, though it is drawn as a text object per run:
// one span over all its runs carries the column's text, so a viewer finds
// and highlights it whole; where that would cut through the page's own
// marked content, its first run carries the column's text and the others
// an empty one. A text object
// that draws a space to keep carries what it shows.
std::vector<Mark> MarksOf(const PageContent& page, const ColumnIndex& index)
{
    const std::vector<TextObject>& objects = page.objects;
    std::vector<Mark> marks;
    for (size_t i = 0; i < objects.size();) {
        QStringList runs;
        size_t matched = 0;
        QString column;
        for (size_t j = i; j < objects.size() && objects[j].known; ++j) {
            runs.append(objects[j].text);
            const auto found = index.columns.constFind(runs);
            if (found != index.columns.constEnd()) {
                matched = size_t(runs.size());
                column = *found;
            }
            if (!index.unfinished.contains(runs))
                break;
        }
        if (matched > 0) {
            const size_t begin = objects[i].begin;
            const size_t end = objects[i + matched - 1].end;
            if (NestsWithin(page.markedAt, page.markedSteps, begin, end)) {
                marks.push_back({begin, end, column});
            } else {
                marks.push_back({objects[i].begin, objects[i].end, column});
                for (size_t j = i + 1; j < i + matched; ++j)
                    marks.push_back({objects[j].begin, objects[j].end, QString()});
            }
            i += matched;
            continue;
        }
        if (objects[i].known && HasSpaceToKeep(objects[i].text))
            marks.push_back({objects[i].begin, objects[i].end, objects[i].text});
        ++i;
    }
    return marks;
}

// The content with each marked text object wrapped in marked content that
// carries its actual text.
std::string Marked(const Buffer& content, const std::vector<Mark>& marks)
{
    const char* bytes = reinterpret_cast<const char*>(content.getBuffer());
    QByteArray out;
    out.reserve(qsizetype(content.getSize() + marks.size() * 48));
    size_t at = 0;
    for (const Mark& mark : marks) {
        out.append(bytes + at, qsizetype(mark.begin - at));
        out += "/Span << /ActualText <";
        if (!mark.actualText.isEmpty()) {
            out += "FEFF";
            AppendHex(&out, mark.actualText);
        }
        out += "> >> BDC\n";
        out.append(bytes + mark.begin, qsizetype(mark.end - mark.begin));
        out += "\nEMC";
        at = mark.end;
    }
    out.append(bytes + at, qsizetype(content.getSize() - at));
    return out.toStdString();
}

// Compresses one page's content after another through one zlib stream,
// reset for each: a stream set up anew for every page costs more than the
// compressing. The fastest level: a page's content is a few kilobytes of
// text operators, which it packs nearly as well.
class PageDeflater
{
public:
    PageDeflater() { ready_ = deflateInit(&stream_, Z_BEST_SPEED) == Z_OK; }
    ~PageDeflater()
    {
        if (ready_)
            deflateEnd(&stream_);
    }
    PageDeflater(const PageDeflater&) = delete;
    PageDeflater& operator=(const PageDeflater&) = delete;

    std::optional<std::string> operator()(const std::string& data)
    {
        if (!ready_ || deflateReset(&stream_) != Z_OK)
            return std::nullopt;
        std::string out(deflateBound(&stream_, uLong(data.size())), '\0');
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream_.avail_in = uInt(data.size());
        stream_.next_out = reinterpret_cast<Bytef*>(out.data());
        stream_.avail_out = uInt(out.size());
        if (deflate(&stream_, Z_FINISH) != Z_STREAM_END)
            return std::nullopt;
        out.resize(stream_.total_out);
        return out;
    }

private:
    z_stream stream_{};
    bool ready_ = false;
};

// Marks the page's content; false when nothing on it needed marking or it
// does not read.
bool MarkPage(QPDF& file, QPDFPageObjectHelper& page, const QHash<QByteArray, const CodeMap*>& fonts,
              const ColumnIndex& columns, PageDeflater& deflate)
{
    QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
    std::shared_ptr<Buffer> content;
    if (contents.isStream()) {
        content = contents.getStreamData(qpdf_dl_generalized);
    } else if (contents.isArray()) {
        // Several streams are read as one: a token may run across them.
        std::string joined;
        for (QPDFObjectHandle stream : contents.getArrayAsVector()) {
            if (!stream.isStream())
                return false;
            const std::shared_ptr<Buffer> part = stream.getStreamData(qpdf_dl_generalized);
            joined.append(reinterpret_cast<const char*>(part->getBuffer()), part->getSize());
            joined += '\n';
        }
        content = std::make_shared<Buffer>(joined.size());
        std::copy(joined.begin(), joined.end(), content->getBuffer());
    } else {
        return false;
    }
    const std::optional<PageContent> read = ReadPageContent(*content, fonts);
    if (!read)
        return false;
    const std::vector<Mark> marks = MarksOf(*read, columns);
    if (marks.empty())
        return false;
    // Compressed here, while the pages are corrected (in the thread of the
    // part), so that writing the file only copies it.
    const std::optional<std::string> marked = deflate(Marked(*content, marks));
    if (!marked)
        return false;
    if (!contents.isStream()) {
        contents = QPDFObjectHandle::newStream(&file);
        page.getObjectHandle().replaceKey("/Contents", contents);
    }
    contents.replaceStreamData(*marked, QPDFObjectHandle::newName("/FlateDecode"), QPDFObjectHandle::newNull());
    return true;
}

// ---- the file ------------------------------------------------------------

// Corrects the text layer of file in place; true when anything changed.
bool Correct(QPDF& file, const DrawnTexts& drawn)
{
    bool mapsChanged = false;
    // What the corrected file reads for each ToUnicode stream; nothing for a
    // map that cannot be read, which is left as it is.
    std::map<QPDFObjGen, std::optional<CodeMap>> maps;
    std::set<QPDFObjGen> contentsDone;
    const ColumnIndex columns(drawn.Columns());
    PageDeflater deflate;
    bool marked = false;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(file).getAllPages()) {
        QHash<QByteArray, const CodeMap*> fonts;
        QPDFObjectHandle resources = page.getAttribute("/Resources", false);
        QPDFObjectHandle fontDict = resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle::newNull();
        if (fontDict.isDictionary()) {
            for (auto& [name, font] : fontDict.ditems()) {
                if (!font.isDictionary() || !font.getKey("/Subtype").isNameAndEquals("/Type0"))
                    continue;
                QPDFObjectHandle toUnicode = font.getKey("/ToUnicode");
                if (!toUnicode.isStream())
                    continue;
                auto [map, fresh] = maps.try_emplace(toUnicode.getObjGen());
                if (fresh) {
                    const std::shared_ptr<Buffer> cmap = toUnicode.getStreamData(qpdf_dl_generalized);
                    map->second = ParseToUnicode(
                        std::string(reinterpret_cast<const char*>(cmap->getBuffer()), cmap->getSize()));
                    QPDFObjectHandle baseFont = font.getKey("/BaseFont");
                    const DrawnTexts::Face* face = map->second && baseFont.isName() ? FaceNamed(
                                                       drawn, QByteArray::fromStdString(baseFont.getName()).mid(1))
                                                                                    : nullptr;
                    if (face) {
                        CodeMap corrected = CorrectedMap(*map->second, *face);
                        if (corrected != *map->second) {
                            toUnicode.replaceStreamData(WriteToUnicode(corrected).toStdString(),
                                                        QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
                            map->second = std::move(corrected);
                            mapsChanged = true;
                        }
                    }
                }
                if (map->second)
                    fonts.insert(QByteArray::fromStdString(name), &*map->second);
            }
        }
        // Contents shared by pages are marked once.
        QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
        if (fonts.isEmpty() || (contents.isStream() && !contentsDone.insert(contents.getObjGen()).second))
            continue;
        if (MarkPage(file, page, fonts, columns, deflate))
            marked = true;
    }
    return mapsChanged || marked;
}

// Hands what qpdf writes on to a device.
class DevicePipeline : public Pipeline
{
public:
    explicit DevicePipeline(QIODevice& device)
        : Pipeline("PDF output", nullptr)
        , device_(device)
    {
    }
    void write(unsigned char const* data, size_t length) override
    {
        if (ok_ && device_.write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
            ok_ = false;
    }
    void finish() override {}
    bool ok() const { return ok_; }

private:
    QIODevice& device_;
    bool ok_ = true;
};

// Writes file to out. Streams are copied as they are, compressed or not;
// only those the correction replaced are compressed anew.
bool Write(QPDF& file, QIODevice& out)
{
    DevicePipeline pipeline(out);
    QPDFWriter writer(file);
    writer.setOutputPipeline(&pipeline);
    writer.setCompressStreams(true);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.write();
    return pipeline.ok() && !file.anyWarnings();
}

} // namespace

PdfPart::PdfPart(const QByteArray& pdf, const DrawnTexts& drawn)
    : bytes_(pdf)
{
    try {
        auto file = std::make_unique<QPDF>();
        file->setSuppressWarnings(true);
        file->setAttemptRecovery(false);
        file->processMemoryFile("PDF", bytes_.constData(), size_t(bytes_.size()));
        if (file->isEncrypted())
            return;
        corrected_ = !drawn.IsEmpty() && Correct(*file, drawn);
        if (file->anyWarnings())
            return;
        file_ = std::move(file);
    } catch (const std::exception&) {
        // Damaged, or laid out in a way qpdf will not read without repair.
        corrected_ = false;
    }
}

PdfPart::PdfPart() = default;
PdfPart::~PdfPart() = default;
PdfPart::PdfPart(PdfPart&&) noexcept = default;
PdfPart& PdfPart::operator=(PdfPart&&) noexcept = default;

bool WritePdfParts(std::vector<PdfPart>& parts, QIODevice& out)
{
    if (parts.empty())
        return false;
    for (const PdfPart& part : parts)
        if (!part.IsRead())
            return false;
    try {
        QPDF& first = *parts.front().file_;
        QPDFPageDocumentHelper pages(first);
        // The other parts' pages are copied after the first part's, their
        // streams' data with them, and each part is let go once copied: the
        // file is not held twice.
        for (size_t i = 1; i < parts.size(); ++i) {
            QPDF& part = *parts[i].file_;
            part.setImmediateCopyFrom(true);
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(part).getAllPages())
                pages.addPage(page, false);
            if (part.anyWarnings())
                return false;
            parts[i].file_.reset();
            parts[i].bytes_.clear();
        }
        return !first.anyWarnings() && Write(first, out);
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<QByteArray> CorrectPdfTextLayer(const QByteArray& pdf, const DrawnTexts& drawn)
{
    if (drawn.IsEmpty())
        return std::nullopt;
    std::vector<PdfPart> parts;
    parts.emplace_back(pdf, drawn);
    if (!parts.front().IsCorrected())
        return std::nullopt;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!WritePdfParts(parts, out))
        return std::nullopt;
    return out.data();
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

} // namespace tsubasa
