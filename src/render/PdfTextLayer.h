#pragma once
// The text layer of the PDF files the program writes.
//
// Qt's PDF writer names each glyph of an embedded font after the lowest code
// point the font maps to that glyph, and it looks only below U+10000. The
// Noto CJK faces draw a kanji and its radical with one glyph (長 and ⻑, 山
// and ⼭), and the ideographic space and the em space with another, so the
// text of a certificate would search and copy as radicals, and a name with
// 𠮷 would copy as nothing. DrawnTexts notes what a print run draws;
// CorrectPdfTextLayer then rewrites each font's ToUnicode map so that every
// glyph stands for the characters it was drawn for. Text extractors take a
// lone space character for a gap between words, so a text object that draws
// an ideographic space also gets its actual text (marked content) and keeps
// that space in a search or a copy.
//
// A vertical column is drawn glyph by glyph down the page, one text object
// per run, with vertical forms of brackets and marks that no character
// maps to: its glyphs are noted as drawn, and its text objects are marked
// with the column's text, so that it searches and copies as one string
// (山田　太郎, not one character a line). What is drawn is left as Qt wrote
// it.
#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>
class QIODevice;
class QPDF;

namespace tsubasa {

struct VerticalLayout;

class DrawnTexts
{
public:
    // One face the texts were drawn with, as the PDF embeds it.
    struct Face {
        QByteArray postScriptName; // the PDF's /BaseFont
        QRawFont font;
        // Glyphs in the order they were first drawn (the PDF writer numbers
        // them in that order), glyph 0 left out.
        QList<quint32> glyphs;
        // The characters each glyph was first drawn for. A cluster drawn with
        // several glyphs is given to its first glyph; the others map to "".
        QHash<quint32, QString> text;
        // Once the font is let go (LetGoOfFonts): the drawn glyph each
        // character that stands for one names.
        QHash<QString, quint32> named;
    };

    // Notes a text drawn with font. Call it in drawing order, once per
    // drawText; texts drawn before with the same font cost one lookup.
    void Add(const QFont& font, const QString& text);

    // Notes a vertical column of text drawn with font, as laid out: the
    // glyphs of its runs in drawing order. Call it in drawing order too.
    void AddColumn(const QFont& font, const QString& text, const VerticalLayout& column);

    // Takes from the fonts what a correction asks of them and lets go of
    // them. A font belongs to the thread that drew with it: a correction in
    // another thread needs this, called in the drawing thread once all is
    // drawn.
    void LetGoOfFonts();

    const QList<Face>& Faces() const { return faces_; }
    // The columns drawn: for each, the texts its runs show through the
    // maps as corrected, mapped to the column's text.
    const QHash<QStringList, QString>& Columns() const { return columns_; }
    bool IsEmpty() const { return faces_.isEmpty(); }

private:
    struct FontNotes {
        QSet<QString> texts;
        QSet<QString> clusters;
        QSet<QString> columns;
    };
    int FaceOf(const QRawFont& font);

    QHash<QFont, FontNotes> fonts_;
    QHash<QRawFont, int> faceOfFont_;
    QList<Face> faces_;
    QHash<QStringList, QString> columns_;
};

// The PDF with the ToUnicode map of every font drawn in `drawn` rewritten
// from the texts drawn, and the text objects that draw a space other than
// U+0020 or a vertical column marked with their actual text. Nothing when the file does not read
// without a flaw, is encrypted, or needed no change: the caller then keeps it
// as Qt wrote it.
std::optional<QByteArray> CorrectPdfTextLayer(const QByteArray& pdf, const DrawnTexts& drawn);

// A PDF file Qt wrote, read and its text layer corrected, to be written
// alone or with other parts after it (WritePdfParts). A part needs nothing
// of another: the parts of a run drawn in several threads are each read and
// corrected in their own.
class PdfPart
{
public:
    // Reads pdf (a shared copy of it is kept) and corrects its text layer
    // from the texts drawn into it.
    PdfPart(const QByteArray& pdf, const DrawnTexts& drawn);
    PdfPart(); // not read
    ~PdfPart();
    PdfPart(PdfPart&&) noexcept;
    PdfPart& operator=(PdfPart&&) noexcept;

    // False when the file does not read without a flaw or is encrypted: it
    // can be neither corrected nor written.
    bool IsRead() const { return bool(file_); }
    // Whether its text layer needed a correction and got it.
    bool IsCorrected() const { return corrected_; }

private:
    friend bool WritePdfParts(std::vector<PdfPart>& parts, QIODevice& out);
    QByteArray bytes_; // what file_ reads
    std::unique_ptr<QPDF> file_;
    bool corrected_ = false;
};

// Writes the parts to out as one PDF file: the pages of each after those of
// the part before, the first part's document information for the file's.
// The streams not corrected are copied as Qt compressed them. The parts are
// used up. False when a part was not read or the writing failed; out then
// holds a part written.
bool WritePdfParts(std::vector<PdfPart>& parts, QIODevice& out);

// Corrects the PDF file at path in place, replacing it whole. False when the
// file was left as it was (unreadable, unexpected, nothing to change or not
// writable).
bool CorrectPdfFileTextLayer(const QString& path, const DrawnTexts& drawn);

} // namespace tsubasa
