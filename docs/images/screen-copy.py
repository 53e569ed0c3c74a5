#!/usr/bin/env python3
"""Makes the README's picture of a demonstration frame from the frame.png
that scripts/demo.sh writes (or from a frame wave, its first frame).

The camera's counts are 12-bit, so a 16-bit PNG of them shows almost black;
this copy scales them to the full range and enlarges every pixel to a square
of SCALE x SCALE, so the ramp can be seen on a screen.
Usage: screen-copy.py frame.png|frames.ibw out.png [scale]
"""
import struct
import sys
import zlib


def first_frame(path):
    data = open(path, 'rb').read()
    # Igor binary wave, version 5: a 64-byte binary header, then the wave
    # header with the number type at 16 and the dimension sizes at 68.
    version, = struct.unpack_from('<h', data, 0)
    kind, = struct.unpack_from('<h', data, 64 + 16)
    width, height = struct.unpack_from('<2i', data, 64 + 68)
    if version != 5 or kind != 0x50:
        sys.exit(f'{path}: not an unsigned 16-bit wave of version 5')
    pixels = struct.unpack_from(f'<{width * height}H', data, 384)
    return width, height, [pixels[y * width:(y + 1) * width] for y in range(height)]


def png_frame(path):
    """A 16-bit grayscale PNG without interlacing, each row's filter undone."""
    data = open(path, 'rb').read()
    chunks, at = {}, 8
    while at + 8 <= len(data):
        length, = struct.unpack_from('>I', data, at)
        kind = data[at + 4:at + 8]
        chunks[kind] = chunks.get(kind, b'') + data[at + 8:at + 8 + length]
        at += 12 + length
    width, height, depth, color, _, _, interlace = struct.unpack('>2I5B', chunks[b'IHDR'])
    if depth != 16 or color != 0 or interlace != 0:
        sys.exit(f'{path}: not a 16-bit grayscale PNG without interlacing')
    raw = zlib.decompress(chunks[b'IDAT'])
    stride, bpp, rows, previous = width * 2, 2, [], bytearray(width * 2)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up, corner = previous[i], previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xff
            elif kind == 2:
                line[i] = (line[i] + up) & 0xff
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xff
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xff
        rows.append(struct.unpack(f'>{width}H', line))
        previous = line
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    raw = b''.join(b'\0' + struct.pack(f'>{width}H', *row) for row in rows)
    header = struct.pack('>2I5B', width, height, 16, 0, 0, 0, 0)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) +
                  chunk(b'IEND', b''))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 4
    source = sys.argv[1]
    width, height, rows = png_frame(source) if source.endswith('.png') else first_frame(source)
    bright = [[min(v * 16, 0xffff) for v in row for _ in range(scale)] for row in rows]
    write_png(sys.argv[2], width * scale, height * scale, [row for row in bright for _ in range(scale)])


main()
