#!/usr/bin/env python3
"""Draws Colour Forge's artwork from geometric shapes and writes it as text.

The program icon (a painter's palette with four blobs of paint and a brush
through the thumb hole) is written as XPM at 32, 64, 128 and 256 pixels, as
PNG at the icon-theme sizes and as SVG.  The About-box logo (the word
"Tagfolio" in embossed letters) is written as XPM at 1x and 2x.

Run from anywhere:  python3 draw_artwork.py
The output files are written next to this script.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------------------
# The 16-colour VGA palette, keyed by the character used for it in XPM files.

VGA = {
    "k": ("black", (0x00, 0x00, 0x00)),
    "m": ("maroon", (0x80, 0x00, 0x00)),
    "g": ("green", (0x00, 0x80, 0x00)),
    "o": ("olive", (0x80, 0x80, 0x00)),
    "n": ("navy", (0x00, 0x00, 0x80)),
    "p": ("purple", (0x80, 0x00, 0x80)),
    "t": ("teal", (0x00, 0x80, 0x80)),
    "s": ("silver", (0xC0, 0xC0, 0xC0)),
    "a": ("gray", (0x80, 0x80, 0x80)),
    "r": ("red", (0xFF, 0x00, 0x00)),
    "l": ("lime", (0x00, 0xFF, 0x00)),
    "y": ("yellow", (0xFF, 0xFF, 0x00)),
    "b": ("blue", (0x00, 0x00, 0xFF)),
    "f": ("fuchsia", (0xFF, 0x00, 0xFF)),
    "q": ("aqua", (0x00, 0xFF, 0xFF)),
    "w": ("white", (0xFF, 0xFF, 0xFF)),
}
TRANSPARENT = " "


def hex_colour(rgb):
    return "#%02X%02X%02X" % rgb


# ---------------------------------------------------------------------------
# Signed distance functions.  A shape maps a point to its signed distance
# from the shape's edge: negative inside, positive outside.


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry, degrees=0.0):
    cos_a = math.cos(math.radians(degrees))
    sin_a = math.sin(math.radians(degrees))

    def sdf(x, y):
        dx, dy = x - cx, y - cy
        u = dx * cos_a + dy * sin_a
        v = -dx * sin_a + dy * cos_a
        k0 = math.hypot(u / rx, v / ry)
        k1 = math.hypot(u / (rx * rx), v / (ry * ry))
        if k1 == 0.0:
            return -min(rx, ry)
        return k0 * (k0 - 1.0) / k1

    return sdf


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length_sq = dx * dx + dy * dy
    t = 0.0 if length_sq == 0.0 else ((x - ax) * dx + (y - ay) * dy) / length_sq
    t = max(0.0, min(1.0, t))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def capsule(ax, ay, bx, by, r):
    return lambda x, y: segment_distance(x, y, ax, ay, bx, by) - r


def polygon(points):
    count = len(points)

    def sdf(x, y):
        best = float("inf")
        inside = False
        for i in range(count):
            ax, ay = points[i]
            bx, by = points[(i + 1) % count]
            best = min(best, segment_distance(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best

    return sdf


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, *holes):
    return lambda x, y: max([shape(x, y)] + [-h(x, y) for h in holes])


def half_plane(px, py, nx, ny):
    """Points on the side of the line through (px, py) that the normal faces."""
    length = math.hypot(nx, ny)
    return lambda x, y: -((x - px) * nx + (y - py) * ny) / length


# ---------------------------------------------------------------------------
# The icon, laid out on a 32 x 32 grid (y grows downwards).  Each part is a
# shape with an outline colour, a body colour, a colour for the edge facing
# the light (top left) and a colour for the edge turned away from it.


class Part:
    def __init__(self, shape, outline, body, lit=None, shade=None, spots=()):
        self.shape = shape
        self.outline = outline
        self.body = body
        self.lit = lit
        self.shade = shade
        self.spots = spots  # (shape, colour) pairs painted over the body


# Geometry in grid units, shared by the raster and the SVG drawings.
BOARD = dict(cx=16.5, cy=14.5, rx=14.8, ry=11.2, degrees=-18.0)
NOTCH = dict(cx=1.6, cy=19.0, r=3.8)
HOLE = dict(cx=12.13, cy=19.94, r=3.3)

BRUSH_END = (2.2, 29.8)  # end of the handle
BRUSH_TIP = (30.2, 2.0)  # point of the bristles
HANDLE_LEN = 20.5
FERRULE_LEN = 4.4
HANDLE_R = 1.55
FERRULE_R = 1.75
BRISTLE_R = 1.9

# Paint blobs: (main circle, smaller circle that makes it look dabbed).
BLOBS = [
    ("f", "p", (8.6, 10.6, 3.1), (6.7, 13.2, 1.6)),  # magenta
    ("l", "g", (16.6, 6.4, 3.0), (19.3, 5.6, 1.7)),  # green
    ("r", "m", (25.8, 15.2, 3.1), (26.3, 18.3, 1.7)),  # red
    ("b", "n", (20.9, 21.2, 3.1), (18.3, 23.1, 1.6)),  # blue
]


def brush_axis():
    (ex, ey), (tx, ty) = BRUSH_END, BRUSH_TIP
    length = math.hypot(tx - ex, ty - ey)
    return ex, ey, (tx - ex) / length, (ty - ey) / length, length


def along(s, offset=0.0):
    """The point s units along the brush from the end of its handle,
    moved sideways by offset (positive is towards the lower right)."""
    ex, ey, ux, uy, _ = brush_axis()
    return ex + ux * s - uy * offset, ey + uy * s + ux * offset


def brush_outlines():
    """The handle, ferrule and bristles as point lists (capsule ends, polygons)."""
    _, _, _, _, length = brush_axis()
    handle = (along(0.0), along(HANDLE_LEN))
    ferrule_start, ferrule_end = HANDLE_LEN - 0.3, HANDLE_LEN + FERRULE_LEN
    ferrule = [
        along(ferrule_start, -FERRULE_R),
        along(ferrule_end, -FERRULE_R),
        along(ferrule_end, FERRULE_R),
        along(ferrule_start, FERRULE_R),
    ]
    bristle_start = ferrule_end - 0.2
    belly = bristle_start + (length - bristle_start) * 0.4
    bristles = [
        along(bristle_start, -BRISTLE_R * 0.9),
        along(belly, -BRISTLE_R),
        along(length, 0.0),
        along(belly, BRISTLE_R),
        along(bristle_start, BRISTLE_R * 0.9),
    ]
    paint_from = bristle_start + (length - bristle_start) * 0.45
    paint = [
        along(paint_from, -BRISTLE_R * 1.2),
        along(length + 1.0, -BRISTLE_R * 1.2),
        along(length + 1.0, BRISTLE_R * 1.2),
        along(paint_from, BRISTLE_R * 1.2),
    ]
    return handle, ferrule, bristles, paint


def board_shape():
    return subtract(
        ellipse(BOARD["cx"], BOARD["cy"], BOARD["rx"], BOARD["ry"], BOARD["degrees"]),
        circle(NOTCH["cx"], NOTCH["cy"], NOTCH["r"]),
        circle(HOLE["cx"], HOLE["cy"], HOLE["r"]),
    )


def icon_parts():
    """The board, the paint blobs and the parts of the brush."""
    board = Part(board_shape(), "k", "o", lit="y", shade="m")
    blobs = []
    for body, shade, (cx, cy, r), (dx, dy, dr) in BLOBS:
        shape = union(circle(cx, cy, r), circle(dx, dy, dr))
        glint = circle(cx - r * 0.4, cy - r * 0.4, r * 0.32)
        blobs.append(Part(shape, "k", body, shade=shade, spots=[(glint, "w")]))

    (a, b), ferrule, bristles, paint = brush_outlines()
    handle_shape = capsule(a[0], a[1], b[0], b[1], HANDLE_R)
    brush = [
        Part(handle_shape, "k", "r", lit="w", shade="m"),
        Part(polygon(ferrule), "k", "s", lit="w", shade="a"),
        Part(polygon(bristles), "k", "m", spots=[(polygon(paint), "b")]),
    ]
    return board, blobs, brush


def brush_over_side():
    """The part of the picture where the brush lies on top of the board:
    beyond the centre of the thumb hole, towards the bristles."""
    _, _, ux, uy, _ = brush_axis()
    return half_plane(HOLE["cx"], HOLE["cy"], ux, uy)


def line_width(size):
    """Width in pixels of outlines and of lit and shaded edges at this size."""
    return max(1, round(size / 40))


def paint_parts(canvas, parts, size, mask=None):
    scale = size / 32.0
    outline = edge = line_width(size) / scale
    for y in range(size):
        gy = (y + 0.5) / scale
        for x in range(size):
            gx = (x + 0.5) / scale
            if mask is not None and mask(gx, gy) > 0.0:
                continue
            for part in parts:
                d = part.shape(gx, gy)
                if d >= outline:
                    continue
                if d >= 0.0:
                    canvas[y][x] = part.outline
                    continue
                colour = part.body
                if part.lit and part.shape(gx - edge, gy - edge) >= 0.0:
                    colour = part.lit
                elif part.shade and part.shape(gx + edge, gy + edge) >= 0.0:
                    colour = part.shade
                for spot, spot_colour in part.spots:
                    if spot(gx, gy) < 0.0:
                        colour = spot_colour
                canvas[y][x] = colour


def draw_icon(size):
    board, blobs, brush = icon_parts()
    canvas = [[TRANSPARENT] * size for _ in range(size)]
    paint_parts(canvas, brush, size)
    paint_parts(canvas, [board] + blobs, size)
    paint_parts(canvas, brush, size, mask=brush_over_side())
    return canvas


# ---------------------------------------------------------------------------
# The icon as SVG, built from the same shapes.


def fmt(v):
    text = "%.3f" % v
    return text.rstrip("0").rstrip(".") if "." in text else text


def ellipse_point(t):
    a = math.radians(BOARD["degrees"])
    u, v = BOARD["rx"] * math.cos(t), BOARD["ry"] * math.sin(t)
    return (BOARD["cx"] + u * math.cos(a) - v * math.sin(a),
            BOARD["cy"] + u * math.sin(a) + v * math.cos(a))


def notch_crossings():
    """Parameters of the two points where the board's ellipse meets the notch."""
    def outside(t):
        x, y = ellipse_point(t)
        return math.hypot(x - NOTCH["cx"], y - NOTCH["cy"]) - NOTCH["r"]

    steps = 720
    ts = [2.0 * math.pi * i / steps for i in range(steps + 1)]
    crossings = []
    for t0, t1 in zip(ts, ts[1:]):
        if (outside(t0) > 0.0) != (outside(t1) > 0.0):
            lo, hi = t0, t1
            for _ in range(60):
                mid = (lo + hi) / 2.0
                if (outside(mid) > 0.0) == (outside(lo) > 0.0):
                    lo = mid
                else:
                    hi = mid
            crossings.append((lo + hi) / 2.0)
    return crossings


