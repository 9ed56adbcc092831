#pragma once
// One column of vertical text (縦書き), laid out top to bottom.
//
// Qt lays text out only horizontally. The column is shaped with HarfBuzz in
// top-to-bottom direction on the very face Qt chose for the font, so the
// font's vertical forms (「」（）ー、。〜 and the small kana) and its vertical
// advances are used. Which characters stand upright and which lie on their
// side comes from the Unicode Vertical_Orientation property: a character
// that may be either stands upright when the face has a vertical form for
// it. One or two half-width digits stand upright side by side (縦中横);
// longer runs of Latin letters and digits are turned 90° clockwise as one
// horizontal run. Characters the face lacks are drawn with another face of
// the same kind (明朝 with 明朝, ゴシック with ゴシック); those no face has are
// reported.
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>

class QPainter;

namespace tsubasa {

struct VerticalRun {
    // The face, the glyph indexes and the glyph positions. Positions are in
    // the run's own coordinates: relative to `origin`, and for a sideways run
    // before its turn.
    QGlyphRun glyphs;
    // Where the run's coordinates start, relative to the column's top-left.
    QPointF origin;
    // Turned 90° clockwise about `origin`: a horizontal run that reads
    // downwards.
    bool sideways = false;
    // The source characters the run draws: text.mid(from, length) of the
    // text laid out.
    int from = 0;
    int length = 0;
    QString text;
    // For each glyph, the characters it was drawn for. A cluster drawn with
    // several glyphs is given to its first glyph; the others get "".
    QList<QString> glyphTexts;
};

struct VerticalLayout {
    QList<VerticalRun> runs;
    // The column's size in pixels of the font.
    qreal width = 0;
    qreal height = 0;
    // The characters no installed face has, each once, in text order. They
    // are drawn as the face's missing-glyph box.
    QString missing;
    // A line on the right of the column, from top to bottom (the font's
    // underline); its thickness, and its centre's distance from the left.
    bool underline = false;
    qreal underlineX = 0;
    qreal underlineThickness = 0;
};

// Lays text out in one column in font. Results are kept per text and font,
// so laying out the same text again costs a lookup.
VerticalLayout LayOutVertical(const QFont& font, const QString& text);

// Draws a column with its top-left at topLeft, in the painter's pen colour.
void DrawVertical(QPainter& painter, QPointF topLeft, const VerticalLayout& layout);

// Forgets every column laid out before (for measurements).
void ClearVerticalLayoutCache();

} // namespace tsubasa
