"""What a frame of the game shows, checked region by region: the sky that
the game draws first (rebuilt here from the data files), and the marks drawn
on top of it."""

from . import images

SCREEN_W, SCREEN_H = 640, 480
TRANSPARENT = (0, 0, 255)  # the key colour of every picture but the far sky


class Sky:
    """Both sky layers as the game draws them: the far layer, then the near
    one with its key colour left out, 1024x480 at x = view offset, y = 1,
    over a black frame."""

    def __init__(self, data_dir):
        self.far = images.read_bmp24(f"{data_dir}/sky3.bmp")
        self.near = images.read_bmp24(f"{data_dir}/sky4.bmp")
        self._frames = {}

    def near_is_opaque(self, x, y, view_offset):
        sx, sy = x - view_offset, y - 1
        if not (0 <= sx < self.near.width and 0 <= sy < self.near.height):
            return False
        return self.near.pixel(sx, sy) != TRANSPARENT

    def frame(self, view_offset, layers=("far", "near")):
        key = (view_offset, layers)
        if key not in self._frames:
            self._frames[key] = self._compose(view_offset, layers)
        return self._frames[key]

    def _compose(self, view_offset, layers):
        lines = []
        for y in range(SCREEN_H):
            line = bytearray(SCREEN_W * 3)
            sy = y - 1
            if 0 <= sy < self.far.height:
                for x in range(SCREEN_W):
                    sx = x - view_offset
                    if not 0 <= sx < self.far.width:
                        continue
                    near = self.near.pixel(sx, sy) if "near" in layers else TRANSPARENT
                    if near != TRANSPARENT:
                        line[3 * x:3 * x + 3] = bytes(near)
                    elif "far" in layers:
                        line[3 * x:3 * x + 3] = bytes(self.far.pixel(sx, sy))
            lines.append(bytes(line))
        return images.Image(SCREEN_W, SCREEN_H, lines)

    def pixel(self, x, y, view_offset):
        sx, sy = x - view_offset, y - 1
        if not (0 <= sx < self.far.width and 0 <= sy < self.far.height):
            return (0, 0, 0)
        near = self.near.pixel(sx, sy)
        return near if near != TRANSPARENT else self.far.pixel(sx, sy)

    def best_offset(self, frame, rect, candidates):
        """The view offset whose sky matches rect of the frame best, and the
        share of the rect's pixels that differ from the sky at that offset."""
        sample = list(pixels(rect, step=7))
        def misses(offset):
            return sum(not close(frame.pixel(x, y), self.pixel(x, y, offset)) for x, y in sample)
        offset = min(candidates, key=misses)
        return offset, share_differing(frame, self.frame(offset), rect)


def close(a, b, tolerance=8):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def pixels(rect, step=1):
    x, y, w, h = rect
    for yy in range(max(y, 0), min(y + h, SCREEN_H), step):
        for xx in range(max(x, 0), min(x + w, SCREEN_W), step):
            yield xx, yy


def share_differing(frame, reference, rect, where=None, step=1):
    """The share (0..1) of the pixels of rect that differ from the reference
    frame; `where(x, y)` narrows the pixels looked at."""
    total = differing = 0
    for x, y in pixels(rect, step):
        if where is not None and not where(x, y):
            continue
        total += 1
        if not close(frame.pixel(x, y), reference.pixel(x, y)):
            differing += 1
    return differing / total if total else 0.0


def is_text_blue(pixel):
    r, g, b = pixel
    return b >= 200 and r <= 60 and g <= 60


def text_mask(frame, rect):
    """The set of pure-blue text pixels in rect."""
    return frozenset((x, y) for x, y in pixels(rect) if is_text_blue(frame.pixel(x, y)))


def glyph_columns(mask):
    """The runs of neighbouring columns that hold text pixels: one run per
    glyph when the glyphs do not touch."""
    runs = []
    for x in sorted({x for x, _ in mask}):
        if runs and x == runs[-1][1] + 1:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    return [tuple(r) for r in runs]


def bounding_box(mask):
    if not mask:
        return None
    xs = [x for x, _ in mask]
    ys = [y for _, y in mask]
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