def circle_path(cx, cy, r):
    return ("M%s %sa%s %s 0 1 0 %s 0a%s %s 0 1 0 %s 0Z"
            % (fmt(cx - r), fmt(cy), fmt(r), fmt(r), fmt(2 * r), fmt(r), fmt(r), fmt(-2 * r)))


def board_path():
    first, second = notch_crossings()
    x1, y1 = ellipse_point(first)
    x2, y2 = ellipse_point(second)
    # The ellipse runs the long way round from the first crossing to the
    # second (outside the notch), then the notch's arc bites back inwards.
    outer = ("M%s %sA%s %s %s 1 1 %s %sA%s %s 0 0 0 %s %sZ"
             % (fmt(x2), fmt(y2), fmt(BOARD["rx"]), fmt(BOARD["ry"]), fmt(BOARD["degrees"]),
                fmt(x1), fmt(y1), fmt(NOTCH["r"]), fmt(NOTCH["r"]), fmt(x2), fmt(y2)))
    return outer + circle_path(HOLE["cx"], HOLE["cy"], HOLE["r"])


def capsule_path(a, b, r):
    (ax, ay), (bx, by) = a, b
    length = math.hypot(bx - ax, by - ay)
    nx, ny = -(by - ay) / length * r, (bx - ax) / length * r
    return ("M%s %sL%s %sA%s %s 0 0 0 %s %sL%s %sA%s %s 0 0 0 %s %sZ"
            % (fmt(ax + nx), fmt(ay + ny), fmt(bx + nx), fmt(by + ny), fmt(r), fmt(r),
               fmt(bx - nx), fmt(by - ny), fmt(ax - nx), fmt(ay - ny), fmt(r), fmt(r),
               fmt(ax + nx), fmt(ay + ny)))


