/*
 * Lays a string out as a vertical column and paints it. LayOutVertical looks the column up in a
 * cache or has ColumnBuilder make it: the text is cut into grapheme clusters, each gets a face and
 * a placement, neighbours that share both are shaped as one run by HarfBuzz, and the runs are
 * stacked downwards. Characters the font lacks are sought in other installed families through
 * fontconfig and Qt. The helpers read and fill shared caches without locking, relying on the mutex
 * LayOutVertical holds for the whole build. DrawVertical needs just the finished layout.
 */
#include "render/VerticalText.h"

#include <QCache>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QTextBoundaryFinder>

#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <unicode/uchar.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tsubasa {

namespace {

// ---- faces ---------------------------------------------------------------

// HarfBuzz reads the face's tables through Qt, so it shapes exactly the face
// Qt draws, a face of a collection (.ttc) included.
hb_blob_t* TableOf(hb_face_t*, hb_tag_t tag, void* userData)
{
    if (tag == 0) // the whole file, which Qt does not hand out
        return nullptr;
    char name[5] = {};
    hb_tag_to_string(tag, name);
    // The blob reads the bytes in place, so the array lives on the heap and is freed by the blob's
    // destroy callback.
    auto table = std::make_unique<QByteArray>(static_cast<const QRawFont*>(userData)->fontTable(name));
    if (table->isEmpty())
        return nullptr;
    // Pointer and size are taken before the call below: release() empties table, and the order in
    // which arguments are evaluated is not fixed.
    const char* data = table->constData();
    const auto size = static_cast<unsigned>(table->size());
    return hb_blob_create(data, size, HB_MEMORY_MODE_READONLY, table.release(),
                          [](void* p) { delete static_cast<QByteArray*>(p); });
}

// Size is left out on purpose, since tables and glyph numbers do not depend on it: a face at 12
// and at 40 pixels shares one entry. The line break keeps family and style from running together
// into the same key.
QString FaceKey(const QRawFont& raw)
{
    return raw.familyName() + QLatin1Char('\n') + raw.styleName();
}

// The caches live for the whole run and are never torn down: Qt's font
// engines they hold must not outlive the application object.
struct Caches {
    // Guards all the members below. It is not recursive, so a helper called during a build must
    // not lock it again.
    QMutex mutex;
    QHash<QString, hb_face_t*> faces;
    QHash<std::pair<QString, char32_t>, bool> verticalForms;
    // Keyed by the kind of face, one digit, followed by the family name.
    QHash<QString, QStringList> fallbackOrder;
    QStringList serifFamilies;
    QStringList sansFamilies;
    bool familiesRead = false;
    // Each layout costs 1, so at most 4000 are kept. An insertion may delete others, which is why
    // LayOutVertical hands out copies and no pointers.
    QCache<std::pair<QFont, QString>, VerticalLayout> layouts{4000};
};

Caches& TheCaches()
{
    static Caches* caches = new Caches;
    return *caches;
}

hb_face_t* HarfBuzzFace(const QRawFont& raw)
{
    Caches& caches = TheCaches();
    const QString key = FaceKey(raw);
    hb_face_t*& face = caches.faces[key];
    if (!face) {
        // HarfBuzz asks for tables later, as it needs them, so the face owns a copy of the raw
        // font; the caller's may be gone by then.
        face = hb_face_create_for_tables(TableOf, new QRawFont(raw), [](void* p) { delete static_cast<QRawFont*>(p); });
        hb_face_set_upem(face, static_cast<unsigned>(raw.unitsPerEm()));
    }
    return face;
}

// A face at the size of the column, for HarfBuzz: positions come out in
// 1/64 pixel.
struct Face {
    QRawFont raw;
    hb_font_t* font = nullptr;

