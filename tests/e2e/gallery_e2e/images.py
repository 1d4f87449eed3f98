"""Pictures as plain RGB pixel rows: PNG reading and writing (8-bit RGB and
RGBA, every filter), the 24-bit BMP files of the game's data folder and the
32-bit window icon."""

import struct
import zlib


class Image:
    """A picture of width x height pixels kept as rows of packed RGB bytes;
    pixel(x, y) gives an (r, g, b) tuple."""

    def __init__(self, width, height, lines):
        self.width = width
        self.height = height
        self.lines = lines  # lines[y][3 * x:3 * x + 3] == r, g, b

    def pixel(self, x, y):
        line = self.lines[y]
        return line[3 * x], line[3 * x + 1], line[3 * x + 2]

    def crop(self, x, y, width, height):
        return Image(width, height, [bytes(line[3 * x:3 * (x + width)])
                                     for line in self.lines[y:y + height]])

    @staticmethod
    def from_pixels(width, height, rows):
        return Image(width, height, [bytes(c for p in row for c in p) for row in rows])


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(data, width, height, bpp):
    stride = width * bpp
    previous = bytearray(stride)
    out = []
    pos = 0
    for _ in range(height):
        kind = data[pos]
        line = bytearray(data[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 0:
            out.append(line)
            previous = line
            continue
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                upleft = previous[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + _paeth(left, up, upleft)) & 0xFF
            elif kind != 0:
                raise ValueError(f"unknown PNG filter {kind}")
        out.append(line)
        previous = line
    return out


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced")
    bpp = 3 if colour == 2 else 4
    lines = _unfilter(zlib.decompress(b"".join(idat)), width, height, bpp)
    if bpp == 4:
        lines = [bytes(c for x in range(width) for c in line[4 * x:4 * x + 3]) for line in lines]
    return Image(width, height, [bytes(line) for line in lines])


def write_png(path, image):
    """Writes 8-bit RGB, each row with the filter that packs it best among
    none, sub and up, at the strongest compression."""
    raw = bytearray()
    previous = bytes(image.width * 3)
    for line in image.lines:
        sub = bytes((line[i] - (line[i - 3] if i >= 3 else 0)) & 0xFF for i in range(len(line)))
        up = bytes((line[i] - previous[i]) & 0xFF for i in range(len(line)))
        choices = [(0, line), (1, sub), (2, up)]
        kind, best = min(choices, key=lambda c: sum(b if b < 128 else 256 - b for b in c[1]))
        raw.append(kind)
        raw += best
        previous = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def read_bmp24(path):
    """An uncompressed 24-bit BMP, bottom-up or top-down."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack("<I", data[10:14])[0]
    width, height, _, bits, compression = struct.unpack("<iiHHI", data[18:34])
    if bits != 24 or compression != 0:
        raise ValueError(f"{path}: only uncompressed 24-bit pictures")
    stride = (width * 3 + 3) & ~3
    lines = []
    for y in range(abs(height)):
        start = offset + y * stride
        line = bytearray(data[start:start + width * 3])
        line[0::3], line[2::3] = line[2::3], line[0::3]  # stored blue, green, red
        lines.append(bytes(line))
    if height > 0:
        lines.reverse()
    return Image(width, abs(height), lines)


def read_bmp32(path):
    """An uncompressed 32-bit BMP with bit-field masks for red, green, blue
    and alpha (as the window icon is written), as (width, height, rows of
    (r, g, b, a) tuples from the top)."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack("<I", data[10:14])[0]
    width, height, _, bits, compression = struct.unpack("<iiHHI", data[18:34])
    masks = struct.unpack("<4I", data[54:70])
    if bits != 32 or compression != 3 or masks != (0xFF0000, 0xFF00, 0xFF, 0xFF000000):
        raise ValueError(f"{path}: only 32-bit pictures with an alpha mask")
    rows = []
    for y in range(abs(height)):
        start = offset + y * width * 4
        rows.append([(data[i + 2], data[i + 1], data[i], data[i + 3])
                     for i in range(start, start + width * 4, 4)])
    if height > 0:
        rows.reverse()
    return width, abs(height), rows


def read_xwd(data):
    """An X window dump (as xwd writes it) of a true-colour screen with 24 or
    32 bits per pixel."""
    fields = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, _, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, colours = fields[14:17], fields[19]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError("only true-colour screen dumps of 24 or 32 bits per pixel")
    start = header_size + colours * 12
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
    lines = []
    for y in range(height):
        row = data[start + y * bytes_per_line:start + (y + 1) * bytes_per_line]
        line = bytearray(width * 3)
        for x in range(width):
            value = int.from_bytes(row[x * step:x * step + step], order)
            for c in range(3):
                line[3 * x + c] = (value & masks[c]) >> shifts[c]
        lines.append(bytes(line))
    return Image(width, height, lines)