def polygon_path(points):
    return "M" + "L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points) + "Z"


def colour(key):
    return hex_colour(VGA[key][1])


def svg_part(ident, path, outline, body, lit, shade, spots, width, edge, rule="nonzero"):
    """One part: its outline under it, its body, the lit and shaded edges
    (the body shifted away from and towards the light) and any spots."""
    defs = [
        '<path id="%s" d="%s" fill-rule="%s"/>' % (ident, path, rule),
        '<clipPath id="%s-in"><use xlink:href="#%s" clip-rule="%s"/></clipPath>' % (ident, ident, rule),
        '<clipPath id="%s-lit"><use xlink:href="#%s" clip-rule="%s" transform="translate(%s %s)"/></clipPath>'
        % (ident, ident, rule, fmt(edge), fmt(edge)),
    ]
    body_layers = []
    if lit or shade:
        lower = shade or body
        body_layers.append('<rect width="32" height="32" fill="%s"/>' % colour(lit or body))
        body_layers.append(
            '<g clip-path="url(#%s-lit)"><rect width="32" height="32" fill="%s"/>'
            '<use xlink:href="#%s" fill="%s" transform="translate(%s %s)"/></g>'
            % (ident, colour(lower), ident, colour(body), fmt(-edge), fmt(-edge)))
    else:
        body_layers.append('<rect width="32" height="32" fill="%s"/>' % colour(body))
    for spot_path, spot_colour in spots:
        body_layers.append('<path d="%s" fill="%s"/>' % (spot_path, colour(spot_colour)))
    drawing = [
        '<use xlink:href="#%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
        % (ident, colour(outline), fmt(2 * width)),
        '<g clip-path="url(#%s-in)">%s</g>' % (ident, "".join(body_layers)),
    ]
    return defs, drawing


