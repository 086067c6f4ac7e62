#!/usr/bin/env python3
"""Writes Classes/hairsalon/DefaultHairdo.cpp: the root point, rotation,
length and style of every strand of the salon girl's default hairdo.

The head is drawn as curves (rows of roots across the top of the head for the
front strands, one loop round the face for the back ones), pinned to a few
fixed roots. A strand hangs down and away from the middle of the head, and the
directions are then gathered into a small set of values, so that runs of
neighbouring strands share one. Lengths and styles go by strand number.

Run it from the repository's root; tests/hairsalon checks every rule the
table has to keep.
"""
import math
import sys

FRONT, BACK = 169, 103
MID_X = 384.0

STRAIGHT, CURL, SOFT = 1, 2, 3


def lerp(a, b, t):
    return a + (b - a) * t


def pin(points, anchors):
    """Moves the curve so that it passes exactly through the anchors
    (index -> point), shifting the points between two anchors by the
    blend of the two anchors' offsets."""
    keys = sorted(anchors)
    delta = {k: (anchors[k][0] - points[k][0], anchors[k][1] - points[k][1]) for k in keys}
    out = list(points)
    for i in range(len(points)):
        lo = max([k for k in keys if k <= i], default=keys[0])
        hi = min([k for k in keys if k >= i], default=keys[-1])
        t = 0.0 if hi == lo else (i - lo) / (hi - lo)
        dx = lerp(delta[lo][0], delta[hi][0], t)
        dy = lerp(delta[lo][1], delta[hi][1], t)
        out[i] = (points[i][0] + dx, points[i][1] + dy)
    for k in keys:
        out[k] = anchors[k]
    return out


def arc(n, x0, x1, top, base0, base1):
    """n points from x0 to x1 along a half ellipse whose highest point is top."""
    pts = []
    for i in range(n):
        t = i / (n - 1)
        x = lerp(x0, x1, t)
        base = lerp(base0, base1, t)
        s = math.sin(math.pi * t)
        pts.append((x, base + (top - base) * math.sqrt(max(0.0, s))))
    return pts


def front_roots():
    roots = [None] * FRONT
    # Outer hairline, left temple over the crown to the right temple.
    row1 = arc(50, 145.45, 615.63, 807.44, 602.77, 586.78)
    row1 = pin(row1, {0: (145.45, 602.77), 19: (337.15, 804.42), 21: (364.06, 807.44),
                      22: (377.57, 807.44), 23: (391.08, 807.44), 26: (433.01, 801.61),
                      49: (615.63, 586.78)})
    roots[0:50] = row1
    # Second row inside it.
    row2 = arc(36, 159.5, 591.64, 768.0, 610.77, 621.79)
    row2 = pin(row2, {0: (159.5, 610.77), 22: (437.0, 743.69), 35: (591.64, 621.79)})
    roots[50:86] = row2
    # The gap between the first two rows on the right.
    for j in range(16):
        s = j / 15
        a = row1[int(round(28 + s * 20))]
        b = row2[int(round(23 + s * 12))]
        roots[86 + j] = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    # Third row, right to left, with one root shared by strands 113 and 114.
    third = []
    for i in range(28):
        if i <= 11:
            t = i / 11
            x = lerp(492.87, 355.09, t)
            y = lerp(760.54, 792.53, math.sin(t * math.pi / 2))
        elif i == 12:
            x, y = 355.09, 792.53
        else:
            t = (i - 12) / 15
            x = lerp(355.09, 187.38, t)
            y = lerp(792.53, 689.65, 1 - math.cos(t * math.pi / 2))
        third.append((x, y))
    roots[102:130] = third
    # Pairs between the rows, right to left.
    for k in range(130, 169):
        j, member = divmod(k - 130, 2)
        t = j / 19
        x = lerp(513.84, 238.28, t)
        y = lerp(733.53, 734.61, t) + 42.0 * math.sin(math.pi * t)
        if member:
            x, y = x - 6.0, y - 9.0
        roots[k] = (x, y)
    roots[130] = (513.84, 733.53)
    roots[168] = (238.28, 734.61)
    return roots


def back_roots():
    n = BACK
    cx, cy = (143.51 + 617.69) / 2, 568.95
    a = (617.69 - 143.51) / 2
    pts = []
    for k in range(n):
        if k <= 50:  # lower half: left temple, chin, right temple
            th = math.pi + math.pi * k / 50
            b = cy - 314.25
        else:  # upper half: over the top back to the left
            th = math.pi * (k - 50) / 52
            b = 807.44 - 580.0
            cy2 = 580.0
            pts.append((cx + a * math.cos(th), cy2 + b * math.sin(th)))
            continue
        pts.append((cx + a * math.cos(th), cy + b * math.sin(th)))
    pts = pin(pts, {0: (143.51, 569.92), 14: (232.33, 382.33), 25: (385.03, 314.25), 50: (617.69, 567.98),
                    76: (380.0, 807.44), 79: (343.1, 804.42), 102: (143.51, 596.94)})
    return [(x, min(y, 807.44)) for (x, y) in pts]