    explicit Face(const QRawFont& r)
        : raw(r)
    {
        // The font takes its own reference to the cached face, so destroying the font leaves the
        // face alive for the next column.
        font = hb_font_create(HarfBuzzFace(raw));
        // At 20 pixels the scale is 1280, and an advance of one em comes back as 1280, or 20
        // pixels after the division by 64.
        const int scale = qRound(raw.pixelSize() * 64);
        hb_font_set_scale(font, scale, scale);
    }
    // A copy would destroy the same HarfBuzz font twice.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() { hb_font_destroy(font); }

    hb_codepoint_t NominalGlyph(char32_t c) const
    {
        // Stays 0, the missing glyph, when the face does not map c.
        hb_codepoint_t glyph = 0;
        hb_font_get_nominal_glyph(font, c, &glyph);
        return glyph;
    }
};

// ---- shaping -------------------------------------------------------------

struct Shaped {
    QList<quint32> glyphs;
    // Pen positions: in top-to-bottom direction relative to the column's
    // centre line and the run's top, otherwise relative to the run's start
    // on its baseline. Pixels, y downwards.
    QList<QPointF> positions;
    // One entry per glyph, in step with glyphs: the first glyph of a cluster carries the cluster's
    // text, the others an empty string.
    QList<QString> glyphTexts;
    // Length of the run along its own direction, positive also for a vertical run.
    qreal advance = 0;
};

constexpr hb_feature_t Feature(char a, char b, char c, char d)
{
    return hb_feature_t{HB_TAG(a, b, c, d), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
}

Shaped Shape(const Face& face, const QString& text, int from, int length, hb_direction_t direction,
             const QList<hb_feature_t>& features)
{
    hb_buffer_t* buffer = hb_buffer_create();
    // The whole text goes in with the range to shape, so HarfBuzz sees the characters around the
    // run, and cluster values are indexes into text rather than into the run.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.utf16()), int(text.size()),
                        static_cast<unsigned>(from), length);
    // The guess is wanted for the script; the direction and language it may fill in are replaced
    // next.
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, direction);
    // Lets a face with regional forms of the same ideograph pick the Japanese ones.
    hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
    hb_shape(face.font, buffer, features.constData(), static_cast<unsigned>(features.size()));

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    Shaped shaped;
    const bool vertical = HB_DIRECTION_IS_VERTICAL(direction);
    qreal pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        shaped.glyphs.append(info[i].codepoint);
        const qreal dx = pos[i].x_offset / 64.0;
        // HarfBuzz counts y upwards and Qt downwards, hence the sign. A downward advance of -1280
        // likewise moves the pen by +20.
        const qreal dy = -pos[i].y_offset / 64.0;
        shaped.positions.append(vertical ? QPointF(dx, pen + dy) : QPointF(pen + dx, dy));
        pen += vertical ? -pos[i].y_advance / 64.0 : pos[i].x_advance / 64.0;

        const unsigned cluster = info[i].cluster;
        if (i > 0 && info[i - 1].cluster == cluster) {
            shaped.glyphTexts.append(QString());
            continue;
        }
        // A cluster ends where the next one begins, the last one at the end of the run. With from
        // 4, length 3 and clusters 4, 4, 6, the glyphs get characters 4 to 5, nothing, and
        // character 6.
        unsigned end = static_cast<unsigned>(from + length);
        for (unsigned j = i + 1; j < count; ++j)
            if (info[j].cluster != cluster) {
                end = info[j].cluster;
                break;
            }
        shaped.glyphTexts.append(end > cluster ? text.mid(int(cluster), int(end - cluster)) : QString());
    }
    shaped.advance = pen;
    hb_buffer_destroy(buffer);
    return shaped;
}

const QList<hb_feature_t>& VerticalFeatures()
{
    // A face may keep its vertical forms under either tag, so both are asked for.
    static const QList<hb_feature_t> features{Feature('v', 'e', 'r', 't'), Feature('v', 'r', 't', '2')};
    return features;
}