def draw_svg():
    width, edge = 0.75, 0.75
    defs, brush_layers, board_layers = [], [], []

    (a, b), ferrule, bristles, paint = brush_outlines()
    brush_items = [
        ("handle", capsule_path(a, b, HANDLE_R), "k", "r", "w", "m", []),
        ("ferrule", polygon_path(ferrule), "k", "s", "w", "a", []),
        ("bristles", polygon_path(bristles), "k", "m", None, None,
         [(polygon_path(paint), "b")]),
    ]
    for item in brush_items:
        d, drawing = svg_part(*item, width=width, edge=edge)
        defs += d
        brush_layers += drawing

    d, drawing = svg_part("board", board_path(), "k", "o", "y", "m", [], width, edge, "evenodd")
    defs += d
    board_layers += drawing
    for index, (body, shade, (cx, cy, r), (dx, dy, dr)) in enumerate(BLOBS):
        path = circle_path(cx, cy, r) + circle_path(dx, dy, dr)
        glint = circle_path(cx - r * 0.4, cy - r * 0.4, r * 0.32)
        d, drawing = svg_part("blob%d" % index, path, "k", body, None, shade,
                              [(glint, "w")], width, edge)
        defs += d
        board_layers += drawing

    _, _, ux, uy, _ = brush_axis()
    hx, hy = HOLE["cx"], HOLE["cy"]
    # A large square on the bristle side of the line across the thumb hole.
    side = [(hx - uy * 64, hy + ux * 64), (hx + uy * 64, hy - ux * 64),
            (hx + uy * 64 + ux * 64, hy - ux * 64 + uy * 64),
            (hx - uy * 64 + ux * 64, hy + ux * 64 + uy * 64)]
    defs.append('<clipPath id="over"><path d="%s"/></clipPath>' % polygon_path(side))
    defs.append('<g id="brush">%s</g>' % "".join(brush_layers))

    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"'
        ' width="256" height="256" viewBox="0 0 32 32">',
        "<title>Colour Forge</title>",
        "<defs>",
    ]
    lines += ["  " + d for d in defs]
    lines += ["</defs>", '<use xlink:href="#brush"/>']
    lines += board_layers
    lines += ['<g clip-path="url(#over)"><use xlink:href="#brush"/></g>', "</svg>", ""]
    return "\n".join(lines)


