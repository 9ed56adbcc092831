#pragma once
// What a PDF file states, read with qpdf: the ToUnicode map of each Type0
// font and the content of the pages. The maps are read here with patterns
// of their own, not with the program's reader, so that a test of the
// program's maps does not lean on the code it tests.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <exception>
#include <memory>
#include <vector>

struct PdfTextMap {
    QByteArray baseFont;
    QMap<int, QString> codes; // character code → text
};

inline QByteArray StreamBytes(QPDFObjectHandle stream)
{
    const std::shared_ptr<Buffer> data = stream.getStreamData();
    return QByteArray(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
}

inline QString Utf16FromHex(const QString& hex)
{
    QString text;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
    return text;
}

// The bfchar and bfrange entries of a ToUnicode CMap.
inline QMap<int, QString> ToUnicodeCodes(const QString& cmap)
{
    QMap<int, QString> codes;
    static const QRegularExpression chars(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression pair(QStringLiteral("<(\\w+)>\\s*<(\\w*)>"));
    for (const auto& block : chars.globalMatch(cmap))
        for (const auto& entry : pair.globalMatch(block.captured(1)))
            codes.insert(entry.captured(1).toInt(nullptr, 16), Utf16FromHex(entry.captured(2)));

    static const QRegularExpression ranges(QStringLiteral("beginbfrange(.*?)endbfrange"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression range(QStringLiteral("<(\\w+)>\\s*<(\\w+)>\\s*(<\\w*>|\\[[^\\]]*\\])"));
    static const QRegularExpression hex(QStringLiteral("<(\\w*)>"));
    for (const auto& block : ranges.globalMatch(cmap)) {
        for (const auto& entry : range.globalMatch(block.captured(1))) {
            const int low = entry.captured(1).toInt(nullptr, 16);
            const int high = entry.captured(2).toInt(nullptr, 16);
            QStringList texts;
            for (const auto& text : hex.globalMatch(entry.captured(3)))
                texts << Utf16FromHex(text.captured(1));
            for (int code = low; code <= high; ++code) {
                if (entry.captured(3).startsWith(u'[')) {
                    codes.insert(code, texts.value(code - low));
                } else {
                    QString text = texts.value(0);
                    text.back() = QChar(char16_t(text.back().unicode() + (code - low)));
                    codes.insert(code, text);
                }
            }
        }
    }
    return codes;
}

// Every Type0 font of the file with a ToUnicode map, in object order;
// nothing when qpdf cannot read the file.
inline QList<PdfTextMap> ReadPdfTextMaps(const QByteArray& pdf)
{
    QList<PdfTextMap> maps;
    try {
        QPDF file;
        file.setSuppressWarnings(true);
        file.processMemoryFile("PDF", pdf.constData(), size_t(pdf.size()));
        for (QPDFObjectHandle font : file.getAllObjects()) {
            if (!font.isDictionary() || !font.getKey("/Type").isNameAndEquals("/Font")
                || !font.getKey("/Subtype").isNameAndEquals("/Type0") || !font.getKey("/ToUnicode").isStream())
                continue;
            maps.append({QByteArray::fromStdString(font.getKey("/BaseFont").getName()).mid(1),
                         ToUnicodeCodes(QString::fromLatin1(StreamBytes(font.getKey("/ToUnicode"))))});
        }
    } catch (const std::exception&) {
        return {};
    }
    return maps;
}

// The content of every page, decoded and joined; empty when qpdf cannot
// read the file.
inline QByteArray PdfPageContents(const QByteArray& pdf)
{
    QByteArray contents;
    try {
        QPDF file;
        file.setSuppressWarnings(true);
        file.processMemoryFile("PDF", pdf.constData(), size_t(pdf.size()));
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(file).getAllPages()) {
            QPDFObjectHandle streams = page.getObjectHandle().getKey("/Contents");
            for (QPDFObjectHandle stream : streams.isArray() ? streams.getArrayAsVector() : std::vector{streams})
                contents += StreamBytes(stream) + '\n';
        }
    } catch (const std::exception&) {
        return {};
    }
    return contents;
}