// Whether the face has a vertical form of c (a bracket, the long vowel
// mark): its vertical shaping gives another glyph than its cmap entry.
bool HasVerticalForm(const Face& face, char32_t c)
{
    Caches& caches = TheCaches();
    const auto key = std::make_pair(FaceKey(face.raw), c);
    const auto known = caches.verticalForms.constFind(key);
    // The answer does not depend on size, so one shaping per face and character serves every later
    // column.
    if (known != caches.verticalForms.constEnd())
        return *known;
    const QString text = QString::fromUcs4(&c, 1);
    const Shaped shaped = Shape(face, text, 0, int(text.size()), HB_DIRECTION_TTB, VerticalFeatures());
    // Glyph 0 means the face lacks c, which must not pass for a vertical form just because it
    // differs from the nominal glyph.
    const bool has = shaped.glyphs.size() == 1 && shaped.glyphs.first() != 0
                     && shaped.glyphs.first() != face.NominalGlyph(c);
    caches.verticalForms.insert(key, has);
    return has;
}

// ---- fallback faces --------------------------------------------------------

// The families fontconfig puts behind a generic family for Japanese text,
// in its order of preference.
QStringList GenericFamilies(const char* generic)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    // Substitution adds the configured families to the pattern. They need not be installed;
    // FallbackOrder drops those that are not.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    QStringList families;
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        families.append(QString::fromUtf8(reinterpret_cast<const char*>(family)));
    FcPatternDestroy(pattern);
    return families;
}

enum class FaceKind { Serif, Sans, Unknown };

