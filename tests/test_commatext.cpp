/*
 * Pins down how one line of comma text is cut into fields, and which texts may be kept as a field.
 * Both tests run a table of inputs through a single function and compare the result, with no state
 * shared between cases. The first covers separators, quotes and empty fields; the second covers
 * the characters that would break a field or a line.
 */
#include "data/CommaText.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

using namespace tsubasa;

// Roster lists pasted into the name grid and layout records are read as
// spreadsheet comma text. A row without a description is a layout record.
TEST(SplitCommaText, ReadsFieldsAsSpreadsheetCommaText)
{
    // Where what is null, the line itself serves as the label in a failure.
    struct Case {
        const char* what;
        QString line;
        QStringList fields;
    };
    // Blanks around a comma belong to that one separator, while a blank without a comma separates
    // by itself. So "a ," gives "a" and an empty field, because the comma is the last character,
    // but "a, " gives only "a". A quote opens a quoted field only at the start of a field, and its
    // closing quote ends the field even without a comma: "ab"cd,e gives ab, cd and e.
    const Case cases[] = {
        {"plain fields",
         QStringLiteral("101,男,山田　太郎"),
         {QStringLiteral("101"), QStringLiteral("男"), QStringLiteral("山田　太郎")}},
        {"a half-width blank ends a field: the given name is a fourth field",
         QStringLiteral("101,男,山田 太郎"),
         {QStringLiteral("101"), QStringLiteral("男"), QStringLiteral("山田"), QStringLiteral("太郎")}},
        {"a quoted name keeps its blank and its comma",
         QStringLiteral("101,男,\"山田 太郎, 二世\""),
         {QStringLiteral("101"), QStringLiteral("男"), QStringLiteral("山田 太郎, 二世")}},
        {"a doubled quote stands for one",
         QStringLiteral("1,\"a\"\"b\""),
         {QStringLiteral("1"), QStringLiteral("a\"b")}},
        {"an unclosed quote runs to the end",
         QStringLiteral("1,\"ab,c"),
         {QStringLiteral("1"), QStringLiteral("ab,c")}},
        {"two commas give an empty field",
         QStringLiteral("101,,花子"),
         {QStringLiteral("101"), QString(), QStringLiteral("花子")}},
        {"a leading comma gives an empty first field", QStringLiteral(",男"), {QString(), QStringLiteral("男")}},
        {"a comma at the very end adds an empty field",
         QStringLiteral("101,男,"),
         {QStringLiteral("101"), QStringLiteral("男"), QString()}},
        {"blanks after the last comma add nothing",
         QStringLiteral("101,男, "),
         {QStringLiteral("101"), QStringLiteral("男")}},
        {"blanks and control characters before a field are skipped",
         QStringLiteral("  101,\t男,  花子\r"),
         {QStringLiteral("101"), QStringLiteral("男"), QStringLiteral("花子")}},
        {"a blank field between commas is empty",
         QStringLiteral("1,  ,x"),
         {QStringLiteral("1"), QString(), QStringLiteral("x")}},
        {"an empty line has no field", QString(), {}},
        {"blanks alone have no field", QStringLiteral("   "), {}},

        {nullptr,
         QString::fromUtf8("56,168,20,-16777208,\"ＭＳ 明朝\",B,x,x,x"),
         {"56", "168", "20", "-16777208", "ＭＳ 明朝", "B", "x", "x", "x"}},
        {nullptr, QString::fromUtf8("1,2,20,0,\"a\",B,x,x,S,"), {"1", "2", "20", "0", "a", "B", "x", "x", "S", ""}},
        {nullptr,
         QString::fromUtf8("56,168,20,-16777208,ＭＳ 明朝,B,x,x,x"),
         {"56", "168", "20", "-16777208", "ＭＳ", "明朝", "B", "x", "x", "x"}},
        {nullptr, QString::fromUtf8(""), {}},
        {nullptr, QString::fromUtf8("   "), {}},
        {nullptr, QString::fromUtf8(","), {"", ""}},
        {nullptr, QString::fromUtf8("a,,b"), {"a", "", "b"}},
        {nullptr, QString::fromUtf8("a, b"), {"a", "b"}},
        {nullptr, QString::fromUtf8("  a  ,  b  "), {"a", "b"}},
        {nullptr, QString::fromUtf8("a b"), {"a", "b"}},
        {nullptr, QString::fromUtf8("a\tb"), {"a", "b"}},
        {nullptr, QString::fromUtf8("a,\t,b"), {"a", "", "b"}},
        {nullptr, QString::fromUtf8("a, "), {"a"}}, // the comma is not at the very end
        {nullptr, QString::fromUtf8("a ,"), {"a", ""}},
        {nullptr, QString::fromUtf8("\"a,b\",c"), {"a,b", "c"}},
        {nullptr, QString::fromUtf8("\"a b\""), {"a b"}},
        {nullptr, QString::fromUtf8("\"say \"\"hi\"\"\",x"), {"say \"hi\"", "x"}},
        {nullptr, QString::fromUtf8("\"\",x"), {"", "x"}},
        {nullptr, QString::fromUtf8("\"open"), {"open"}}, // an unclosed quote runs to the end
        {nullptr, QString::fromUtf8("\"ab\"cd,e"), {"ab", "cd", "e"}},
        {nullptr, QString::fromUtf8("ab\"cd\",e"), {"ab\"cd\"", "e"}},     // a quote inside a field is kept
        {nullptr, QString::fromUtf8("ＭＳ　明朝,x"), {"ＭＳ　明朝", "x"}}, // the full-width space is no blank
        {nullptr,
         QString::fromUtf8("a\x01"
                           "b"),
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        // Both branches must be a const char*, hence c_str(); the temporary string behind it lives
        // until the end of this statement.
        SCOPED_TRACE(c.what ? c.what : c.line.toStdString().c_str());
        // Qt treats a null and an empty QString as equal, so the expected lists may use QString()
        // or "" for an empty field.
        EXPECT_EQ(SplitCommaText(c.line), c.fields);
    }
}

TEST(FieldBreaks, OnlyTextWithoutCommasAndLineBreaksIsStorable)
{
    struct Case {
        QString text;
        bool storable;
    };
    // Only the half-width comma and the line breaks CR and LF are refused. The full-width comma
    // passes, as do an empty text and a character outside the Basic Multilingual Plane, which
    // QString holds as two code units.
    const Case cases[] = {
        {QStringLiteral("山田　太郎"), true}, {QString(), true},
        {QStringLiteral("山田，太郎"), true}, {QStringLiteral("𠮷田"), true},
        {QStringLiteral("山田,太郎"), false}, {QStringLiteral(","), false},
        {QStringLiteral("一\n二"), false},    {QStringLiteral("一\r"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsStorableText(c.text), c.storable) << c.text.toStdString();
}