def hanging(x, side):
    """Degrees clockwise from up: the fringe and the crown hang straight down,
    the strands beside them down and away from the middle of the head, the
    most at the upper sides and less again at the temples."""
    if 330 <= x <= 425:
        tilt = 0.43 + 2.67 * min(1.0, abs(x - 377.5) / 47.5)
        return -(180.0 - tilt)
    if x < MID_X:
        u = min(1.0, (330.0 - x) / (330.0 - 143.51))
        tilt = 13.4 + 26.9 * math.sin(math.pi * 0.85 * u)
        return -(180.0 - tilt)
    u = min(1.0, (x - 425.0) / (617.69 - 425.0))
    tilt = 27.1 + 7.4 * u if side == "front" else 12.4 + 22.1 * u
    return 180.0 - tilt


def gather(values, groups):
    """Gathers the values into `groups` runs split at the widest gaps and
    gives each its mean: {index: value}."""
    order = sorted(values, key=lambda i: values[i])
    gaps = sorted(range(1, len(order)), key=lambda j: values[order[j]] - values[order[j - 1]],
                  reverse=True)[:groups - 1]
    cuts = sorted(gaps)
    out, start = {}, 0
    for end in cuts + [len(order)]:
        members = order[start:end]
        mean = round(sum(values[i] for i in members) / len(members), 4)
        for i in members:
            out[i] = mean
        start = end
    return out


def directions(roots, side, fixed, distinct, extreme, extreme_value):
    """Every strand's rotation: the fixed ones as given, the others gathered
    so that the side has `distinct` values in all, and the group at the
    extreme (max or min) set to the side's limit."""
    raw = {k: hanging(r[0], side) for k, r in enumerate(roots) if k not in fixed}
    rot = gather(raw, distinct - len(set(fixed.values())))
    end = extreme(rot.values())
    for k in rot:
        if rot[k] == end:
            rot[k] = extreme_value
    rot.update(fixed)
    return rot


def in_set(k, ranges):
    return any(lo <= k <= hi for lo, hi in ranges)


def front_rows():
    roots = front_roots()
    fixed = {0: -157.6593, 19: -179.5707, 26: 148.404, 49: 145.5075, 72: 148.404, 168: -154.7518}
    rot = directions(roots, "front", fixed, 27, max, 152.9045)
    rot[114] = rot[113]

    short = [(19, 26), (62, 72), (84, 84), (107, 116), (140, 157)] + [(k, k) for k in (159, 161, 163, 165)]
    middle = [(k, k) for k in (41, 46, 47, 82, 83, 87, 88)]
    whole = [(0, 18), (50, 61), (117, 129)] + [(k, k) for k in (158, 160, 162, 164)] + [(166, 168)]
    soft = [(0, 2), (31, 53), (74, 83), (85, 101), (130, 133), (135, 135), (139, 139)]
    rows = []
    for k in range(FRONT):
        wave = ((k * 37) % 11) / 10.0
        if in_set(k, short):
            length = round(0.36 + 0.22 * wave, 4)
        elif in_set(k, middle):
            length = round(0.7 + 0.25 * wave, 4)
        elif in_set(k, whole):
            length = 1.0
        else:
            length = round(1.01 + 0.08 * wave, 4)
        rows.append([roots[k][0], roots[k][1], rot[k], length, SOFT if in_set(k, soft) else STRAIGHT])
    rows[19][3], rows[26][3], rows[72][3] = 0.5485, 0.4903, 0.3352
    rows[49][3] = 1.0823
    rows[100][3] = 1.0992
    rows[114][3] = rows[113][3]
    return rows


def back_rows():
    roots = back_roots()
    fixed = {0: -157.6593, 102: -157.6593, 14: 163.3579, 15: 163.3579, 16: 158.7, 17: 158.7,
             18: 167.6, 19: 153.4, 20: 153.4, 21: 170.6, 22: 172.9, 23: 172.9, 24: 175.2,
             25: 183.1225, 26: 190.9174, 50: 145.5075}
    rot = directions(roots, "back", fixed, 32, min, -179.5707)

    soft = [(0, 9), (40, 68), (98, 102)]
    curl = [(10, 19), (21, 23), (27, 39)]
    rows = []
    for k in range(BACK):
        wave = ((k * 29) % 13) / 12.0
        if 73 <= k <= 79:
            length = round(0.4931 + 0.09 * wave, 4)
        elif k in (47, 55, 59, 62):
            length = round(0.75 + 0.2 * wave, 4)
        elif k <= 46 or k >= 80:
            length = 1.0
        else:
            length = round(1.01 + 0.0784 * wave, 4)
        style = SOFT if in_set(k, soft) else CURL if in_set(k, curl) else STRAIGHT
        rows.append([roots[k][0], roots[k][1], rot[k], length, style])
    rows[73][3] = 0.4931
    rows[50][3] = 1.0321
    rows[64][3] = 1.0884
    return rows


def emit(name, rows):
    lines = [f"const HairdoRow DefaultHairdo::{name}[] = {{"]
    for k, (x, y, rot, length, style) in enumerate(rows):
        lines.append(f"    {{{x:.2f}f, {y:.2f}f, {rot:.4f}f, {length:.4f}f, {style}}},  // {k}")
    lines.append("};")
    return "\n".join(lines)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "Classes/hairsalon/DefaultHairdo.cpp"
    text = "\n".join([
        "// Made by tools/hairdo/make_default_hairdo.py; edit the script, not this file.",
        '#include "hairsalon/DefaultHairdo.h"',
        "",
        "// clang-format off",
        "// Root x, root y, rotation, length, style.",
        emit("kFront", front_rows()),
        "",
        emit("kBack", back_rows()),
        "// clang-format on",
        "",
    ])
    with open(out, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