# ---------------------------------------------------------------------------
# The logo: "Tagfolio" as a stroke font drawn with round pens, embossed.

# Sixteen greys; 192 is the background.
GREYS = [107, 118, 128, 139, 150, 160, 171, 181, 192, 201, 210, 219, 228, 237, 246, 255]
LOGO_BACKGROUND = 192
LOGO_OUTLINE = 107
LOGO_FACE = 219
LOGO_LIGHT = 255
LOGO_DARK = 128
LOGO_DROP = 160

# Guide lines of the lettering on the 100 x 42 logo (y grows downwards).
ASCENDER, X_HEIGHT, BASELINE, DESCENDER = 6.5, 15.5, 28.5, 35.5
PEN = 1.8  # half the width of a stroke
BOWL = 7.0  # width of the round body of a, g and o


def arc(cx, cy, rx, ry, start, end, steps=24):
    """Points along an elliptical arc; angles in degrees, 0 = right, 90 = down."""
    points = []
    for i in range(steps + 1):
        t = math.radians(start + (end - start) * i / steps)
        points.append((cx + rx * math.cos(t), cy + ry * math.sin(t)))
    return points


def bowl(x):
    """The round body of a, g and o, its left edge at x."""
    mid = (X_HEIGHT + BASELINE) / 2.0
    return arc(x + BOWL / 2.0, mid, BOWL / 2.0, (BASELINE - X_HEIGHT) / 2.0, 0, 360, 40)


def glyphs():
    """Each letter: its advance width and its strokes (lists of points)."""
    mid = (X_HEIGHT + BASELINE) / 2.0
    return {
        "T": (10.0, [[(0.0, ASCENDER), (10.0, ASCENDER)], [(5.0, ASCENDER), (5.0, BASELINE)]]),
        "a": (BOWL, [bowl(0.0), [(BOWL, X_HEIGHT), (BOWL, BASELINE)]]),
        "g": (BOWL, [bowl(0.0), [(BOWL, X_HEIGHT), (BOWL, DESCENDER - 3.5)]
                     + arc(BOWL / 2.0, DESCENDER - 3.5, BOWL / 2.0, 3.5, 0, 160, 16)]),
        "f": (6.0, [arc(6.5, ASCENDER + 3.5, 3.5, 3.5, 300, 180, 16)
                    + [(3.0, BASELINE)], [(0.0, X_HEIGHT), (6.5, X_HEIGHT)]]),
        "o": (BOWL, [bowl(0.0)]),
        "l": (0.0, [[(0.0, ASCENDER), (0.0, BASELINE)]]),
        "i": (0.0, [[(0.0, X_HEIGHT), (0.0, BASELINE)], [(0.0, mid - 12.0)]]),
    }


def logo_segments(word, width):
    """All pen segments of the word, centred across the given width."""
    shapes = glyphs()
    gap = 2.0 * PEN + 2.0
    total = sum(shapes[c][0] for c in word) + gap * (len(word) - 1)
    x = (width - total) / 2.0
    segments = []
    for c in word:
        advance, strokes = shapes[c]
        for stroke in strokes:
            points = [(x + px, py) for px, py in stroke]
            if len(points) == 1:
                points = points * 2
            segments += list(zip(points, points[1:]))
        x += advance + gap
    return segments


def make_logo_sdf(segments):
    boxes = []
    for (ax, ay), (bx, by) in segments:
        boxes.append((min(ax, bx), min(ay, by), max(ax, bx), max(ay, by), ax, ay, bx, by))

    def sdf(x, y):
        best = 1e9
        for x0, y0, x1, y1, ax, ay, bx, by in boxes:
            # A segment cannot be nearer than its bounding box.
            gx = max(x0 - x, 0.0, x - x1)
            gy = max(y0 - y, 0.0, y - y1)
            if gx * gx + gy * gy >= best * best:
                continue
            best = min(best, segment_distance(x, y, ax, ay, bx, by))
        return best - PEN

    return sdf


