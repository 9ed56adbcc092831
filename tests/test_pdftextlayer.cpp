// The text layer of the PDF files: what a search or a copy gets out of them.
#include "render/CertificateRenderer.h"
#include "render/PdfTextLayer.h"
#include "render/VerticalText.h"
#include "support/Files.h"
#include "support/PdfFile.h"

#include <gtest/gtest.h>
#include <qpdf/QPDFWriter.hh>

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <optional>

using namespace tsubasa;

namespace {

using test_support::FileBytes;
using test_support::RunTool;
using test_support::WriteBytes;

// The two bounds take in the CJK Radicals Supplement and the Kangxi Radicals. For example ⼭
// (U+2F2D) is inside the range, while the kanji 山 (U+5C71), which looks the same on paper, is
// outside it.
bool IsRadical(char32_t c)
{
    return c >= 0x2E80 && c <= 0x2FDF;
}

// Characters a correct text layer never holds for these certificates: the
// radicals that share a glyph with kanji, and the em space that shares one
// with the ideographic space.
QString LookAlikes(const QString& text)
{
    // The offending characters are collected rather than merely counted, so a failed comparison
    // with an empty string prints which ones got through. Empty text gives an empty result.
    QString found;
    // Going through UCS-4 makes one value of a surrogate pair. Walking the QChars would compare
    // the halves of a character such as 𠮷 one at a time.
    for (char32_t c : text.toUcs4())
        if (IsRadical(c) || c == 0x2003)
            found += QString::fromUcs4(&c, 1);
    return found;
}

CertificateSource Source()
{
    // The baseline certificate for the tests. The school, the principal and the ideographic space
    // between the names hold characters with look-alikes (山, 田, 長, 一, 生, 立). A test that needs
    // another date or numeral style changes its own copy, as the source is returned by value.
    CertificateSource source;
    source.SchoolLine = QStringLiteral("山田市立山田中学校長");
    source.PrincipalLine = QStringLiteral("田中　一生");
    source.TermText = QStringLiteral("１学期");
    source.Era = QStringLiteral("令和");
    source.Year = 7;
    source.Month = 4;
    source.Day = 1;
    return source;
}

// Both fields are UTF-8 bytes, so they must go through QString::fromUtf8 before they are compared
// with text from a page.
struct Certificate {
    const char* name;
    const char* post;
};

// The order matters: page n of the exported queue is compared with entry n - 1. The names were
// composed of kanji that share a glyph with a radical, plus one character that needs a surrogate
// pair in UTF-16.
const Certificate kCertificates[] = {
    {"山田　花子", "生徒会長"}, {"長谷川　一子", "委員長"},
    {"田中　月子", "副会長"},   {"𠮷田　立子", "学級委員"}, // beyond U+FFFF
    {"日野　山生", "書記"},
};

PrintQueue CertificateQueue()
{
    PrintQueue queue;
    for (const Certificate& c : kCertificates)
        queue.Add(QStringLiteral("第２学年１組"), QString::fromUtf8(c.name),
                  QStringLiteral("本期間 %1 であることを認証する").arg(QString::fromUtf8(c.post)));
    // The page range is counted from 1 and includes both ends. A test that adds entries afterwards
    // has to move ToPage itself, or the new pages stay out of the run.
    queue.FromPage = 1;
    queue.ToPage = queue.Count();
    return queue;
}

// ---- exported files ------------------------------------------------------

TEST(PdfTextLayer, ExportedPagesHoldTheCharactersDrawn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("認証状.pdf"));
    ASSERT_TRUE(ExportPdf(path, Source(), CertificateQueue()).ok);

    // The maps as this file states them, whatever reads it.
    const QList<PdfTextMap> maps = ReadPdfTextMaps(FileBytes(path));
    // Without this check a file with no maps would pass, because the loops below would have
    // nothing to look at.
    ASSERT_FALSE(maps.isEmpty());
    // The look-alike check only proves that wrong characters are absent. This flag asks for
    // something positive: 𠮷, which Qt leaves unnamed, has to be the text of some code.
    bool bigKanji = false;
    for (const PdfTextMap& map : maps) {
        for (const QString& text : map.codes) {
            EXPECT_EQ(LookAlikes(text), QString()) << map.baseFont.toStdString();
            bigKanji = bigKanji || text == QStringLiteral("𠮷");
        }
    }
    // This stands before the tool check, so the maps are tested even on a machine where the rest
    // of the test is skipped.
    EXPECT_TRUE(bigKanji) << "no code stands for 𠮷";

    // What a search or copy in a Poppler-based viewer gets, page by page.
    if (!RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-v")}))
        GTEST_SKIP() << "pdftotext is not installed";
    for (int page = 1; page <= int(std::size(kCertificates)); ++page) {
        const Certificate& c = kCertificates[page - 1];
        SCOPED_TRACE(c.name);
        // The same number for the first and last page limits the output to that page, and the
        // final dash sends it to standard output. Text found here cannot come from a neighbouring
        // page.
        const QString text = QString::fromUtf8(
            *RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                   QString::number(page), path, QStringLiteral("-")}));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.name))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("本期間 %1 であることを認証する").arg(QString::fromUtf8(c.post))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("山田市立山田中学校長"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("田中　一生"))) << text.toStdString();
        // The baseline source leaves the numeral style at the layout's default, which sets
        // half-width numbers with spaces around them.
        EXPECT_TRUE(text.contains(QStringLiteral("令和 7 年 4 月 1 日"))) << text.toStdString();
        EXPECT_EQ(LookAlikes(text), QString());
    }
}

