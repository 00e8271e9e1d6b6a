#!/usr/bin/env python3
"""bmp2png.py IN.bmp OUT.png [SCALE]: converts a 24/32-bit BMP to PNG (no gamma
chunks), optionally enlarged by an integer factor, to look at artwork."""
import struct
import sys
import zlib


def read_bmp(path):
    data = open(path, 'rb').read()
    if data[:2] != b'BM':
        raise SystemExit('not a BMP file: ' + path)
    offset = struct.unpack_from('<I', data, 10)[0]
    width, height, _, bpp = struct.unpack_from('<iiHH', data, 18)
    if bpp not in (24, 32):
        raise SystemExit('only 24- and 32-bit BMP files: ' + path)
    stride = (width * bpp + 31) // 32 * 4
    rows = []
    for i in range(abs(height)):
        y = abs(height) - 1 - i if height > 0 else i
        start = offset + y * stride
        row = bytearray()
        for x in range(width):
            b, g, r = data[start + x * bpp // 8:start + x * bpp // 8 + 3]
            row += bytes((r, g, b))
        rows.append(row)
    return width, abs(height), rows


def write_png(path, width, height, rows, scale):
    raw = bytearray()
    for row in rows:
        big = bytearray()
        for x in range(width):
            big += row[3 * x:3 * x + 3] * scale
        for _ in range(scale):
            raw += b'\0' + big

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', width * scale, height * scale, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9))
    png += chunk(b'IEND', b'')
    open(path, 'wb').write(png)


if __name__ == '__main__':
    if len(sys.argv) not in (3, 4):
        raise SystemExit(__doc__)
    w, h, rows = read_bmp(sys.argv[1])
    write_png(sys.argv[2], w, h, rows, int(sys.argv[3]) if len(sys.argv) == 4 else 1)
