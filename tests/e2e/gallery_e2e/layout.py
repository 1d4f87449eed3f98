"""Where the game draws each part of a frame, in screen pixels (x, y, width,
height), and what the parts look like to the checks."""

from . import frames as F

HEAD = (1, 416, 48, 64)
HEALTH_TEXT = (72, 426, 160, 54)   # health x 20 at scale 3
SCORE_TEXT = (4, 5, 220, 30)       # "Очки:" and the score at scale 1.5
BANNER = (220, 180, 200, 120)      # the game-over picture
PROMPT_TEXT = (140, 398, 360, 34)  # the restart prompt at scale 2, above the health
# The upper sky, where nothing of the status display or the gun is drawn.
UPPER_SKY = (0, 40, 640, 170)


def bullet(n):
    """The n-th bullet from the right, n = 1..5."""
    return (640 - n * 26, 399, 24, 80)


def gun_at_rest(crosshair_x):
    return (crosshair_x, 420, 78, 60)


def crosshair(crosshair_x, crosshair_y):
    return (crosshair_x, crosshair_y, 16, 16)


def crosshair_for_mouse(x, y):
    return x - 16, y - 16


def glyph_count(frame, rect):
    return len(F.glyph_columns(F.text_mask(frame, rect)))


def bullets_shown(frame, sky_frame):
    """Which of the five bullet places hold a bullet (True) or show the sky
    (False); None for a place that is neither."""
    shown = []
    for n in range(1, 6):
        share = F.share_differing(frame, sky_frame, bullet(n))
        shown.append(True if share > 0.3 else False if share < 0.01 else None)
    return shown


def drawn(frame, sky_frame, rect, at_least=0.2):
    """True when enough of rect differs from the bare sky to be a picture."""
    return F.share_differing(frame, sky_frame, rect) >= at_least


def bare(frame, sky_frame, rect, at_most=0.01):
    return F.share_differing(frame, sky_frame, rect) <= at_most
