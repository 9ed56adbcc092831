// Pictures load by their content, whatever the file is called.
#include "graphics/Pictures.h"
#include "graphics/VectorPicture.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

using namespace tsubasa;

namespace {

using test_support::Fixture;

// Two hex digits make one byte, so a 16-digit string gives exactly the eight bytes that kind
// detection needs. QByteArray::fromHex skips characters that are not hex digits instead of
// failing, so a mistyped string comes out short.
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// A fixture that cannot be opened comes back as an empty array. Tests that expect a picture from
// these bytes therefore assert that they are not empty before loading them.
QByteArray FixtureBytes(const char* name)
{
    QFile file(Fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 7 x 5 opaque blue picture with one fully transparent pixel at (2, 2). The hole lets tests
// check that alpha survives encoding and loading, and the uneven sides would show up swapped
// dimensions. Tests rely on the size and on that position.
QByteArray PngBytes()
{
    QImage source(7, 5, QImage::Format_ARGB32);
    source.fill(qRgba(0, 0, 255, 255));
    source.setPixel(2, 2, qRgba(0, 0, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    source.save(&buffer, "PNG");
    return png;
}

// The size is the point here: RGB32 has no alpha and the single colour compresses well, so even a
// picture 20001 pixels wide stays small in memory and in its encoded form.
QByteArray PngBytes(QSize size)
{
    QImage source(size, QImage::Format_RGB32);
    source.fill(Qt::gray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    source.save(&buffer, "PNG");
    return png;
}

// The headers of a 24-bit Windows bitmap that declares width x height
// pixels and holds none of them.
QByteArray BitmapHeaders(qint32 width, qint32 height)
{
    // 14 bytes of file header plus 40 of info header. Fields that are not set below stay zero,
    // which for the compression field means plain uncompressed pixels.
    QByteArray bytes(54, '\0');
    char* d = bytes.data();
    d[0] = 'B';
    d[1] = 'M';
    // The fields sit at unaligned offsets such as 2, 10 and 14. qToLittleEndian accepts any
    // address and writes the same byte order on every host, which a cast to an integer pointer
    // would not.
    qToLittleEndian<quint32>(54, d + 2);
    qToLittleEndian<quint32>(54, d + 10);
    qToLittleEndian<quint32>(40, d + 14);
    qToLittleEndian<qint32>(width, d + 18);
    qToLittleEndian<qint32>(height, d + 22);
    qToLittleEndian<quint16>(1, d + 26);
    qToLittleEndian<quint16>(24, d + 28);
    return bytes;
}

// Expected when the data is no kind that can be shown: the content table rejects it or no reader
// takes it. The text is compared exactly, including the spaces inside the brackets.
QString CannotShow(const QString& name)
{
    return QStringLiteral("画像ファイル( ") + name + QStringLiteral(" )を表示できません。");
}

// Expected when the data has a known kind but decoding fails or the declared size is refused. Keep
// it apart from CannotShow, because the tests tell the two failures apart by this text alone.
QString CannotRead(const QString& name)
{
    return QStringLiteral("画像ファイル( ") + name + QStringLiteral(" )を読み込めません。");
}

// One row of the detection table. A kind can be recognised and still not be loaded: both metafile
// kinds have their own value, yet loaded is false for them.
struct DetectCase {
    const char* what;
    const char* firstBytes; // hex, file order
    PictureKind kind;
    bool loaded;
};

// Near misses sit beside the real signatures. The broken PNG differs in its last byte alone, 00
// for 0A. A cursor counts as Cursor with one 32 x 32 image (count 01 00, then 20 20); a count of
// two or a size of 10 10 turns it into IconLike.
const DetectCase kDetectCases[] = {
    {"JPEG (JFIF)", "FFD8FFE000104A46", PictureKind::JpegJfif, true},
    {"JPEG (Exif)", "FFD8FFE100184578", PictureKind::JpegExif, true},
    {"JPEG of another marker", "FFD8FFDB00430001", PictureKind::Unknown, false},
    {"GIF89a", "4749463839610400", PictureKind::Gif, true},
    {"GIF87a", "4749463837610400", PictureKind::Gif, true},
    {"Windows bitmap", "424D660000000000", PictureKind::Bitmap, true},
    {"PNG", "89504E470D0A1A0A", PictureKind::Png, true},
    {"PNG signature broken", "89504E470D0A1A00", PictureKind::Unknown, false},
    {"enhanced metafile", "0100000084000000", PictureKind::EnhancedMetafile, false},
    {"placeable metafile", "D7CDC69A00000000", PictureKind::PlaceableMetafile, false},
    {"icon", "0000010001001010", PictureKind::Icon, true},
    {"cursor, one 32 x 32 image", "0000020001002020", PictureKind::Cursor, true},
    {"cursor, two images", "0000020002002020", PictureKind::IconLike, false},
    {"cursor, one 16 x 16 image", "0000020001001010", PictureKind::IconLike, false},
    {"icon-like 00 01 01 00", "0001010000000000", PictureKind::IconLike, false},
    {"animated cursor 00 00 03 00", "0000030001002020", PictureKind::IconLike, false},
    {"RIFF", "5249464624000000", PictureKind::Unsupported, false},
    {"<svg", "3C7376672078606C", PictureKind::Unsupported, false},
    {"Flash", "4657530A12345678", PictureKind::Unsupported, false},
    {"zlib", "78DA636000000000", PictureKind::Unsupported, false},
    {"zlib, other level", "789C636000000000", PictureKind::Unknown, false},
    {"XML header", "3C3F786D6C207665", PictureKind::Unknown, false},
    {"text", "48656C6C6F2C2077", PictureKind::Unknown, false},
    {"zeros", "0000000000000000", PictureKind::Unknown, false},
};

TEST(PictureKindTest, FirstEightBytesDecideTheKind)
{
    for (const DetectCase& c : kDetectCases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = Hex(c.firstBytes);
        // Catches a mistyped row. Shorter data would be reported as Unknown, and rows that expect
        // Unknown would then pass for the wrong reason.
        ASSERT_EQ(bytes.size(), 8);
        EXPECT_EQ(DetectPictureKind(bytes), c.kind);
        EXPECT_EQ(DetectPictureKind(bytes + QByteArray(100, 'z')), c.kind) << "more data after the signature";
        // Asks about the kind from the table, not the detected one, so a detection failure does
        // not blur this check.
        EXPECT_EQ(IsLoadedKind(c.kind), c.loaded);
    }
}

TEST(PictureKindTest, WordsAreLittleEndian)
{
    // The file bytes FF D8 FF E0 read as a little-endian word give 0xE0FFD8FF. For the cursor, 00
    // 00 02 00 gives 0x00020000 and 01 00 20 20 gives 0x20200001. The last check passes the JPEG
    // bytes in big-endian order, which must match nothing.
    EXPECT_EQ(DetectPictureKind(0xE0FFD8FFu, 0u), PictureKind::JpegJfif);
    EXPECT_EQ(DetectPictureKind(0x00020000u, 0x20200001u), PictureKind::Cursor);
    EXPECT_EQ(DetectPictureKind(0xFFD8FFE0u, 0u), PictureKind::Unknown);
}

TEST(PictureKindTest, FewerThanEightBytesAreUnknown)
{
    // Seven bytes that begin with the complete JFIF marker from the table. The length decides
    // before the content does.
    EXPECT_EQ(DetectPictureKind(Hex("FFD8FFE000104A")), PictureKind::Unknown);
    EXPECT_EQ(DetectPictureKind(QByteArray()), PictureKind::Unknown);
}

// The transparent flag is compared with hasAlphaChannel, which looks at the format of the loaded
// image and not at single pixels.
struct LoadCase {
    const char* file;
    QSize size;
    bool transparent;
};

// The ".gif" names hold other kinds on purpose.
const LoadCase kLoadCases[] = {
    {"picture_jpeg_named.gif", QSize(40, 24), false},
    {"picture_transparent.gif", QSize(4, 2), true},
    {"picture_bitmap.bmp", QSize(5, 3), false},
    {"picture_bitmap_named.gif", QSize(5, 3), false},
    {"picture_icon_named.gif", QSize(16, 16), true},
    {"picture_cursor.cur", QSize(32, 32), true},
    // JPEGs that start with neither a JFIF nor an Exif header.
    {"picture_no_jfif.jpg", QSize(40, 24), false},
    {"picture_adobe.jpg", QSize(40, 24), false},
    {"picture_icc.jpg", QSize(40, 24), false},
};

TEST(LoadPictureTest, LoadsByContentWhateverTheName)
{
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.file);
        const PictureResult result = LoadPictureFile(Fixture(c.file));
        EXPECT_FALSE(result.failed);
        EXPECT_TRUE(result.message.isEmpty());
        // Stops the whole test, so the rows after a failing one are not tried. The trace names the
        // row that failed.
        ASSERT_FALSE(result.image.isNull());
        EXPECT_EQ(result.image.size(), c.size);
        EXPECT_EQ(result.image.hasAlphaChannel(), c.transparent);
    }
}

TEST(LoadPictureTest, PixelsComeThroughDecoding)
{
    for (const char* file : {"picture_jpeg_named.gif", "picture_no_jfif.jpg", "picture_adobe.jpg", "picture_icc.jpg"}) {
        SCOPED_TRACE(file);
        const QImage jpeg = LoadPictureFile(Fixture(file)).image;
        ASSERT_FALSE(jpeg.isNull());
        // JPEG is lossy, so grey values from 37 to 43 pass here and 217 to 223 below. In a 40 x 24
        // picture, (3, 3) and (36, 20) are opposite points, so an image turned by 180 degrees
        // would swap dark and light and fail.
        EXPECT_NEAR(qGray(jpeg.pixel(3, 3)), 40, 3);
        EXPECT_NEAR(qGray(jpeg.pixel(36, 20)), 220, 3);
    }

    const QImage bitmap = LoadPictureFile(Fixture("picture_bitmap.bmp")).image;
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(255, 0, 0)) << "top row first: bitmaps are stored bottom-up";
    // (4, 2) is the last pixel of the 5 x 3 bitmap. Together with the first one it catches flipped
    // rows and swapped red and blue.
    EXPECT_EQ(bitmap.pixel(4, 2), qRgb(0, 0, 255));
}

TEST(LoadPictureTest, TransparentPixelsStayTransparent)
{
    // Each row pairs a pixel that must be fully clear with one that must keep its colour, so an
    // image that is transparent all over, or nowhere, fails.
    struct {
        const char* file;
        QPoint clear;
        QPoint solid;
        QRgb solidColor;
    } const cases[] = {
        {"picture_transparent.gif", QPoint(0, 0), QPoint(1, 0), qRgb(255, 0, 0)},
        {"picture_transparent.gif", QPoint(3, 1), QPoint(0, 1), qRgb(255, 0, 0)},
        {"picture_icon_named.gif", QPoint(0, 0), QPoint(5, 5), qRgb(0, 128, 0)},
        {"picture_cursor.cur", QPoint(0, 0), QPoint(31, 31), qRgb(0, 128, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QImage image = LoadPictureFile(Fixture(c.file)).image;
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(qAlpha(image.pixel(c.clear)), 0);
        // qRgb sets alpha to 255, so this comparison also demands that the pixel is fully opaque.
        EXPECT_EQ(image.pixel(c.solid), c.solidColor);
    }
}

TEST(LoadPictureTest, OtherNamesAreReadByContentNotByExtension)
{
    // None of these names ends in ".gif", so they do not go by the content table. "bg.gif.jpg"
    // belongs here because its last suffix counts. The JPEGs without a JFIF or Exif header load
    // this way, though the table reports such data as Unknown.
    struct {
        const char* name;
        QByteArray data;
        QSize size;
        bool transparent;
    } const cases[] = {
        {"stamp.bmp", PngBytes(), QSize(7, 5), true},
        {"背景.jpg", FixtureBytes("picture_transparent.gif"), QSize(4, 2), true},
        {"back.png", FixtureBytes("picture_bitmap.bmp"), QSize(5, 3), false},
        {"back.jpeg", FixtureBytes("picture_icon_named.gif"), QSize(16, 16), true},
        {"no extension", FixtureBytes("picture_adobe.jpg"), QSize(40, 24), false},
        {"bg.gif.jpg", FixtureBytes("picture_no_jfif.jpg"), QSize(40, 24), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.data.isEmpty());
        const PictureResult result = LoadPictureData(c.data, QString::fromUtf8(c.name));
        EXPECT_FALSE(result.failed) << result.message.toStdString();
        ASSERT_FALSE(result.image.isNull());
        EXPECT_EQ(result.image.size(), c.size);
        EXPECT_EQ(result.image.hasAlphaChannel(), c.transparent);
    }
}

TEST(LoadPictureTest, GifNamesGoByTheContentTableWhateverTheirCase)
{
    // The table does not know a JPEG that starts with its quantisation
    // tables, Qt's reader does: the name decides which one is asked.
    const QByteArray jpeg = FixtureBytes("picture_no_jfif.jpg");
    ASSERT_FALSE(jpeg.isEmpty());
    for (const char* name : {"bg.gif", "BG.GIF", "bg.Gif"}) {
        SCOPED_TRACE(name);
        const PictureResult result = LoadPictureData(jpeg, QLatin1String(name));
        EXPECT_TRUE(result.image.isNull());
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.message, CannotShow(QLatin1String(name)));
    }
    // The same bytes load once the name no longer ends in ".gif". A bare "gif" has no dot, so it
    // is not taken as an extension.
    EXPECT_FALSE(LoadPictureData(jpeg, QStringLiteral("bg.jpg")).image.isNull());
    EXPECT_FALSE(LoadPictureData(jpeg, QStringLiteral("gif")).image.isNull()) << "no extension";
}

TEST(LoadPictureTest, PicturesThatCannotBeShownAreNamed)
{
    const QByteArray svg = FixtureBytes("picture_svg_named.gif");
    // The signatures are the ones from the detection table, padded with zeros well past eight
    // bytes, so it is the kind and not a short length that is tested.
    const QByteArray emf = Hex("0100000084000000") + QByteArray(120, '\0');
    const QByteArray wmf = Hex("D7CDC69A00000000") + QByteArray(40, '\0');
    struct {
        const char* name;
        QByteArray data;
    } const cases[] = {
        // Named ".gif": the content table decides.
        {"seven.gif", FixtureBytes("picture_seven_bytes.gif")},
        {"empty.gif", QByteArray()},
        {"drawing.gif", svg},
        {"meta.gif", emf},
        {"placeable.gif", wmf},
        {"two cursors.gif", Hex("0000020002002020") + QByteArray(40, '\0')},
        {"webp.gif", Hex("5249464624000000") + QByteArray("WEBPVP8 ")},
        {"unknown.gif", Hex("4142434445464748")},
        // Any other name: no reader takes the data.
        {"drawing.svg", svg},
        {"背景.emf", emf},
        {"stamp.wmf", wmf},
        {"stamp.bmp", QByteArray("Hello, world, this is not a picture.")},
        {"empty.jpg", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // Some names hold Japanese characters, and the message must return them unchanged, hence
        // the conversion from UTF-8 above.
        const PictureResult result = LoadPictureData(c.data, name);
        EXPECT_TRUE(result.image.isNull());
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.message, CannotShow(name));
    }

    // The same through a file: the message names the file, not its folder.
    for (const char* file : {"picture_seven_bytes.gif", "picture_svg_named.gif"}) {
        SCOPED_TRACE(file);
        const PictureResult result = LoadPictureFile(Fixture(file));
        EXPECT_TRUE(result.image.isNull());
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.message, CannotShow(QLatin1String(file)));
    }
}

TEST(LoadPictureTest, BrokenDataOfAKnownKindFailsWithAMessage)
{
    // Neither file may yield a partly decoded picture: the image has to be null, not merely
    // incomplete.
    for (const char* file : {"picture_truncated.jpg", "picture_corrupt.jpg"}) {
        SCOPED_TRACE(file);
        const PictureResult result = LoadPictureFile(Fixture(file));
        EXPECT_TRUE(result.image.isNull());
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.message, CannotRead(QLatin1String(file)));
    }
    const QByteArray png = PngBytes();
    // The GIF row passes its length, 10, because the literal contains zero bytes and would
    // otherwise end at the first one. The halved PNG keeps its signature and loses later data. The
    // corrupt JPEG appears under ".gif" and ".png" so that both ways of choosing a decoder must
    // give the same message.
    struct {
        const char* name;
        QByteArray data;
    } const cases[] = {
        {"背景.gif", QByteArray("GIF89a\x04\x00\x02\x00", 10)}, // a GIF signature over nothing usable
        {"jpeg.gif", FixtureBytes("picture_corrupt.jpg")},
        {"stamp.bmp", QByteArray("BM") + QByteArray(60, '\x7f')},
        {"back.png", png.left(png.size() / 2)},
        {"back.gif.png", FixtureBytes("picture_corrupt.jpg")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const PictureResult result = LoadPictureData(c.data, name);
        EXPECT_TRUE(result.image.isNull());
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.message, CannotRead(name));
    }
}

TEST(LoadPictureTest, MissingFileIsQuietUnreadableFileFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The temporary folder is new and empty, so this path cannot exist. A null image with failed
    // unset is how a caller tells "no such file" from "could not be read".
    const PictureResult missing = LoadPictureFile(dir.filePath(QStringLiteral("none.gif")));
    EXPECT_TRUE(missing.image.isNull());
    EXPECT_FALSE(missing.failed);

    // A folder exists but cannot be read as a file.
    const PictureResult folder = LoadPictureFile(dir.path());
    EXPECT_TRUE(folder.image.isNull());
    EXPECT_TRUE(folder.failed);
    EXPECT_FALSE(folder.message.isEmpty());
}

// A picture that declares more pixels than any page needs asks for no
// memory: a seal or a background beyond the bound is refused by what its
// header says, before it is decoded, as a picture that cannot be read; a
// drawing is drawn at the size the designer shows it at, whatever size it
// declares.
TEST(LoadPictureTest, OutsizedPicturesAskForNoMemory)
{
    const QByteArray hugeBitmap = FixtureBytes("picture_huge.bmp");
    const QByteArray hugeDrawing = FixtureBytes("picture_huge.svg");
    // The exact sizes prove that the fixtures were found and are the tiny files the cases
    // describe; an empty array would be refused for another reason.
    ASSERT_EQ(hugeBitmap.size(), 128);
    ASSERT_EQ(hugeDrawing.size(), 70);
    const QSize shown(512, 364);
    // A side of 20000 is accepted and 20001 refused. The seal has 2 x 16,187,394 = 32,374,788
    // pixels, fewer than the 100,010,000 of the "many.bmp" row, but its height is far over the
    // limit for a side. In "many.bmp" both sides are within that limit and the product is what is
    // large.
    const struct {
        const char* what;
        const char* name;
        QByteArray data;
        QSize loaded; // empty: refused
    } cases[] = {
        {"2 x 16,187,394 seal in 128 bytes", "stamp.bmp", hugeBitmap, QSize()},
        {"the same by the content table", "背景.gif", hugeBitmap, QSize()},
        {"one pixel too wide", "wide.png", PngBytes(QSize(20001, 1)), QSize()},
        {"one pixel too high", "tall.png", PngBytes(QSize(1, 20001)), QSize()},
        {"as wide as may be", "edge.png", PngBytes(QSize(20000, 1)), QSize(20000, 1)},
        {"100,010,000 pixels", "many.bmp", BitmapHeaders(10000, 10001), QSize()},
        {"30000 x 20000 drawing", "huge.svg", hugeDrawing, shown},
        {"the same shown at 200 %", "huge.svg", hugeDrawing, shown * 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::fromUtf8(c.name);
        // Refused rows have no expected size, so they pass the ordinary shown size. For the
        // drawings the requested size is also the expected result: 512 x 364, and 1024 x 728 at
        // 200 %.
        const PictureResult result = LoadBackgroundData(c.data, name, c.loaded.isEmpty() ? shown : c.loaded);
        if (c.loaded.isEmpty()) {
            EXPECT_TRUE(result.image.isNull()) << result.image.width() << "x" << result.image.height();
            EXPECT_TRUE(result.failed);
            EXPECT_EQ(result.message, CannotRead(name));
        } else {
            EXPECT_FALSE(result.failed) << result.message.toStdString();
            EXPECT_EQ(result.image.size(), c.loaded);
        }
    }

    // Through a file, as the designer and the printed page read a seal.
    const PictureResult seal = LoadPictureFile(Fixture("picture_huge.bmp"));
    EXPECT_TRUE(seal.image.isNull());
    EXPECT_EQ(seal.message, CannotRead(QStringLiteral("picture_huge.bmp")));
    // Drawings load through the background functions, which take the size to draw at.
    // LoadPictureData, which takes none, refuses SVG data with CannotShow.
    const PictureResult background = LoadBackgroundImage(Fixture("picture_huge.svg"), shown);
    EXPECT_EQ(background.image.size(), shown);
}

TEST(LoadPictureTest, PngLoadsByContent)
{
    // The ".gif" name sends the data through the content table, which lists PNG as a loaded kind.
    // The clear pixel set by PngBytes must still be clear afterwards.
    const PictureResult result = LoadPictureData(PngBytes(), QStringLiteral("bg.gif"));
    ASSERT_FALSE(result.image.isNull());
    EXPECT_EQ(result.image.size(), QSize(7, 5));
    EXPECT_EQ(qAlpha(result.image.pixel(2, 2)), 0);
}

} // namespace
