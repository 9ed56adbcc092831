#!/usr/bin/env python3
"""Writes the picture fixtures next to this script, from first principles
(no imaging library needed). The files it writes are committed.

Several pictures carry a ".gif" name on purpose: they must load by content.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


# --- JPEG: baseline, grey, every 8 x 8 block one flat shade (DC only) -----

DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
DC_VALS = list(range(12))
AC_BITS = [1] + [0] * 15  # one code, "0", for end of block
AC_VALS = [0]


def huffman_codes(bits, vals):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[vals[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def segment(marker, payload):
    return struct.pack('>BBH', 0xFF, marker, len(payload) + 2) + payload


JFIF = segment(0xE0, b'JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00')


def jpeg(width, height, shade, header=JFIF):
    """shade(bx, by) gives the grey level 0..255 of block (bx, by); header is
    what comes between the start-of-image marker and the tables."""
    dc = huffman_codes(DC_BITS, DC_VALS)
    eob = huffman_codes(AC_BITS, AC_VALS)[0]
    bits = []

    def put(value, length):
        bits.extend((value >> (length - 1 - i)) & 1 for i in range(length))

    previous = 0
    for by in range((height + 7) // 8):
        for bx in range((width + 7) // 8):
            coefficient = 8 * (shade(bx, by) - 128)  # quantiser 1
            diff = coefficient - previous
            previous = coefficient
            size = abs(diff).bit_length()
            put(*dc[size])
            if size:
                put(diff if diff > 0 else diff + (1 << size) - 1, size)
            put(*eob)
    bits.extend([1] * (-len(bits) % 8))
    scan = bytearray()
    for i in range(0, len(bits), 8):
        byte = int(''.join(map(str, bits[i:i + 8])), 2)
        scan.append(byte)
        if byte == 0xFF:
            scan.append(0)

    out = b'\xFF\xD8' + header
    out += segment(0xDB, b'\x00' + b'\x01' * 64)
    out += segment(0xC0, struct.pack('>BHHB', 8, height, width, 1) + b'\x01\x11\x00')
    out += segment(0xC4, b'\x00' + bytes(DC_BITS) + bytes(DC_VALS))
    out += segment(0xC4, b'\x10' + bytes(AC_BITS) + bytes(AC_VALS))
    out += segment(0xDA, b'\x01\x01\x00\x00\x3F\x00')
    return out + bytes(scan) + b'\xFF\xD9'


# A 40 x 24 picture: dark left half, light right half.
def dark_light(bx, by):
    return 40 if bx < 2 else 220


JPEG = jpeg(40, 24, dark_light)

# Valid JPEGs whose first marker is neither JFIF (APP0) nor Exif (APP1), as
# cameras, scanners and photo editors write them.
ADOBE = segment(0xEE, b'Adobe' + struct.pack('>HHHB', 100, 0, 0, 0))


def icc_profile():
    """A bare grey display profile: a 128-byte header and no tags."""
    header = bytearray(128)
    struct.pack_into('>I', header, 0, len(header))
    struct.pack_into('>I', header, 8, 0x02100000)        # version 2.1
    header[12:24] = b'mntrGRAYXYZ '                      # class, colour space, PCS
    header[36:40] = b'acsp'
    return bytes(header)


ICC = segment(0xE2, b'ICC_PROFILE\x00\x01\x01' + icc_profile())
JPEG_NO_HEADER = jpeg(40, 24, dark_light, header=b'')
JPEG_ADOBE = jpeg(40, 24, dark_light, header=ADOBE)
JPEG_ICC = jpeg(40, 24, dark_light, header=ICC + JFIF)


# --- GIF: 4 x 2, index 0 transparent, index 1 red ---------------------------

def gif_with_transparency():
    pixels = [0, 1, 1, 1,
              1, 1, 1, 0]
    clear, end, width = 4, 5, 3
    # A clear code before every pixel keeps the code width at three bits.
    codes = []
    for p in pixels:
        codes += [clear, p]
    codes.append(end)
    value, count = 0, 0
    for c in codes:
        value |= c << count
        count += width
    lzw = value.to_bytes((count + 7) // 8, 'little')
    out = b'GIF89a' + struct.pack('<HHBBB', 4, 2, 0x80, 0, 0)
    out += bytes([0, 0, 0, 255, 0, 0])                       # colour table
    out += b'\x21\xF9\x04\x01\x00\x00\x00\x00'               # index 0 transparent
    out += b'\x2C' + struct.pack('<HHHHB', 0, 0, 4, 2, 0)
    out += bytes([2, len(lzw)]) + lzw + b'\x00'
    return out + b'\x3B'


# --- Windows bitmap: 5 x 3, 24 bits, rows padded to four bytes -------------

def bitmap():
    width, height = 5, 3
    row_size = (width * 3 + 3) // 4 * 4
    rows = b''
    for y in reversed(range(height)):  # bottom-up
        row = b''
        for x in range(width):
            row += bytes([0, 0, 255]) if (x, y) == (0, 0) else bytes([255, 0, 0])  # BGR
        rows += row + b'\x00' * (row_size - len(row))
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    header = b'BM' + struct.pack('<IHHI', 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return header + info + rows


def bitmap_header(width, height, size):
    """The headers of a 24-bit bitmap that declares width x height pixels,
    padded with zeros to size bytes in all: far too few for its pixels."""
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, 0, 2835, 2835, 0, 0)
    header = b'BM' + struct.pack('<IHHI', size, 0, 0, 14 + len(info))
    return (header + info).ljust(size, b'\x00')


# --- Icon and cursor: one 32-bit image, top-left pixel transparent ---------

def icon_image(size):
    pixels = b''
    for y in reversed(range(size)):
        for x in range(size):
            pixels += bytes([0, 0, 0, 0]) if (x, y) == (0, 0) else bytes([0, 128, 0, 255])
    mask_row = ((size + 31) // 32) * 4
    mask = b''
    for y in reversed(range(size)):
        row = bytearray(mask_row)
        if y == 0:
            row[0] = 0x80
        mask += bytes(row)
    info = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return info + pixels + mask


def icon():
    image = icon_image(16)
    return (struct.pack('<HHH', 0, 1, 1)
            + struct.pack('<BBBBHHII', 16, 16, 0, 0, 1, 32, len(image), 22) + image)


def cursor():
    image = icon_image(32)
    return (struct.pack('<HHH', 0, 2, 1)
            + struct.pack('<BBBBHHII', 32, 32, 0, 0, 3, 4, len(image), 22) + image)


write('picture_jpeg_named.gif', JPEG)
write('picture_transparent.gif', gif_with_transparency())
write('picture_bitmap.bmp', bitmap())
write('picture_bitmap_named.gif', bitmap())
write('picture_icon_named.gif', icon())
write('picture_cursor.cur', cursor())
write('picture_seven_bytes.gif', b'GIF89a\x00')
write('picture_svg_named.gif', b'<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">'
                               b'<rect width="10" height="10" fill="red"/></svg>\n')
write('picture_no_jfif.jpg', JPEG_NO_HEADER)
write('picture_adobe.jpg', JPEG_ADOBE)
write('picture_icc.jpg', JPEG_ICC)
# A JPEG cut off inside its first segments: it says JPEG but holds no frame.
write('picture_truncated.jpg', JPEG[:40])
# A JPEG whose frame header is destroyed.
write('picture_corrupt.jpg', JPEG[:20] + b'\xFF\xC0\x00\x02' + b'\x00' * 60)
# A 128-byte bitmap that declares 2 x 16,187,394 pixels: beyond any page.
write('picture_huge.bmp', bitmap_header(2, 16187394, 128))
# A drawing that declares 30000 x 20000 units: it must be drawn at the size
# it is shown at, never at its own.
write('picture_huge.svg', b'<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="20000"/>')