TEST(PdfTextLayer, KanjiNumeralsArePrintedAndFoundAsDrawn)
{
    if (!RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-v")}))
        GTEST_SKIP() << "pdftotext is not installed";
    // One entry is drawn in three numeral styles. The grade is queued as 第２学年１２組 in each case: the
    // kanji style has to turn it into 第二学年十二組, while the other two styles keep it as entered and
    // differ only in the date.
    const struct {
        Numerals numerals;
        const char* date;
        const char* grade;
    } cases[] = {
        {Numerals::Kanji, "令和八年十二月十五日", "第二学年十二組"},
        {Numerals::FullWidth, "令和８年１２月１５日", "第２学年１２組"},
        {Numerals::Arabic, "令和 8 年 12 月 15 日", "第２学年１２組"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        CertificateSource source = Source();
        source.Layout.DateNumerals = c.numerals;
        // Year 8, month 12 and day 15 cover numbers of one and of two digits. In kanji 12 is
        // written 十二 and 15 is 十五, not digit by digit as 一二 or 一五.
        source.Year = 8;
        source.Month = 12;
        source.Day = 15;
        PrintQueue queue;
        queue.Add(QStringLiteral("第２学年１２組"), QStringLiteral("山田　花子"),
                  QStringLiteral("本期間 書記 であることを認証する"));
        queue.FromPage = queue.ToPage = 1;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("認証状.pdf"));
        ASSERT_TRUE(ExportPdf(path, source, queue).ok);
        const QString text = QString::fromUtf8(*RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.date))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.grade))) << text.toStdString();
        EXPECT_EQ(LookAlikes(text), QString());
    }
}

// Qt's own file for the queue, and what was drawn in it.
QByteArray QtPdf(const PrintQueue& queue, DrawnTexts* drawn)
{
    // The file is made without the correction step, so that a test can run CorrectPdfTextLayer on
    // it and compare both versions.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in a block of its own so that it is destroyed before the buffer is
        // read. Whatever it writes while finishing the file is then part of the returned bytes.
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        PrintCertificates(writer, Source(), queue, {}, drawn);
    }
    return buffer.data();
}

// The correction may change what the text means but not how it looks. The test renders Qt's file
// and the corrected one to images and compares them byte by byte.
TEST(PdfTextLayer, PagesStayAsQtDrewThem)
{
    DrawnTexts drawn;
    PrintQueue queue = CertificateQueue();
    // Two pages are enough, and they fix the image names looked for below: pdftoppm adds -1 and -2
    // here, but pads the numbers with zeros once a file has ten pages or more.
    queue.ToPage = 2;
    const QByteArray qt = QtPdf(queue, &drawn);
    const std::optional<QByteArray> corrected = CorrectPdfTextLayer(qt, drawn);
    ASSERT_TRUE(corrected);

    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath(QStringLiteral("qt.pdf")), qt));
    ASSERT_TRUE(WriteBytes(dir.filePath(QStringLiteral("corrected.pdf")), *corrected));
    if (!RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-v")}))
        GTEST_SKIP() << "pdftoppm is not installed";
    // At 40 dots per inch the images stay small. Both files are rendered with the same settings,
    // so a difference can only come from the files themselves.
    for (const char* file : {"qt", "corrected"})
        ASSERT_TRUE(RunTool(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-r"), QStringLiteral("40"), dir.filePath(QString::fromUtf8(file) + ".pdf"),
                             dir.filePath(QString::fromUtf8(file))}));
    for (const char* page : {"-1.ppm", "-2.ppm"}) {
        SCOPED_TRACE(page);
        const QByteArray before = FileBytes(dir.filePath(QStringLiteral("qt") + page));
        // Two empty results would compare equal, so the first one must hold an image before the
        // comparison says anything.
        ASSERT_FALSE(before.isEmpty());
        // The comparison is made inside EXPECT_TRUE, so a failure reports false instead of
        // printing two whole images.
        EXPECT_TRUE(before == FileBytes(dir.filePath(QStringLiteral("corrected") + page)));
    }
    // A reader may repair a damaged cross-reference table and still exit with 0, complaining only
    // on standard error. For that reason the error output has to be empty as well.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("corrected.pdf"))});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_EQ(info.exitCode(), 0);
    EXPECT_EQ(info.readAllStandardError(), QByteArray());
}

// A run keeps the layout of each label it draws on every page; its pages
// must come out as a page drawn alone, where the painter lays out each text.
TEST(PrintCertificates, PagesOfARunAreDrawnAsAPageAlone)
{
    // The expected pages come from drawing one entry after another with DrawCertificatePage. The
    // run has to give the same content streams, even where it reuses a layout it kept from an
    // earlier page.
    PrintQueue queue = CertificateQueue();
    // Latin letters, a circled digit and a space at the end of the body vary the widths and
    // possibly the fonts within a label that held only Japanese text so far.
    queue.Add(QStringLiteral("第２学年１組"), QStringLiteral("Mary Smith"),
              QStringLiteral("本期間 Student Council ① であることを認証する "));
    queue.Add(QStringLiteral("第２学年１組"), QStringLiteral("山田　花子"),
              QStringLiteral("本期間 生徒会長 であることを認証する"));
    // What a pasted text may bring: a tab, a return, a line break, a line
    // separator.
    queue.Add(QStringLiteral("第２学年\t１組"), QStringLiteral("川田　月子"),
              QStringLiteral("本期間\r\n書記 であることを\u2028認証する"));
    // CertificateQueue ended the range at 5. With the three entries added above it has to reach 8,
    // as the drawing loop below goes over the whole list.
    queue.ToPage = queue.Count();
    const CertificateSource source = Source();
    // Both files are made by this one function with the same resolution, page size and margins, so
    // that only the drawing passed in can make them differ.
    const auto pdf = [&](const std::function<void(QPdfWriter&)>& draw) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(300);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
            draw(writer);
        }
        return buffer.data();
    };
    // ASSERT_TRUE needs a function that returns void, which this inner lambda is. A failure leaves
    // the lambda only, and the test goes on to the comparison.
    const QByteArray run = pdf([&](QPdfWriter& writer) { ASSERT_TRUE(PrintCertificates(writer, source, queue).ok); });
    const QByteArray alone = pdf([&](QPdfWriter& writer) {
        QPainter painter(&writer);
        // The scales have to match the writer set up above: 300 dots per inch in both directions,
        // and the width of a landscape A4 page without margins, about 3508 dots.
        const PrintScales scales = PrintScalesFor(source.Layout, writer.width(), 300, 300);
        for (qsizetype i = 0; i < queue.Entries.size(); ++i) {
            // The painter starts on the first page, so a new one is begun only from the second
            // entry on. Otherwise the file would open with a blank page.
            if (i > 0)
                writer.newPage();
            const CertificateEntry& page = queue.Entries[i];
            DrawCertificatePage(painter, source, scales, page.Grade, page.Name, page.Body);
        }
    });
    const QByteArray contents = PdfPageContents(run);
    // Two empty contents would be equal too, so the run must show at least some text before the
    // comparison counts. The contents are compared rather than the files, whose other parts may
    // differ between two writes.
    ASSERT_TRUE(contents.contains("Tj"));
    EXPECT_TRUE(contents == PdfPageContents(alone));
}