qsizetype IndexOf(const QStringList& families, const QString& family)
{
    for (qsizetype i = 0; i < families.size(); ++i)
        if (families[i].compare(family, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ReadGenericFamilies(Caches& caches)
{
    // Read once per run, so a later change of the fontconfig setup is not seen.
    if (caches.familiesRead)
        return;
    caches.serifFamilies = GenericFamilies("serif");
    caches.sansFamilies = GenericFamilies("sans-serif");
    caches.familiesRead = true;
}

// The kind a face declares in its PANOSE classification (OS/2 table).
FaceKind PanoseKind(const QRawFont& raw)
{
    const QByteArray os2 = raw.fontTable("OS/2");
    // The two bytes read are 32 and 33, so a shorter table, an absent one included, leaves the
    // kind unknown.
    if (os2.size() < 34 || os2[32] != 2) // family type 2: text faces
        return FaceKind::Unknown;
    const int serifStyle = os2[33];
    if (serifStyle >= 11 && serifStyle <= 13)
        return FaceKind::Sans;
    if (serifStyle >= 2 && serifStyle <= 10)
        return FaceKind::Serif;
    return FaceKind::Unknown;
}

// The kind of a face: where fontconfig puts it, or else what the face says
// of itself.
FaceKind KindOf(const QRawFont& raw)
{
    Caches& caches = TheCaches();
    ReadGenericFamilies(caches);
    const qsizetype serif = IndexOf(caches.serifFamilies, raw.familyName());
    const qsizetype sans = IndexOf(caches.sansFamilies, raw.familyName());
    // fontconfig may list a family under both generics; the earlier place wins. Third among the
    // serifs and seventh among the sans gives Serif, and a tie gives Sans.
    if (serif >= 0 && (sans < 0 || serif < sans))
        return FaceKind::Serif;
    if (sans >= 0)
        return FaceKind::Sans;
    return PanoseKind(raw);
}

FaceKind KindOf(const QRawFont& raw, const QFont& font)
{
    const FaceKind kind = KindOf(raw);
    if (kind != FaceKind::Unknown)
        return kind;
    // The style hint describes the font asked for, not the face found, so it counts only when the
    // face itself tells nothing.
    switch (font.styleHint()) {
    case QFont::Serif:
        return FaceKind::Serif;
    case QFont::SansSerif:
        return FaceKind::Sans;
    default:
        return FaceKind::Unknown;
    }
}

FaceKind KindOfFamily(const QString& family)
{
    QFont font(family);
    font.setPixelSize(16);
    const QRawFont raw = QRawFont::fromFont(font);
    // Qt may answer with a substitute face for a family it cannot load; the name check keeps that
    // face's kind from being credited to family.
    return raw.familyName().compare(family, Qt::CaseInsensitive) == 0 ? KindOf(raw) : FaceKind::Unknown;
}

// The families to try for characters the face lacks: those of its kind
// first (fontconfig's choice for Japanese text of that kind, then the other
// Japanese faces of that kind), then fontconfig's choices of the other
// kinds, then every other family Qt knows that supports Japanese, then the
// rest.
QStringList FallbackOrder(const QRawFont& raw, const QFont& font)
{
    Caches& caches = TheCaches();
    const FaceKind kind = KindOf(raw, font);
    // The order depends on the kind and on the family left out, and on nothing else, so the key
    // needs neither style nor size.
    const QString key = QString::number(int(kind)) + raw.familyName();
    const auto known = caches.fallbackOrder.constFind(key);
    if (known != caches.fallbackOrder.constEnd())
        return *known;

    const QStringList installed = QFontDatabase::families();
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    QStringList order;
    // Appends the installed families among those given, in the given order and in Qt's spelling. A
    // family already listed keeps its earlier, better place, and the face's own family is left
    // out.
    auto add = [&](const QStringList& families) {
        for (const QString& family : families)
            for (const QString& name : installed)
                if (name.compare(family, Qt::CaseInsensitive) == 0 && !order.contains(name) && name != raw.familyName())
                    order.append(name);
    };
    if (kind != FaceKind::Unknown) {
        add(kind == FaceKind::Serif ? caches.serifFamilies : caches.sansFamilies);
        QStringList sameKind;
        // Loads a face of each Japanese family to learn its kind, the costly part of this function
        // and a reason to keep the result.
        for (const QString& family : japanese)
            if (KindOfFamily(family) == kind)
                sameKind.append(family);
        add(sameKind);
    }
    add(caches.serifFamilies);
    add(caches.sansFamilies);
    add(japanese);
    add(installed);
    caches.fallbackOrder.insert(key, order);
    return order;
}

bool FontconfigHas(const QString& family, char32_t c)
{
    FcPattern* pattern = FcPatternCreate();
    // The pattern copies the string, so the temporary UTF-8 array may go at the end of the
    // statement.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    // Lists the fonts of that family whose character set contains c. No face is loaded, so
    // FallbackFace can pass over unsuitable families cheaply.
    FcFontSet* found = FcFontList(nullptr, pattern, objects);
    const bool has = found && found->nfont > 0;
    if (found)
        FcFontSetDestroy(found);
    FcObjectSetDestroy(objects);
    FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
    return has;
}

// The first face of the fallback order with c, in font's size and style
// (bold and italic made up by Qt where the face has none); nothing when no
// face has c.
std::optional<QRawFont> FallbackFace(const QRawFont& primary, const QFont& font, char32_t c)
{
    for (const QString& family : FallbackOrder(primary, font)) {
        if (!FontconfigHas(family, c))
            continue;
        // The copy keeps size, weight and slant; only the family changes.
        QFont other(font);
        other.setFamilies({family});
        const QRawFont raw = QRawFont::fromFont(other);
        // fontconfig answered for the family as a whole, and Qt may have picked another style or
        // substituted another family, so the face actually obtained is checked again.
        if (raw.isValid() && raw.familyName().compare(family, Qt::CaseInsensitive) == 0 && raw.supportsCharacter(c))
            return raw;
    }
    return std::nullopt;
}

// ---- the column ------------------------------------------------------------

bool IsIgnorable(char32_t c)
{
    return u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool IsHalfWidthDigit(const QString& text, int from, int length)
{
    // Full-width digits are other characters and do not count; a digit with a combining mark is
    // longer than 1 and does not either.
    return length == 1 && text[from] >= QLatin1Char('0') && text[from] <= QLatin1Char('9');
}

// Upright runs are shaped top to bottom, Sideways runs left to right and then turned clockwise,
// and Across runs left to right without turning, within one em of the column's height.
enum class Placement { Upright, Sideways, Across };

struct Cluster {
    // from and length count UTF-16 units, so 𠮷 has length 2; face is an index into faces_, 0 being
    // the font asked for.
    int from = 0;
    int length = 0;
    int face = 0;
    Placement placement = Placement::Upright;
};

// Serves for one column: Build moves the layout out and top_ is not reset. The font and text are
// held by reference and must outlive the builder.
class ColumnBuilder
{
public:
    ColumnBuilder(const QFont& font, const QString& text)
        : font_(font)
        , text_(text)
    {
        faces_.push_back(std::make_unique<Face>(QRawFont::fromFont(font)));
    }

    VerticalLayout Build()
    {
        const QRawFont& primary = faces_.front()->raw;
        // The column is one em wide to begin with; wide digits and an underline may widen it.
        layout_.width = primary.pixelSize();
        emTop_ = EmTop(*faces_.front());
        // A font without a usable face gives a layout without runs.
        if (!primary.isValid())
            return layout_;
        const QList<Cluster> clusters = Clusters();
        // Joins neighbours of the same face and placement, so that they are shaped together. 山田12
        // in one face becomes an upright run from 0 and an across run from 2, each of length 2.
        for (qsizetype i = 0; i < clusters.size();) {
            qsizetype end = i + 1;
            while (end < clusters.size() && clusters[end].face == clusters[i].face
                   && clusters[end].placement == clusters[i].placement)
                ++end;
            const int from = clusters[i].from;
            const int length = clusters[end - 1].from + clusters[end - 1].length - from;
            AddRun(*faces_[size_t(clusters[i].face)], clusters[i].placement, from, length);
            i = end;
        }
        // Comes after the last run, since any across run may have widened the column, and before
        // the underline, whose extra width lies on the right and must not shift the glyphs.
        Centre();
        if (font_.underline()) {
            layout_.underline = true;
            layout_.underlineThickness = qMax<qreal>(1, primary.lineThickness());
            // underlineX is the middle of the line, at least one thickness outside the column.
            // Width 20, underline position 1 and thickness 2 give 22, and a new width of 23.
            layout_.underlineX = layout_.width + qMax(primary.underlinePosition(), layout_.underlineThickness);
            layout_.width = layout_.underlineX + layout_.underlineThickness / 2;
        }
        return std::move(layout_);
    }

private:
    // How far the top of the ideographic em box lies above the baseline:
    // the vertical origin of an ideograph.
    static qreal EmTop(const Face& face)
    {
        hb_position_t x = 0, y = 0;
        // The ideographic space stands for all ideographs, as they share its em box.
        const hb_codepoint_t glyph = face.NominalGlyph(0x3000);
        if (glyph != 0 && hb_font_get_glyph_v_origin(face.font, glyph, &x, &y))
            return y / 64.0;
        // Without that origin the em is split in the ratio of ascent to descent: ascent 18,
        // descent 6 and 20 pixels give 15.
        const qreal height = face.raw.ascent() + face.raw.descent();
        return height > 0 ? face.raw.ascent() * face.raw.pixelSize() / height : face.raw.pixelSize();
    }

    int FaceFor(char32_t c)
    {
        // The font asked for comes first, then the fallbacks already in use, so a column mixes no
        // more faces than it needs. The result is an index, or -1 when no installed face has c.
        for (size_t i = 0; i < faces_.size(); ++i)
            if (faces_[i]->raw.supportsCharacter(c))
                return int(i);
        const std::optional<QRawFont> other = FallbackFace(faces_.front()->raw, font_, c);
        if (!other)
            return -1;
        for (size_t i = 0; i < faces_.size(); ++i)
            if (faces_[i]->raw == *other)
                return int(i);
        faces_.push_back(std::make_unique<Face>(*other));
        return int(faces_.size() - 1);
    }

    QList<Cluster> Clusters()
    {
        QList<Cluster> clusters;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_);
        for (int start = 0; start < text_.size();) {
            int end = int(finder.toNextBoundary());
            // The finder returns -1 when it has no further boundary; taking the rest of the text
            // then keeps the loop moving.
            if (end <= start)
                end = int(text_.size());
            Cluster cluster{start, end - start, 0, Placement::Upright};
            const QList<uint> chars = text_.mid(start, end - start).toUcs4();
            start = end;
            const char32_t base = chars.first();
            if (u_charType(UChar32(base)) == U_CONTROL_CHAR)
                continue;
            for (uint c : chars) {
                // Variation selectors and joiners show nothing themselves, so a face without them
                // lacks nothing.
                if (IsIgnorable(c))
                    continue;
                const int face = FaceFor(c);
                // Every visible character of the cluster is checked and noted once if no face has
                // it, but the base alone decides the face. If the base is lacking, the cluster
                // stays with face 0.
                if (face < 0) {
                    const char32_t lacking = c;
                    const QString missing = QString::fromUcs4(&lacking, 1);
                    if (!layout_.missing.contains(missing))
                        layout_.missing += missing;
                } else if (c == base) {
                    cluster.face = face;
                }
            }
            // Needs the face settled first, because some characters stand upright only in a face
            // that has a vertical form of them.
            cluster.placement = PlacementOf(base, *faces_[size_t(cluster.face)]);
            clusters.append(cluster);
        }
        // Looks at neighbours, so it has to wait for the complete list.
        MarkAcross(clusters);
        return clusters;
    }

    static Placement PlacementOf(char32_t c, const Face& face)
    {
        // Unicode's vertical orientation decides: ideographs and kana stand, Latin letters and
        // half-width digits lie on their side. Brackets and the long vowel mark stand if the face
        // has a vertical form and are turned otherwise.
        switch (u_getIntPropertyValue(UChar32(c), UCHAR_VERTICAL_ORIENTATION)) {
        case U_VO_UPRIGHT:
        case U_VO_TRANSFORMED_UPRIGHT:
            return Placement::Upright;
        case U_VO_TRANSFORMED_ROTATED:
            return HasVerticalForm(face, c) ? Placement::Upright : Placement::Sideways;
        default:
            return Placement::Sideways;
        }
    }

    // One or two half-width digits between upright characters stand upright
    // side by side.
    void MarkAcross(QList<Cluster>& clusters) const
    {
        for (qsizetype i = 0; i < clusters.size();) {
            if (clusters[i].placement != Placement::Sideways) {
                ++i;
                continue;
            }
            qsizetype end = i;
            bool digits = true;
            // Measures the whole sideways stretch before deciding. 12 between kanji goes across,
            // while 123 or A1 stays sideways throughout; the start and end of the text bound a
            // stretch too.
            while (end < clusters.size() && clusters[end].placement == Placement::Sideways) {
                digits = digits && IsHalfWidthDigit(text_, clusters[end].from, clusters[end].length);
                ++end;
            }
            if (digits && end - i <= 2)
                for (qsizetype j = i; j < end; ++j)
                    clusters[j].placement = Placement::Across;
            i = end;
        }
    }

    void AddRun(const Face& face, Placement placement, int from, int length)
    {
        // Asks for half-width digit forms, so that two digits fit side by side in one em where the
        // face has them.
        static const QList<hb_feature_t> halfWidths{Feature('h', 'w', 'i', 'd')};
        VerticalRun run;
        run.from = from;
        run.length = length;
        run.text = text_.mid(from, length);
        Shaped shaped;
        switch (placement) {
        case Placement::Upright:
            shaped = Shape(face, text_, from, length, HB_DIRECTION_TTB, VerticalFeatures());
            run.origin = QPointF(0, top_);
            top_ += shaped.advance;
            break;
        case Placement::Sideways: {
            shaped = Shape(face, text_, from, length, HB_DIRECTION_LTR, {});
            // Turned clockwise, the run's baseline lies left of the column's
            // centre line, so that its em box is centred on it.
            const qreal baseline = emTop_ - face.raw.pixelSize() / 2;
            // With 20 pixels and emTop_ 17 the baseline moves by 7. After the clockwise turn it
            // lies 7 pixels left of the centre line, and the em box reaches 10 pixels to either
            // side.
            for (QPointF& p : shaped.positions)
                p.ry() += baseline;
            run.origin = QPointF(0, top_);
            run.sideways = true;
            // Once turned, the horizontal advance is the height the run takes up.
            top_ += shaped.advance;
            break;
        }
        case Placement::Across: {
            shaped = Shape(face, text_, from, length, HB_DIRECTION_LTR, halfWidths);
            // The origin is on the baseline: half the digits' width left of the centre line, and
            // emTop_ below the top of their em.
            run.origin = QPointF(-shaped.advance / 2, top_ + emTop_);
            layout_.width = qMax(layout_.width, shaped.advance);
            // One em down for one digit or two, whatever their advance.
            top_ += face.raw.pixelSize();
            break;
        }
        }
        run.glyphs.setRawFont(face.raw);
        run.glyphs.setGlyphIndexes(shaped.glyphs);
        run.glyphs.setPositions(shaped.positions);
        run.glyphTexts = shaped.glyphTexts;
        layout_.runs.append(run);
        layout_.height = top_;
    }

    // Runs were placed about the centre line x = 0.
    void Centre()
    {
        // Runs share one centre line, so a single shift by half the width brings them all to
        // coordinates from the column's left edge.
        for (VerticalRun& run : layout_.runs)
            run.origin.rx() += layout_.width / 2;
    }

    const QFont& font_;
    const QString& text_;
    // Held by pointer, so that a Face stays in place while the vector grows: Build keeps a
    // reference to the first one's raw font while Clusters adds fallbacks.
    std::vector<std::unique_ptr<Face>> faces_;
    VerticalLayout layout_;
    qreal emTop_ = 0;
    // Where the next run starts, in pixels below the column's top; AddRun moves it down and copies
    // it to the layout's height.
    qreal top_ = 0;
};

} // namespace

VerticalLayout LayOutVertical(const QFont& font, const QString& text)
{
    Caches& caches = TheCaches();
    // Held until return, so columns are built one at a time across threads, and the copy of a
    // cached layout is made before another thread can evict it.
    QMutexLocker lock(&caches.mutex);
    const auto key = std::make_pair(font, text);
    if (const VerticalLayout* known = caches.layouts.object(key))
        return *known;
    VerticalLayout layout = ColumnBuilder(font, text).Build();
    // The cache owns this copy and deletes it when it is evicted or cleared.
    caches.layouts.insert(key, new VerticalLayout(layout));
    return layout;
}

void DrawVertical(QPainter& painter, QPointF topLeft, const VerticalLayout& layout)
{
    for (const VerticalRun& run : layout.runs) {
        const QPointF at = topLeft + run.origin;
        if (!run.sideways) {
            painter.drawGlyphRun(at, run.glyphs);
            continue;
        }
        // Moving to the run's origin first makes it the centre of the turn, after which the run's
        // x axis points down the page. The saved state is restored so that the next run starts
        // from unturned coordinates.
        painter.save();
        painter.translate(at);
        painter.rotate(90);
        painter.drawGlyphRun(QPointF(), run.glyphs);
        painter.restore();
    }
    if (layout.underline) {
        const qreal t = layout.underlineThickness;
        // underlineX is the line's middle, so half the thickness goes to each side. The pen's
        // colour is the one the glyphs are drawn in.
        painter.fillRect(QRectF(topLeft.x() + layout.underlineX - t / 2, topLeft.y(), t, layout.height),
                         painter.pen().color());
    }
}

void ClearVerticalLayoutCache()
{
    Caches& caches = TheCaches();
    QMutexLocker lock(&caches.mutex);
    // Drops the finished columns alone; faces, fallback orders and vertical-form answers stay.
    // Layouts already handed out are copies and remain usable.
    caches.layouts.clear();
}

} // namespace tsubasa
