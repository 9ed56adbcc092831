#!/usr/bin/env python3
"""Writes the class roster fixtures next to this script.

Run it again after changing a roster; the files it writes are committed.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

FAMILY = ['佐藤', '鈴木', '高橋', '田中', '伊藤', '渡辺', '山本', '中村', '小林', '加藤',
          '吉田', '山田', '佐々木', '山口', '松本', '井上', '木村', '林', '斎藤', '清水']
BOYS = ['太郎', '翔太', '大輝', '蓮', '悠斗', '颯太', '湊', '陸', '樹', '蒼']
GIRLS = ['花子', '美咲', '陽菜', '結衣', '葵', 'さくら', '凛', '芽依', '心春', '結菜']


def student(number, n):
    boy = n % 2 == 0
    given = (BOYS if boy else GIRLS)[(n // 2) % 10]
    return '%d,%s,%s　%s' % (number, '男' if boy else '女', FAMILY[n % 20], given)


def write(name, lines, encoding, bom=False, ending='\r\n'):
    data = ''.join(line + ending for line in lines).encode(encoding)
    if bom:
        data = b'\xef\xbb\xbf' + data
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


# Grade 1 of a school with two classes: 35 and 34 students.
GRADE1 = [student(100 + i, i) for i in range(1, 36)] + [student(200 + i, 40 + i) for i in range(1, 35)]
write('roster_grade1.csv', GRADE1, 'cp932')

# Grade 2 as a spreadsheet saves it: a title line, UTF-8 with a byte-order mark.
GRADE2 = ['番号,性別,氏名'] + [student(100 + i, 7 + i) for i in range(1, 6)] + \
    [student(200 + i, 20 + i) for i in range(1, 5)] + [student(300 + i, 30 + i) for i in range(1, 4)]
write('roster_grade2_utf8_bom.csv', GRADE2, 'utf-8', bom=True)

# Grade 3 in UTF-8 without a byte-order mark, LF line ends.
GRADE3 = [student(100 + i, 11 + i) for i in range(1, 4)] + ['201,女,"髙橋　つね"', '202,1,𠮷田　一郎']
write('roster_grade3_utf8.csv', GRADE3, 'utf-8', ending='\n')

# The special-support group: numbers say nothing about classes here.
SPECIAL = ['1,男,特支　一郎', '2,女,特支　花子', '305,B,特支　次郎']
write('roster_support_class.csv', SPECIAL, 'cp932')

# No comma in the first line: not comma-separated text at all.
write('roster_not_csv.txt', ['出席番号順の名簿です', '101,男,佐藤　太郎'], 'cp932')
