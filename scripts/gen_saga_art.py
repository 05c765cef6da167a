# Draws the saga map's and the challenge events' pictures (white on transparent, tinted by the
# interface) into content/textures as PNG files. Run it after changing a shape and commit the PNGs.
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE, SS = 128, 4  # pixels a side, samples per pixel a side


def write_png(path, size, alpha):
    rows = b"".join(b"\0" + b"".join(bytes((255, 255, 255, a)) for a in alpha[y * size:(y + 1) * size])
                    for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as fh:
        fh.write(png)


def draw(inside):
    """Coverage of a shape given as inside(x, y) over [-1, 1]², y up, supersampled."""
    out = []
    for py in range(SIZE):
        for px in range(SIZE):
            hits = 0
            for sy in range(SS):
                for sx in range(SS):
                    x = ((px + (sx + 0.5) / SS) / SIZE) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / SS) / SIZE) * 2
                    hits += inside(x, y)
            out.append(round(255 * hits / (SS * SS)))
    return out


def disk(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def bullet(cx):
    # A cartridge: a body with a rounded nose, standing up.
    return union(box(cx - 0.17, -0.8, cx + 0.17, 0.2), disk(cx, 0.2, 0.17),
                 lambda x, y: 0.2 <= y <= 0.62 and abs(x - cx) <= 0.17 * (1 - (y - 0.2) / 0.42) ** 0.5)


def hand():
    # A pointing hand: the index finger up over a closed fist, the thumb along its side.
    return union(box(-0.4, -0.2, -0.1, 0.78), disk(-0.25, 0.78, 0.15),
                 box(-0.48, -0.78, 0.52, -0.02), disk(0.08, -0.02, 0.14), disk(0.37, -0.05, 0.14),
                 disk(-0.3, -0.78, 0.18), disk(0.34, -0.78, 0.18), box(-0.3, -0.96, 0.34, -0.78),
                 box(-0.62, -0.6, -0.4, -0.1), disk(-0.51, -0.1, 0.11))


SHAPES = {
    # Few balls: three cannon balls in a heap.
    "challenges/low_balls": union(disk(-0.45, -0.42, 0.4), disk(0.45, -0.42, 0.4), disk(0, 0.32, 0.4)),
    # A sniper's sight: a ring, its cross hairs and a dot.
    "challenges/sniper": union(ring(0, 0, 0.62, 0.8), box(-0.06, -0.98, 0.06, -0.34), box(-0.06, 0.34, 0.06, 0.98),
                               box(-0.98, -0.06, -0.34, 0.06), box(0.34, -0.06, 0.98, 0.06), disk(0, 0, 0.12)),
    # A machine gun's belt: three cartridges.
    "challenges/machine_gun": union(bullet(-0.55), bullet(0), bullet(0.55)),
    # The saga map's round pieces: level buttons, cloud puffs, hills and trees.
    "saga/disk": disk(0, 0, 0.98),
    "saga/ring": minus(disk(0, 0, 0.98), disk(0, 0, 0.8)),
    "saga/hand": hand(),
    "saga/star": lambda x, y: star(x, y),
}


def star(x, y):
    # A five-pointed star: inside when the radius is below the outline at that angle.
    a = math.atan2(x, y) % (2 * math.pi / 5)
    a = abs(a - math.pi / 5)
    outer, inner = 0.98, 0.42
    # The outline between a point (angle 0) and a notch (angle pi/5), straight in the plane.
    t = a / (math.pi / 5)
    p = (outer * math.sin(0), outer * math.cos(0))
    q = (inner * math.sin(math.pi / 5), inner * math.cos(math.pi / 5))
    ang = math.pi / 5 - a
    d = (math.sin(ang), math.cos(ang))
    # Ray from the centre along d meets segment pq at distance r.
    ex, ey = q[0] - p[0], q[1] - p[1]
    den = d[0] * ey - d[1] * ex
    r = (p[0] * ey - p[1] * ex) / den if den else outer
    return (x * x + y * y) ** 0.5 <= r and t >= 0


for name, shape in SHAPES.items():
    path = os.path.join(ROOT, "content/textures", name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_png(path, SIZE, draw(shape))