// ---- small hand-made files -----------------------------------------------

QByteArray StreamObject(const QByteArray& dict, const QByteArray& content)
{
    // /Length counts the content alone, not the line break put before endstream. For the content
    // "hello" it is 5. The dictionary entries are passed without brackets, and an empty argument
    // adds none.
    return "<< " + dict + " /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

// Codes 1 and 2 are shown with Tj, codes 3 and 4 with a TJ array that has a spacing number between
// them. Both operators sit in one text object, so a correct reading joins the four codes into a
// single text.
const QByteArray kShowCodes =
    "q\nBT\n/F4 20 Tf 1 0 0 1 10 40 Tm\n<0001> Tj 20 0 Td <0002> Tj 20 0 Td [<0003> 10 <0004>] TJ\nET\nQ";

// A one-page PDF laid out as Qt writes one, showing codes 1 to 4 of one
// Type0 font unless told otherwise. Objects are numbered from 1 in the
// order given.
QByteArray MakePdf(const QByteArray& baseFont, const QByteArray& toUnicode, const QByteArrayList& more = {},
                   const QByteArray& content = kShowCodes)
{
    // The position in this list is the object number: 4 is the font, 5 the page content, 6 the
    // ToUnicode map. The references between the objects are written out as numbers, so inserting
    // or moving an entry breaks them. Tests count on the numbers too, such as the update that
    // replaces object 6.
    QByteArrayList objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Resources << /Font << /F4 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseFont
            + " /Encoding /Identity-H /DescendantFonts [7 0 R] /ToUnicode 6 0 R >>",
        StreamObject("", content),
        toUnicode,
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + baseFont
            + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 8 0 R "
              "/CIDToGIDMap /Identity >>",
        "<< /Type /FontDescriptor /FontName /" + baseFont
            + " /Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 1000 /Descent 0 /CapHeight 1000 "
              "/StemV 50 >>",
    };
    // Extra objects follow the eight above, so the first is number 9. The test with a separate
    // length object refers to it as 9 0 R.
    objects += more;
    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended and so points at its number. The
        // header is 15 bytes long (9 for the version line, 6 for the binary comment), which puts
        // object 1 at offset 15.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table also has an entry for object 0, the head of the free list, so its count is one
    // more than the number of objects: 9 for the eight standard ones.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // The format demands entries of exactly 20 bytes: ten digits, a space, five digits, a space,
    // the letter, and a two-byte line end, made here of a space and a line feed. Offset 15 becomes
    // 0000000015.
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray CMap(const QByteArray& entries)
{
    // The code space allows two-byte codes from 0000 to FFFF. The entries are followed directly by
    // endcmap, so they must end with a line break of their own.
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
           + entries + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The file with an incremental update appended that replaces one object.
QByteArray WithUpdate(const QByteArray& pdf, int object, const QByteArray& body)
{
    // The word startxref and its line break take 10 bytes. The number after them is where the old
    // table begins, and it becomes /Prev in the new trailer.
    const qsizetype startxref = pdf.lastIndexOf("startxref\n") + 10;
    const QByteArray previous = pdf.mid(startxref, pdf.indexOf('\n', startxref) - startxref);
    // The update replaces an object that exists already, so the old /Size still holds. An object
    // number beyond it would need a larger one.
    const QByteArray size = pdf.mid(pdf.lastIndexOf("/Size ") + 6).split(' ').value(0);
    QByteArray out = pdf;
    // The old bytes stay as they are and the new object goes behind them. The file then holds two
    // objects with the same number, and the one named by the newest table counts.
    const qsizetype at = out.size();
    out += QByteArray::number(object) + " 0 obj\n" + body + "\nendobj\n";
    const qsizetype xref = out.size();
    // Two sections of one entry each: object 0, then the replaced object. Objects not listed here
    // are found through /Prev in the older table.
    out += "xref\n0 1\n0000000000 65535 f \n" + QByteArray::number(object) + " 1\n"
           + QByteArray::number(at).rightJustified(10, '0') + " 00000 n \ntrailer\n<< /Size " + size
           + " /Root 1 0 R /Prev " + previous + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// The file as qpdf writes it: a cross-reference stream, and the objects that
// may be packed into object streams.
QByteArray WithObjectStreams(const QByteArray& pdf)
{
    QPDF file;
    // qpdf reads from the caller's bytes without copying them, so they have to outlive the QPDF
    // object. The first argument is only a name for its messages.
    file.processMemoryFile("PDF", pdf.constData(), size_t(pdf.size()));
    QPDFWriter writer(file);
    writer.setOutputMemory();
    // Streams cannot be packed into an object stream. The map and the page content therefore
    // remain objects of their own, while plain dictionaries such as the font may move into one.
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    // The byte array copies the data, so the result stays valid after the qpdf buffer is released.
    return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
}

QByteArray Encrypted(const QByteArray& pdf)
{
    QPDF file;
    file.processMemoryFile("PDF", pdf.constData(), size_t(pdf.size()));
    QPDFWriter writer(file);
    writer.setOutputMemory();
    // With encryption on, the map and the page content are no longer readable as stored. The tests
    // expect such a file to be refused, not corrected from bytes that make no sense.
    writer.setR6EncryptionParameters("", "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
    writer.write();
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
}

QByteArray Compressed(const QByteArray& data)
{
    return qCompress(data).mid(4); // without Qt's length prefix: a plain zlib stream
}

// 山田　𠮷 drawn with one face: the first three glyphs are the ones Qt names
// ⼭, 田 and U+2003; the fourth it cannot name.
struct DrawnFace {
    // A null name means the font did not behave as expected, for instance because another face was
    // used. Tests assert that it is set before they build a file around it.
    DrawnTexts drawn;
    QByteArray name;
};

DrawnFace DrawnYamada()
{
    DrawnFace face;
    QFont font(QStringLiteral("Noto Serif CJK JP"));
    font.setPixelSize(40);
    face.drawn.Add(font, QStringLiteral("山田　𠮷"));
    // The name is filled in only for one face with four glyphs. A second face would mean that a
    // fallback font drew part of the text, and the codes 1 to 4 would no longer follow the glyphs
    // in order.
    if (face.drawn.Faces().size() == 1 && face.drawn.Faces()[0].glyphs.size() == 4)
        face.name = face.drawn.Faces()[0].postScriptName;
    return face;
}

QMap<int, QString> Codes(std::initializer_list<std::pair<int, const char*>> entries)
{
    QMap<int, QString> codes;
    // Code 0 is mapped to the character U+0000, which a C string cannot carry because it ends
    // there. The text given for code 0 is therefore ignored.
    for (const auto& [code, text] : entries)
        codes.insert(code, code == 0 ? QString(QChar(0)) : QString::fromUtf8(text));
    return codes;
}

// Code 1 is the radical ⼭, 2 the kanji 田, 3 the em space. Code 4 has no entry at all, so the
// correction has to add 𠮷 as well as replace the first and the third.
const QByteArray kQtRanges =
    "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0003> [<2F2D> <7530> <2003> ]\nendbfrange\n";

struct MapCase {
    const char* what;
    QByteArray pdf;
    QMap<int, QString> expected;
    // An empty value makes the test demand that the page has no /ActualText anywhere.
    QByteArray actualText; // of the marked text object, "" for none
};

TEST(PdfTextLayer, MapsAreRewrittenFromTheDrawing)
{
    const DrawnFace face = DrawnYamada();
    ASSERT_FALSE(face.name.isEmpty()) << "Noto Serif CJK JP is not installed as expected";
    const QMap<int, QString> all = Codes({{0, ""}, {1, "山"}, {2, "田"}, {3, "　"}, {4, "𠮷"}});
    QMap<int, QString> allButNotdef = all;
    // Maps that say nothing about code 0 do not gain an entry for it, so the cases built from
    // single codes expect only 1 to 4.
    allButNotdef.remove(0);

    const QByteArray qtMap = StreamObject("", CMap(kQtRanges));
    const QByteArray singleCodes = StreamObject(
        "", CMap("3 beginbfchar\n<0001> <2F2D>\n<0002> <7530>\n<0003> <2003>\nendbfchar\n"));
    const QByteArray asQtWrites = MakePdf(face.name, qtMap);
    // UTF-16 with a byte order mark: FEFF, then 5C71, 7530 and 3000. 𠮷 is U+20BB7; less 10000 that
    // leaves 10BB7, whose upper bits 42 give D842 and lower ten bits 3B7 give DFB7.
    const QByteArray yamada = "FEFF5C7175303000D842DFB7"; // 山田　𠮷
    // In the map out of drawing order, the range starting at 2F2D gives code 1 ⼭ and code 2 the
    // next character, ⼮. Nothing drawn matches ⼮, so it stays, no code 4 is added and the page
    // gets no actual text. In the case with Q, the font is part of the graphics state: Q brings
    // back F4 after F9, and the second text object is marked with 田, the space and 𠮷 alone.
    const MapCase cases[] = {
        {"ranges with a list, as Qt writes them", asQtWrites, all, yamada},
        {"single codes", MakePdf(face.name, singleCodes), allButNotdef, yamada},
        {"compressed, its length in an object of its own",
         MakePdf(face.name,
                 "<< /Length 9 0 R /Filter /FlateDecode >>\nstream\n" + Compressed(CMap(kQtRanges)) + "\nendstream",
                 {QByteArray::number(Compressed(CMap(kQtRanges)).size())}),
         all, yamada},
        // Code 2 names a glyph that was not drawn, so the codes do not follow
        // the drawing: each named code is mended through its own glyph.
        {"a map out of drawing order",
         MakePdf(face.name, StreamObject("", CMap("1 beginbfrange\n<0001> <0002> <2F2D>\nendbfrange\n"
                                                  "1 beginbfchar\n<0003> <7530>\nendbfchar\n"))),
         Codes({{1, "山"}, {2, "⼮"}, {3, "田"}}), ""},
        // The update's map is the one read and corrected.
        {"an incremental update that replaces the map", WithUpdate(asQtWrites, 6, singleCodes), allButNotdef, yamada},
        {"a cross-reference stream, the font in an object stream", WithObjectStreams(asQtWrites), all, yamada},
        // The font is set again after Q; text shown with a font the page does
        // not name, or inside marked content of the file's own, is left as it is.
        {"the font restored by Q",
         MakePdf(face.name, qtMap, {},
                 "BT /F4 20 Tf <0001> Tj ET q BT /F9 20 Tf <0005> Tj ET Q BT <0002> Tj <0003> Tj <0004> Tj ET"),
         all, "FEFF75303000D842DFB7"},
        {"text in marked content of its own",
         MakePdf(face.name, qtMap, {}, "BT /F4 20 Tf /P << /MCID 0 >> BDC <0001000200030004> Tj EMC ET"), all, ""},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QByteArray> corrected = CorrectPdfTextLayer(c.pdf, face.drawn);
        ASSERT_TRUE(corrected);
        const QList<PdfTextMap> maps = ReadPdfTextMaps(*corrected);
        ASSERT_EQ(maps.size(), 1);
        EXPECT_EQ(maps[0].baseFont, face.name);
        EXPECT_EQ(maps[0].codes, c.expected);
        // The marked content is looked for in its exact spelling, spaces included, so a change in
        // how the span is written shows up here even if its meaning stays the same.
        const QByteArray contents = PdfPageContents(*corrected);
        if (c.actualText.isEmpty())
            EXPECT_FALSE(contents.contains("/ActualText")) << contents.toStdString();
        else
            EXPECT_TRUE(contents.contains("/Span << /ActualText <" + c.actualText + "> >> BDC"))
                << contents.toStdString();
    }
}

// A part drawn in another thread is corrected once its fonts are let go:
// the maps come out as with the fonts at hand, in drawing order or not.
TEST(PdfTextLayer, MapsAreRewrittenOnceTheFontsAreLetGo)
{
    const DrawnFace face = DrawnYamada();
    ASSERT_FALSE(face.name.isEmpty());
    // The fonts are dropped from a copy. The original keeps its own, and so both ways of
    // correcting can be run on the same file.
    DrawnTexts letGo = face.drawn;
    letGo.LetGoOfFonts();
    ASSERT_FALSE(letGo.Faces()[0].font.isValid());
    // The first map follows the drawing, the second has a code in the middle for a glyph not
    // drawn, and the third names 𠮷 and the em space as codes 1 and 2, which is not the order they
    // were drawn in.
    const QByteArray maps[] = {
        CMap(kQtRanges),
        CMap("1 beginbfrange\n<0001> <0002> <2F2D>\nendbfrange\n1 beginbfchar\n<0003> <7530>\nendbfchar\n"),
        CMap("2 beginbfchar\n<0001> <D842DFB7>\n<0002> <2003>\nendbfchar\n"),
    };
    for (const QByteArray& map : maps) {
        SCOPED_TRACE(map.toStdString());
        const QByteArray pdf = MakePdf(face.name, StreamObject("", map));
        const std::optional<QByteArray> withFonts = CorrectPdfTextLayer(pdf, face.drawn);
        const std::optional<QByteArray> without = CorrectPdfTextLayer(pdf, letGo);
        // The two ways must agree on refusing a file as well as on its result. Where neither
        // corrects it there is nothing more to compare.
        ASSERT_EQ(bool(withFonts), bool(without));
        if (!withFonts)
            continue;
        // An empty list gives a default map from value(0) instead of an access out of range, so a
        // missing map shows as a difference in the codes.
        EXPECT_EQ(ReadPdfTextMaps(*without).value(0).codes, ReadPdfTextMaps(*withFonts).value(0).codes);
        EXPECT_EQ(PdfPageContents(*without), PdfPageContents(*withFonts));
    }
}

TEST(PdfTextLayer, FilesNotLaidOutAsExpectedAreLeftAlone)
{
    const DrawnFace face = DrawnYamada();
    ASSERT_FALSE(face.name.isEmpty());
    const QByteArray good = MakePdf(face.name, StreamObject("", CMap(kQtRanges)));
    // The unchanged file has to be accepted first. Otherwise the refusals below could have a cause
    // other than the damage each case does.
    ASSERT_TRUE(CorrectPdfTextLayer(good, face.drawn));
    const qsizetype startxref = good.lastIndexOf("startxref\n") + 10;
    const qsizetype xrefAt = good.mid(startxref, good.indexOf('\n', startxref) - startxref).toLongLong();
    QByteArray wrongStart = good;
    // Three bytes before the table lies the end of the last endobj, so the number no longer leads
    // to the word xref.
    wrongStart.replace(startxref, QByteArray::number(xrefAt).size(), QByteArray::number(xrefAt - 3));
    QByteArray shifted = good;
    // One line break before object 1 moves everything behind it by a byte while the recorded
    // offsets stay. Object 1 is listed at 15 but now begins at 16, and startxref is off by one
    // too.
    shifted.insert(good.indexOf("1 0 obj"), "\n");

    // The /Prev case adds its entry to the trailer, which comes after the table, so the other
    // offsets remain right. Offset 9 is the start of the binary comment line, where no table can
    // be read.
    struct Case {
        const char* what;
        QByteArray pdf;
    } cases[] = {
        {"not a PDF", "hello"},
        {"cut short", good.left(good.size() / 2)},
        {"startxref pointing elsewhere", wrongStart},
        {"objects not where the table says", shifted},
        {"a previous cross-reference table that is not there",
         QByteArray(good).replace("<< /Size", "<< /Prev 9 /Size")},
        {"encrypted", Encrypted(good)},
        {"a map with one-byte codes",
         MakePdf(face.name, StreamObject("", CMap("1 beginbfchar\n<01> <2F2D>\nendbfchar\n")))},
        {"a map in an unknown encoding",
         MakePdf(face.name, "<< /Length 4 /Filter /LZWDecode >>\nstream\nabcd\nendstream")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(CorrectPdfTextLayer(c.pdf, face.drawn));
    }

    // A file on disk is replaced only when it was corrected.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.pdf"));
    ASSERT_TRUE(WriteBytes(path, shifted));
    EXPECT_FALSE(CorrectPdfFileTextLayer(path, face.drawn));
    // A refused file keeps its bytes exactly. The shifted file is still something a tolerant
    // viewer might open, so losing or shortening it would be worse than an uncorrected text layer.
    EXPECT_EQ(FileBytes(path), shifted);
    ASSERT_TRUE(WriteBytes(path, good));
    EXPECT_TRUE(CorrectPdfFileTextLayer(path, face.drawn));
    // Qt's map in this file has no code 4, so finding 𠮷 there proves that the corrected version
    // was written to the disk.
    EXPECT_EQ(ReadPdfTextMaps(FileBytes(path)).value(0).codes.value(4), QStringLiteral("𠮷"));
}

TEST(PdfTextLayer, DrawnTextsNoteEachGlyphOnce)
{
    QFont serif(QStringLiteral("Noto Serif CJK JP"));
    serif.setPixelSize(40);
    QFont large = serif;
    large.setPixelSize(80);
    DrawnTexts drawn;
    drawn.Add(serif, QStringLiteral("長山"));
    drawn.Add(large, QStringLiteral("山⻑長")); // another size of the same face
    drawn.Add(serif, QStringLiteral("長山"));
    drawn.Add(serif, QString());
    // The pixel size does not make a new face: the texts at 40 and at 80 are noted together. The
    // null string adds nothing.
    ASSERT_EQ(drawn.Faces().size(), 1);
    const DrawnTexts::Face& face = drawn.Faces()[0];
    // ⻑ is drawn with the glyph of 長, which was drawn first.
    ASSERT_EQ(face.glyphs.size(), 2);
    // Glyphs are listed in the order they were first drawn, and the first text noted for a glyph
    // stays. ⻑ came later with the same glyph and did not replace 長.
    EXPECT_EQ(face.text.value(face.glyphs[0]), QStringLiteral("長"));
    EXPECT_EQ(face.text.value(face.glyphs[1]), QStringLiteral("山"));
}

// ---- vertical columns ----------------------------------------------------

// What pdftotext makes of the file, page by page.
QStringList PdfPagesText(const QString& path)
{
    const auto text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so splitting leaves one empty entry after the
    // last page: two pages give three entries. Callers therefore check for at least the number of
    // pages. A tool that fails gives an empty list.
    return text ? QString::fromUtf8(*text).split(QLatin1Char('\f')) : QStringList();
}

bool IsPresentationForm(char32_t c)
{
    // These are the Vertical Forms and the CJK Compatibility Forms. The bracket 「 (U+300C), for
    // example, has the upright form ﹁ (U+FE41), and a search for the ordinary bracket would miss
    // it.
    return (c >= 0xFE10 && c <= 0xFE19) || (c >= 0xFE30 && c <= 0xFE4F);
}

// A portrait certificate with every item written vertically.
CertificateSource VerticalSource(Numerals numerals)
{
    CertificateSource source = Source();
    source.Layout.SetOrientation(PageOrientation::Portrait);
    for (LayoutItem& item : source.Layout.Labels)
        item.Font.Vertical = true;
    source.Layout.Term.Font.Vertical = true;
    // Of the date's labels only the era is made vertical here, yet the test below expects the
    // whole date, numbers included, as one unbroken text.
    source.Layout.DateLabels[DatePart::Era].Font.Vertical = true;
    source.Layout.DateNumerals = numerals;
    source.Year = 8;
    source.Month = 12;
    source.Day = 15;
    return source;
}

TEST(PdfTextLayer, AVerticalSchoolSearchesAsItReads)
{
    if (!RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-v")}))
        GTEST_SKIP() << "pdftotext is not installed";
    const char* kanji[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    const struct {
        Numerals numerals;
        const char* date;
        // Ten classes take the kanji numerals up to 十 and give 3 × 10 × 2 = 60 pages. Three
        // classes give 18 pages for the half-width numbers.
        int classes;
    } cases[] = {
        // One run a column.
        {Numerals::Kanji, "令和八年十二月十五日", 10},
        // Several: the half-width numbers stand across or lie on their side.
        {Numerals::Arabic, "令和 8 年 12 月 15 日", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        // Every class of three grades, two names each, the names drawn from
        // kanji that share their glyph with a radical (山, 長, 田 …).
        const char* families[] = {"山田", "長谷川", "田中", "日野", "𠮷田", "高山", "小林"};
        const char* givens[] = {"太郎", "花子", "一生", "月子", "立子", "長介"};
        PrintQueue queue;
        QStringList classLines;
        int n = 0;
        for (int grade = 1; grade <= 3; ++grade) {
            for (int cls = 1; cls <= c.classes; ++cls) {
                for (int k = 0; k < 2; ++k, ++n) {
                    const QString name = QString::fromUtf8(families[n % 7]) + QStringLiteral("　")
                                         + QString::fromUtf8(givens[(n / 7) % 6]);
                    const QString line = QStringLiteral("第%1学年%2組").arg(grade).arg(cls);
                    queue.Add(line, name, QStringLiteral("本期間「学級委員」であることを認証する"));
                    // The text expected on the page, which may differ from the one queued. 第1学年2組
                    // is to be printed as 第一学年二組 in the kanji style and as entered in the other.
                    classLines << (c.numerals == Numerals::Kanji ? QStringLiteral("第%1学年%2組")
                                                                       .arg(QString::fromUtf8(kanji[grade - 1]),
                                                                            QString::fromUtf8(kanji[cls - 1]))
                                                                 : line);
                }
            }
        }
        queue.FromPage = 1;
        queue.ToPage = queue.Count();

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("縦書き.pdf"));
        ASSERT_TRUE(ExportPdf(path, VerticalSource(c.numerals), queue).ok);

        // The maps name the characters, not their vertical forms or radicals.
        for (const PdfTextMap& map : ReadPdfTextMaps(FileBytes(path)))
            for (const QString& text : map.codes)
                for (char32_t ch : text.toUcs4())
                    EXPECT_FALSE(IsPresentationForm(ch) || IsRadical(ch))
                        << map.baseFont.toStdString() << " " << text.toStdString();

        const QStringList pages = PdfPagesText(path);
        // An assertion rather than an expectation, because the loop below reads pages by index.
        // The count may be one too high through the form feed after the last page.
        ASSERT_GE(pages.size(), queue.Count());
        for (int page = 0; page < queue.Count(); ++page) {
            SCOPED_TRACE(page + 1);
            const QString& text = pages[page];
            // None of these texts contains a line break, so a column that came out one character
            // to a line, or in the wrong order, would not be found.
            for (const QString& expected : {queue.Entries[page].Name, classLines[page], QString::fromUtf8(c.date),
                                            QStringLiteral("本期間「学級委員」であることを認証する"),
                                            QStringLiteral("山田市立山田中学校長"), QStringLiteral("田中　一生")})
                EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n" << text.toStdString();
        }
    }
}

// A column drawn as two runs: 山田 and 𠮷 (its glyphs are codes 1 to 3 in a
// file laid out as Qt writes one), and its text "山田𠮷".
struct DrawnColumn {
    DrawnTexts drawn;
    QByteArray name;
};

DrawnColumn DrawnYamadaColumn()
{
    DrawnColumn column;
    QFont font(QStringLiteral("Noto Serif CJK JP"));
    font.setPixelSize(40);
    // The runs are put together by hand, with glyph indexes and texts but no positions. That is
    // enough here, as the pages to be corrected are written by hand as well.
    const QRawFont raw = QRawFont::fromFont(font);
    VerticalLayout layout;
    const QStringList runs[] = {{QStringLiteral("山"), QStringLiteral("田")}, {QStringLiteral("𠮷")}};
    for (const QStringList& characters : runs) {
        VerticalRun run;
        run.glyphs.setRawFont(raw);
        run.glyphs.setGlyphIndexes(raw.glyphIndexesForString(characters.join(QString())));
        // One text for each glyph, in the same order. 𠮷 takes two UTF-16 units but is one glyph,
        // so it is one entry.
        run.glyphTexts = characters;
        layout.runs.append(run);
    }
    column.drawn.AddColumn(font, QStringLiteral("山田𠮷"), layout);
    // The content streams used with this column show codes 1 to 3 for its glyphs in drawing order,
    // which holds only if one face drew exactly three.
    if (column.drawn.Faces().size() == 1 && column.drawn.Faces()[0].glyphs.size() == 3)
        column.name = column.drawn.Faces()[0].postScriptName;
    return column;
}

// The actual texts the page's marked content gives, in order, as hex.
QByteArrayList ActualTexts(const QByteArray& pdf)
{
    QByteArrayList texts;
    // The pattern accepts an empty value too. It has to appear in the result as an empty entry,
    // because a run that was given no text differs from a run that was not marked.
    static const QRegularExpression actual(QStringLiteral("/ActualText <(\\w*)>"));
    for (const auto& match : actual.globalMatch(QString::fromLatin1(PdfPageContents(pdf))))
        texts << match.captured(1).toLatin1();
    return texts;
}

TEST(PdfTextLayer, AVerticalColumnIsMarkedAsOneText)
{
    const DrawnColumn column = DrawnYamadaColumn();
    ASSERT_FALSE(column.name.isEmpty()) << "Noto Serif CJK JP is not installed as expected";
    // Qt names 山 and 田 (as ⼭ and 田) and cannot name 𠮷.
    const QByteArray map = StreamObject("", CMap("1 beginbfrange\n<0001> <0002> [<2F2D> <7530>]\nendbfrange\n"));
    // The byte order mark, 山, 田 and the surrogate pair for 𠮷. This is the text of the whole
    // column, although two text objects draw it.
    const QByteArray yamada = "FEFF5C717530D842DFB7";
    // Each Td moves 20 units down before a character is shown, as in a column. A text object
    // counts as one run, so run1 covers 山田 and run2 is 𠮷 alone.
    const QByteArray run1 = "BT /F4 20 Tf 0 -20 Td <0001> Tj 0 -20 Td <0002> Tj ET";
    const QByteArray run2 = "BT /F4 20 Tf <0003> Tj ET";
    // The column is marked only where its runs follow one another in full: a missing run, a
    // foreign text between them or an unknown code such as 9 leaves the page without any span. Two
    // columns in a row give two spans. Where the file's own marked content overlaps the column
    // only in part, a single span would break the nesting, so the text goes to the first run and
    // an empty one to the second.
    const struct {
        const char* what;
        QByteArray content;
        QByteArrayList actualTexts; // "" for an empty one
    } cases[] = {
        // One span over the whole column, so that a viewer highlights all of
        // it, across the graphics states the runs are drawn in.
        {"the column's runs, a turn between them", "q " + run1 + " Q q 0 1 -1 0 5 5 cm " + run2 + " Q", {yamada}},
        {"the column twice", run1 + " " + run2 + " " + run1 + " " + run2, {yamada, yamada}},
        {"runs in states of their own, the first shared with another text",
         "q BT /F4 20 Tf <0002> Tj ET q " + run1 + " Q Q q 0 1 -1 0 5 5 cm q " + run2 + " Q Q",
         {yamada}},
        {"the file's own marked content between the runs, closed there",
         run1 + " /Artifact BMC q 0 0 1 1 re f Q EMC " + run2,
         {yamada}},
        // Where one span would cut through the file's own marked content,
        // the first run carries the column's text and the others an empty one.
        {"the file's own marked content opening between the runs", run1 + " /P BMC " + run2 + " EMC", {yamada, ""}},
        {"its first run only", "q " + run1 + " Q", {}},
        {"its runs apart", run1 + " BT /F4 20 Tf <0002> Tj ET " + run2, {}},
        {"its last run only", run2, {}},
        {"one run with codes the map does not name", "BT /F4 20 Tf <0001> Tj <0009> Tj ET " + run2, {}},
        {"a run inside marked content of the file's own",
         "/P << /MCID 0 >> BDC " + run1 + " EMC " + run2,
         {yamada, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QByteArray> corrected = CorrectPdfTextLayer(MakePdf(column.name, map, {}, c.content),
                                                                        column.drawn);
        ASSERT_TRUE(corrected); // the map is corrected in any case
        // Code 3 is absent from the map in the file and is added from the drawing, even in the
        // cases where the column itself is not marked.
        EXPECT_EQ(ReadPdfTextMaps(*corrected).value(0).codes, Codes({{1, "山"}, {2, "田"}, {3, "𠮷"}}));
        EXPECT_EQ(ActualTexts(*corrected), c.actualTexts) << PdfPageContents(*corrected).toStdString();
    }
}

// A character no installed face has is drawn as the face's missing glyph
// (code 0): its column is still found and copied as the text it stands for.
TEST(PdfTextLayer, AColumnWithACharacterNoFaceHasIsMarkedAsItsText)
{
    QFont font(QStringLiteral("Noto Serif CJK JP"));
    font.setPixelSize(40);
    const QRawFont raw = QRawFont::fromFont(font);
    const QString unknown = QString::fromUcs4(U"\U000F0000"); // private use: no face has it
    VerticalLayout layout;
    VerticalRun yamada;
    yamada.glyphs.setRawFont(raw);
    yamada.glyphs.setGlyphIndexes(raw.glyphIndexesForString(QStringLiteral("山田")));
    yamada.glyphTexts = {QStringLiteral("山"), QStringLiteral("田")};
    VerticalRun missing;
    missing.glyphs.setRawFont(raw);
    // Index 0 is the glyph a font shows for a character it lacks. The index says nothing about
    // which character was meant, so the text has to come from the entry in glyphTexts.
    missing.glyphs.setGlyphIndexes({0});
    missing.glyphTexts = {unknown};
    layout.runs = {yamada, missing};
    DrawnTexts drawn;
    drawn.AddColumn(font, QStringLiteral("山田") + unknown, layout);
    ASSERT_EQ(drawn.Faces().size(), 1);
    const QByteArray name = drawn.Faces()[0].postScriptName;

    const QByteArray map = StreamObject("", CMap("1 beginbfrange\n<0001> <0002> [<2F2D> <7530>]\nendbfrange\n"));
    // The second text object shows code 0, which the map above does not name. The column must be
    // recognised all the same.
    const QByteArray content =
        "q BT /F4 20 Tf 0 -20 Td <0001> Tj 0 -20 Td <0002> Tj ET Q q BT /F4 20 Tf <0000> Tj ET Q";
    const std::optional<QByteArray> corrected = CorrectPdfTextLayer(MakePdf(name, map, {}, content), drawn);
    ASSERT_TRUE(corrected);
    // The last character is U+F0000. Less 10000 that is E0000, whose upper bits 380 give DB80 and
    // whose lower ten bits are zero, giving DC00.
    EXPECT_EQ(ActualTexts(*corrected), QByteArrayList{"FEFF5C717530DB80DC00"})
        << PdfPageContents(*corrected).toStdString();
}

// ---- long runs -----------------------------------------------------------

// A long run is drawn in parts at once and joined: one file, its pages in
// the queue's order, each with the text layer of a short run.
TEST(PdfTextLayer, ALongExportIsOneFileInPageOrder)
{
    // Six family names and seven given names have no common factor, so the pairs repeat only after
    // 42 pages. With 41 pages no name appears twice, and a page in the wrong place is noticed.
    const char* families[] = {"山田", "長谷川", "田中", "𠮷田", "日野", "高山"};
    const char* givens[] = {"花子", "一子", "月子", "立子", "山生", "長介", "太郎"};
    PrintQueue queue;
    // 41 is a prime number, so the pages cannot be divided into several longer parts of equal
    // length. Joining has to cope with an uneven one.
    for (int n = 0; n < 41; ++n)
        queue.Add(QStringLiteral("第２学年１組"),
                  QString::fromUtf8(families[n % 6]) + QStringLiteral("　") + QString::fromUtf8(givens[n % 7]),
                  QStringLiteral("本期間 委員%1 であることを認証する").arg(n + 1));
    queue.FromPage = 1;
    queue.ToPage = queue.Count();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("学校.pdf"));
    QList<std::pair<int, int>> calls;
    // The callback records each call and returns true, which lets the export go on. Returning
    // false cancels it, as the next test does.
    const PrintRunResult result = ExportPdf(path, Source(), queue, [&calls](int done, int total) {
        calls.append({done, total});
        return true;
    });
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.pagesPrinted, 41);
    // Progress counts up over the pages of every part and ends with (all, all).
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.back(), std::make_pair(41, 41));
    // Equal neighbours are allowed, since only a step backwards would be wrong. Parts reporting
    // their own counts instead of a common one would show up here.
    for (qsizetype i = 1; i < calls.size(); ++i)
        EXPECT_LE(calls[i - 1].first, calls[i].first);

    for (const PdfTextMap& map : ReadPdfTextMaps(FileBytes(path)))
        for (const QString& text : map.codes)
            EXPECT_EQ(LookAlikes(text), QString()) << map.baseFont.toStdString();
    if (!RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-v")}))
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList pages = PdfPagesText(path);
    ASSERT_GE(pages.size(), 41);
    for (int page = 0; page < 41; ++page) {
        SCOPED_TRACE(page + 1);
        // The body carries the page's own number, as in 委員7 on page 7, so it tells apart pages
        // that would otherwise differ only by name.
        for (const QString& expected : {queue.Entries[page].Name, queue.Entries[page].Body, queue.Entries[page].Grade})
            EXPECT_TRUE(pages[page].contains(expected)) << expected.toStdString() << " in\n"
                                                        << pages[page].toStdString();
        EXPECT_EQ(LookAlikes(pages[page]), QString());
    }
}

TEST(PdfTextLayer, ALongExportCancelledLeavesNoFile)
{
    PrintQueue queue;
    for (int n = 0; n < 40; ++n)
        queue.Add(QStringLiteral("第１学年１組"), QStringLiteral("山田　花子"),
                  QStringLiteral("本期間 書記 であることを認証する"));
    queue.FromPage = 1;
    queue.ToPage = queue.Count();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("学校.pdf"));
    // Stopped at once or halfway.
    for (int stopAt : {1, 20}) {
        SCOPED_TRACE(stopAt);
        // The export continues while fewer pages than stopAt are done. With 1 it stops at the
        // first report of a finished page, with 20 at the middle of the 40 pages.
        const PrintRunResult result = ExportPdf(path, Source(), queue,
                                                [stopAt](int done, int) { return done < stopAt; });
        EXPECT_FALSE(result.ok && !result.cancelled);
        EXPECT_TRUE(result.cancelled);
        // Neither a partly joined file nor one of the early pages may remain under the name the
        // user chose.
        EXPECT_FALSE(QFile::exists(path));
    }
    // The same path and queue succeed afterwards, which shows that the cancelled runs left nothing
    // behind that blocks a new export.
    ASSERT_TRUE(ExportPdf(path, Source(), queue).ok);
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
