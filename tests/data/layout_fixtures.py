#!/usr/bin/env python3
"""Writes the layout file fixtures (CP932, CR LF) next to this script.

Run it again after changing a record; the files it writes are committed.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

BUILTIN = [
    '41,68,20,-16777208,"ＭＳ 明朝",x,x,x,x',
    '159,101,30,-16777208,"ＭＳ Ｐゴシック",x,x,x,x',
    '56,168,20,-16777208,"ＭＳ 明朝",B,x,x,x',
    '51,316,12,-16777208,"ＭＳ 明朝",x,x,x,x',
    '217,307,20,-16777208,"ＭＳ 明朝",B,x,x,x',
    '6,12,16,-16777208,"ＭＳ 明朝",x,x,x,x',
    '125,12,16,-16777208,"ＭＳ 明朝",x,x,x,x',
    '196,12,16,-16777208,"ＭＳ 明朝",x,x,x,x',
    '271,12,16,-16777208,"ＭＳ 明朝",x,x,x,x',
    '368,72,14,-16777208,"ＭＳ 明朝",x,x,x,x',
    '384,288',
]

# Every field differs from the built-in layout somewhere; written exactly as
# the program writes it, so a load and a save give the same bytes.
CUSTOM = [
    '12,34,24,-16777208,"ＭＳ ゴシック",x,I,x,x',
    '160,100,30,255,"ＭＳ Ｐゴシック",B,x,U,S,',
    '56,168,20,-16777208,"ＭＳ 明朝",B,x,x,x',
    '-5,316,12,16711680,"ＭＳ 明朝",x,x,x,S,',
    '217,307,20,-16777208,"ＭＳ 明朝",B,I,U,S,',
    '7,13,15,-16777208,"ＭＳ 明朝",x,x,x,x',
    '126,14,16,-16777208,"ＭＳ 明朝",x,x,x,x',
    '197,15,16,-16777208,"ＭＳ 明朝",x,x,x,x',
    '272,16,16,-16777208,"ＭＳ 明朝",x,x,x,S,',
    '370,70,14,32768,"ＭＳ Ｐ明朝",x,x,U,x',
    '400,290',
]


def with_line(lines, index, text):
    changed = list(lines)
    changed[index] = text
    return changed


FILES = {
    'layout_builtin.tsb': BUILTIN,
    'layout_custom.tsb': CUSTOM,
    # The ten font records only: the seal record is missing.
    'layout_no_seal.tsb': CUSTOM[:10],
    # Record 3 has a word where its top belongs.
    'layout_broken_record3.tsb': with_line(CUSTOM, 2, '70,abc,20,-16777208,"ＭＳ 明朝",B,x,x,x'),
    # A bold body label whose face name was written without quotes.
    'layout_unquoted_face.tsb': with_line(BUILTIN, 2, '56,168,20,-16777208,ＭＳ 明朝,B,x,x,x'),
    # Style marks in lower case.
    'layout_lowercase_styles.tsb': with_line(BUILTIN, 2, '56,168,20,-16777208,"ＭＳ 明朝",b,i,u,s,'),
}

for name, lines in FILES.items():
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(b''.join(line.encode('cp932') + b'\r\n' for line in lines))