def logo_shade(sdf, x, y):
    """Grey level of one point of the logo (in 1x logo units)."""
    d = sdf(x, y)
    outline = 0.9
    if d >= outline:
        # The letters cast a shadow down and to the right.
        if sdf(x - 1.3, y - 1.3) < outline:
            return LOGO_DROP
        return LOGO_BACKGROUND
    if d >= 0.0:
        return LOGO_OUTLINE
    depth = -d
    bevel = PEN * 0.75
    if depth >= bevel:
        return LOGO_FACE
    h = 0.05
    nx = sdf(x + h, y) - sdf(x - h, y)
    ny = sdf(x, y + h) - sdf(x, y - h)
    length = math.hypot(nx, ny)
    if length == 0.0:
        return LOGO_FACE
    # The outward normal faces the light when it points up and to the left.
    facing = -(nx + ny) / (length * math.sqrt(2.0))
    slope = 1.0 - depth / bevel
    strength = max(-1.0, min(1.0, facing * 1.6)) * min(1.0, slope * 1.5)
    if strength >= 0.0:
        return LOGO_FACE + (LOGO_LIGHT - LOGO_FACE) * strength
    return LOGO_FACE + (LOGO_FACE - LOGO_DARK) * strength


def nearest_grey(level):
    return min(range(len(GREYS)), key=lambda i: abs(GREYS[i] - level))


def draw_logo(scale):
    width, height = 100 * scale, 42 * scale
    sdf = make_logo_sdf(logo_segments("Tagfolio", 100.0))
    samples = 3
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            total = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    px = (x + (sx + 0.5) / samples) / scale
                    py = (y + (sy + 0.5) / samples) / scale
                    total += logo_shade(sdf, px, py)
            row.append(nearest_grey(total / (samples * samples)))
        rows.append(row)
    return rows


# ---------------------------------------------------------------------------
# Writers.


def xpm_text(name, pixels, colours):
    """pixels: rows of one-character keys; colours: the palette, key -> colour text."""
    height, width = len(pixels), len(pixels[0])
    lines = ["/* XPM */", "static const char *const %s[] = {" % name,
             '"%d %d %d 1",' % (width, height, len(colours))]
    for key, value in colours.items():
        lines.append('"%s c %s",' % (key, value))
    for i, row in enumerate(pixels):
        lines.append('"%s"%s' % ("".join(row), "," if i + 1 < height else ""))
    lines.append("};")
    return "\n".join(lines) + "\n"


def png_bytes(rgba_rows):
    height, width = len(rgba_rows), len(rgba_rows[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rgba_rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon_rgba(canvas):
    return [[(0, 0, 0, 0) if k == TRANSPARENT else VGA[k][1] + (255,) for k in row]
            for row in canvas]


def write(path, data):
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(full, mode) as out:
        out.write(data)


def main():
    icon_colours = {key: hex_colour(rgb) for key, (_, rgb) in VGA.items()}
    icon_colours[TRANSPARENT] = "None"
    for size in (32, 48, 64, 128, 256):
        canvas = draw_icon(size)
        if size != 48:
            used = {k: v for k, v in icon_colours.items() if any(k in row for row in canvas)}
            write("colourforge-%d.xpm" % size, xpm_text("colourforge_%d" % size, canvas, used))
        write("hicolor/colourforge-%d.png" % size, png_bytes(icon_rgba(canvas)))
    write("colourforge.svg", draw_svg())

    keys = "0123456789abcdef"
    grey_colours = {keys[i]: hex_colour((g, g, g)) for i, g in enumerate(GREYS)}
    for scale, path in ((1, "tagfolio-logo.xpm"), (2, "tagfolio-logo@2x.xpm")):
        rows = [[keys[i] for i in row] for row in draw_logo(scale)]
        write(path, xpm_text("tagfolio_logo" if scale == 1 else "tagfolio_logo_2x", rows, grey_colours))


if __name__ == "__main__":
    main()
