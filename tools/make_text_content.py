#!/usr/bin/env python3
"""Writes the committed text content: the particle descriptions and the
skeletons (.json and .atlas) under assets/files/, and assets/skeletons.manifest
for the atlas page pictures. Run it after changing a figure or an emitter:

    python3 tools/make_text_content.py

The build does not run it; its output is committed."""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FILES = os.path.join(ROOT, "assets", "files")

# --- Particle descriptions -------------------------------------------------

# Every description has every key; unset ones are 0. Angles in degrees, 90 is
# up; speeds in units per second; colours 0 to 1. positionType: 0 free (the
# particles stay where they were emitted), 1 relative, 2 grouped (they move and
# turn with the emitter). duration -1 emits for ever.
INTEGER_KEYS = {"maxParticles", "blendFuncSource", "blendFuncDestination", "emitterType",
                "positionType"}
ADDITIVE = (770, 1)  # source alpha, one
NORMAL = (770, 771)  # source alpha, one minus source alpha


def emitter(duration, count, life, life_var, angle, angle_var, speed, speed_var, gravity,
            spread, size, size_var, end_size, end_size_var, start, start_var, finish,
            finish_var=(0, 0, 0, 0), blend=ADDITIVE, position_type=0,
            texture="particle_dot.png", spin=(0, 0)):
    d = {
        "configName": "",
        "duration": duration,
        "maxParticles": count,
        "particleLifespan": life,
        "particleLifespanVariance": life_var,
        "angle": angle,
        "angleVariance": angle_var,
        "speed": speed,
        "speedVariance": speed_var,
        "gravityx": gravity[0],
        "gravityy": gravity[1],
        "sourcePositionx": 0,
        "sourcePositiony": 0,
        "sourcePositionVariancex": spread[0],
        "sourcePositionVariancey": spread[1],
        "startParticleSize": size,
        "startParticleSizeVariance": size_var,
        "finishParticleSize": end_size,
        "finishParticleSizeVariance": end_size_var,
        "rotationStart": 0,
        "rotationStartVariance": spin[0],
        "rotationEnd": 0,
        "rotationEndVariance": spin[1],
        "radialAcceleration": 0,
        "radialAccelVariance": 0,
        "tangentialAcceleration": 0,
        "tangentialAccelVariance": 0,
        "maxRadius": 0,
        "maxRadiusVariance": 0,
        "minRadius": 0,
        "minRadiusVariance": 0,
        "rotatePerSecond": 0,
        "rotatePerSecondVariance": 0,
        "emitterType": 0,
        "positionType": position_type,
        "blendFuncSource": blend[0],
        "blendFuncDestination": blend[1],
        "textureFileName": texture,
    }
    for prefix, rgba in (("startColor", start), ("startColorVariance", start_var),
                         ("finishColor", finish), ("finishColorVariance", finish_var)):
        for channel, value in zip(("Red", "Green", "Blue", "Alpha"), rgba):
            d[prefix + channel] = value
    return d


GOLD = (1.0, 0.9, 0.55, 1.0)
FADE = (1.0, 1.0, 1.0, 0.0)
WATER = (0.6, 0.8, 1.0, 0.9)

PARTICLES = {
    # Ambient sparkles: endless, small, never moved.
    "shineOnChandelier.plist": emitter(-1, 24, 1.2, 0.4, 90, 180, 12, 6, (0, 0), (30, 30),
                                       18, 6, 4, 2, GOLD, (0, 0, 0.1, 0.2), FADE),
    "shineparticles2.plist": emitter(-1, 20, 1.2, 0.4, 90, 180, 12, 6, (0, 0), (36, 36),
                                     16, 6, 4, 2, (1.0, 0.8, 0.9, 1.0), (0, 0.1, 0.1, 0.2), FADE),
    "shine_level.plist": emitter(-1, 60, 1.5, 0.5, 90, 180, 10, 5, (0, 0), (260, 300),
                                 20, 8, 4, 2, (1.0, 1.0, 1.0, 1.0), (0, 0.1, 0.2, 0.2), FADE),
    # Bursts: a finite emission, so the system ends by itself.
    "Tool_Completion_Particle.plist": emitter(0.4, 60, 0.7, 0.2, 90, 180, 160, 40, (0, -100),
                                              (10, 10), 24, 8, 6, 2, GOLD, (0, 0.1, 0.3, 0),
                                              FADE),
    "PhaseCompleteParticle.plist": emitter(1.2, 400, 1.0, 0.3, 90, 180, 80, 40, (0, -60),
                                           (400, 500), 30, 10, 8, 4, (1.0, 0.7, 0.7, 1.0),
                                           (0, 0.3, 0.3, 0), FADE),
    "eating1.plist": emitter(0.25, 30, 0.45, 0.15, 90, 180, 110, 30, (0, -200), (4, 4),
                             12, 4, 3, 1, (1.0, 0.6, 0.6, 1.0), (0, 0.1, 0.1, 0),
                             (1.0, 0.9, 0.9, 0.0), blend=NORMAL),
    "TapPartical.plist": emitter(0.3, 25, 0.5, 0.15, 90, 180, 90, 25, (0, 0), (6, 6),
                                 16, 4, 2, 1, GOLD, (0, 0.1, 0.2, 0), FADE),
    # Streams that follow a held tool: endless.
    "shower_view1_particle.plist": emitter(-1, 150, 0.8, 0.2, 270, 12, 250, 50, (0, -500),
                                           (20, 5), 14, 4, 10, 2, WATER, (0, 0, 0, 0.1),
                                           (0.6, 0.8, 1.0, 0.2), blend=NORMAL),
    "Eye_Bro_Fall.plist": emitter(-1, 10, 1.0, 0.2, 270, 30, 30, 10, (0, -400), (6, 4),
                                  16, 4, 16, 4, (0.23, 0.16, 0.09, 1.0), (0, 0, 0, 0),
                                  (0.23, 0.16, 0.09, 0.6), blend=NORMAL,
                                  texture="particle_hair.png", spin=(40, 40)),
    "Smoke_New.plist": emitter(-1, 40, 2.0, 0.5, 90, 20, 60, 15, (0, 20), (20, 5),
                               40, 10, 100, 20, (1.0, 1.0, 1.0, 0.45), (0, 0, 0, 0.1), FADE,
                               blend=NORMAL),
    "shower2.plist": emitter(-1, 150, 0.8, 0.2, 270, 10, 260, 50, (0, -500), (18, 5),
                             12, 4, 8, 2, WATER, (0, 0, 0, 0.1), (0.6, 0.8, 1.0, 0.2),
                             blend=NORMAL),
    # Emitted along the node's up, grouped, so the node's rotation aims it.
    "drier.plist": emitter(-1, 60, 0.5, 0.1, 90, 8, 320, 40, (0, 0), (8, 4), 14, 4, 30, 6,
                           (1.0, 1.0, 1.0, 0.5), (0, 0, 0, 0.1), FADE, blend=NORMAL,
                           position_type=2),
    "magic.plist": emitter(-1, 40, 0.8, 0.3, 90, 180, 30, 15, (0, 0), (12, 12), 16, 6, 2, 1,
                           GOLD, (0, 0.2, 0.3, 0), FADE),
    # Endless: the scene stops it; free, so the flight leaves a trail.
    "hiddenobj.plist": emitter(-1, 80, 0.7, 0.2, 90, 180, 20, 10, (0, 0), (6, 6), 22, 6, 4, 2,
                               GOLD, (0, 0.1, 0.2, 0), FADE),
}


def plist_value(key, value):
    if isinstance(value, str):
        return "<string>%s</string>" % value
    if key in INTEGER_KEYS:
        return "<integer>%d</integer>" % value
    return "<real>%s</real>" % repr(float(value))


def write_plist(path, d):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key in sorted(d):
        lines.append("\t<key>%s</key>" % key)
        lines.append("\t" + plist_value(key, d[key]))
    lines += ["</dict>", "</plist>", ""]
    with open(path, "w") as f:
        f.write("\n".join(lines))


# --- Skeletons --------------------------------------------------------------

SKIN = "#f2c8a6"
EYE = "#2a1a10"
MOUTH = "#c03050"


def figure(standing, dress, hair, back=False):
    """Bones and slots of a girl: root (0, 0) at the bottom centre, y up."""
    hip_y = 330 if standing else 210
    torso_h = 260 if standing else 240
    neck_y = torso_h - 10
    bones = [
        ("root", None, 0, 0),
        ("legs", "root", 0, 0),
        ("hip", "root", 0, hip_y),
        ("torso", "hip", 0, 0),
        ("head", "torso", 0, neck_y),
        ("eyes", "head", 0, 0),
        ("lid", "head", 0, 0),
        ("shoulder_l", "torso", -120, neck_y - 25),
        ("elbow_l", "shoulder_l", 0, -140),
        ("shoulder_r", "torso", 120, neck_y - 25),
        ("elbow_r", "shoulder_r", 0, -140),
    ]
    legs = (170, 340, 0, 170) if standing else (260, 220, 0, 110)
    # slot, bone, (width, height, x, y), colour; in drawing order
    slots = [
        ("hair_back", "head", (200, 190, 0, 85), hair),
        ("legs", "legs", legs, dress if not standing else SKIN),
        ("arm_l", "shoulder_l", (48, 150, 0, -70), dress),
        ("hand_l", "elbow_l", (42, 140, 0, -65), SKIN),
        ("torso", "torso", (220, torso_h, 0, torso_h / 2 - 5), dress),
        ("arm_r", "shoulder_r", (48, 150, 0, -70), dress),
        ("hand_r", "elbow_r", (42, 140, 0, -65), SKIN),
    ]
    if back:
        # Seen from behind: the head is all hair.
        slots += [("head", "head", (150, 170, 0, 85), hair),
                  ("hair_long", "head", (170, 200, 0, 40), hair)]
        bones = [b for b in bones if b[0] not in ("eyes", "lid")]
    else:
        slots += [
            ("head", "head", (150, 170, 0, 85), SKIN),
            ("eye_l", "eyes", (24, 14, -32, 95), EYE),
            ("eye_r", "eyes", (24, 14, 32, 95), EYE),
            ("mouth", "head", (40, 10, 0, 45), MOUTH),
            # At rest the lid lies on the forehead, in the skin's colour; a
            # blink moves it down over the eyes.
            ("lid", "lid", (110, 26, 0, 128), SKIN),
            ("fringe", "head", (160, 36, 0, 155), hair),
        ]
    return bones, slots


BLINK_DROP = -33  # moves the lid from the forehead over the eyes


def keys_rotate(points):
    return [{"time": t, "angle": a} for t, a in points]


def keys_translate(points):
    return [{"time": t, "x": x, "y": y} for t, x, y in points]


class Pose:
    """One animation: every animated bone gets a rotate and a translate
    timeline, neutral where the pose leaves it alone, so that an animation
    fully sets the pose whatever ran before."""

    def __init__(self, length, bones):
        self.length = length
        self.rotate = {b: [(0, 0), (length, 0)] for b in bones}
        self.translate = {b: [(0, 0, 0), (length, 0, 0)] for b in bones}

    def turn(self, bone, points):
        self.rotate[bone] = points
        return self

    def move(self, bone, points):
        self.translate[bone] = points
        return self

    def json(self):
        out = {}
        for bone in self.rotate:
            out[bone] = {"rotate": keys_rotate(self.rotate[bone]),
                         "translate": keys_translate(self.translate[bone])}
        return {"bones": out}


def wave(length, amplitude, cycles=1):
    """A seamless back-and-forth: 0, +a, 0, -a, 0 per cycle."""
    pts = []
    step = length / (4.0 * cycles)
    for i in range(4 * cycles + 1):
        pts.append((round(i * step, 4), [0, amplitude, 0, -amplitude][i % 4]))
    return pts


def hold(length, value):
    return [(0, value), (length, value)]


def blink(pose, at):
    """Closes the eyes for 0.1 s around `at`."""
    L = pose.length
    pose.move("lid", [(0, 0, 0), (round(at - 0.06, 4), 0, 0), (at, 0, BLINK_DROP),
                      (round(at + 0.06, 4), 0, 0), (L, 0, 0)])
    return pose


ANIMATED = ["hip", "torso", "head", "eyes", "lid", "shoulder_l", "elbow_l", "shoulder_r",
            "elbow_r"]


def sewing(length, seated_drop=0):
    p = Pose(length, ANIMATED)
    p.turn("elbow_l", [(0, 25), (length / 2, 45), (length, 25)])
    p.turn("elbow_r", [(0, -45), (length / 2, -25), (length, -45)])
    p.turn("shoulder_l", hold(length, 15))  # counter-clockwise: the hands come inwards
    p.turn("shoulder_r", hold(length, -15))
    p.move("head", [(0, 0, 0), (length / 2, 0, -4), (length, 0, 0)])
    if seated_drop:
        p.move("hip", [(0, 0, -seated_drop), (length, 0, -seated_drop)])
    return p


def happy(p):
    L = p.length
    p.turn("head", wave(L, 6))
    p.move("hip", [(0, 0, 0), (L / 4, 0, 8), (L / 2, 0, 0), (3 * L / 4, 0, 8), (L, 0, 0)])
    return p


def look_around(p):
    L = p.length
    p.move("eyes", [(0, 0, 0), (L / 4, -6, 0), (3 * L / 4, 6, 0), (L, 0, 0)])
    return p


def fold_hands(p):
    L = p.length
    p.turn("shoulder_l", hold(L, 10))
    p.turn("elbow_l", hold(L, 105))
    p.turn("shoulder_r", hold(L, -10))
    p.turn("elbow_r", hold(L, -105))
    return p


def girl2_animations():
    A = {}
    A["Sew"] = sewing(0.8)
    A["Sew_EB"] = blink(sewing(0.8), 0.4)

    def thinking():
        p = Pose(2.0, ANIMATED)
        p.turn("shoulder_r", hold(2.0, -35))  # the right hand to the chin
        p.turn("elbow_r", [(0, -115), (1.0, -125), (2.0, -115)])
        p.turn("head", [(0, 0), (1.0, 8), (2.0, 0)])
        return p

    A["Thinking"] = thinking()
    A["Thinking_EB"] = blink(thinking(), 1.0)

    def angry():
        p = Pose(1.0, ANIMATED)
        p.turn("torso", wave(1.0, 3, cycles=2))
        p.turn("head", wave(1.0, -5))
        p.turn("shoulder_l", hold(1.0, 20))
        p.turn("shoulder_r", hold(1.0, -20))
        return p

    A["Ideal_Angry"] = angry()
    A["Ideal_Angry_EB"] = blink(angry(), 0.5)
    A["Ideal_Happy"] = happy(Pose(1.0, ANIMATED))
    A["Ideal_Happy_EB"] = blink(happy(Pose(1.0, ANIMATED)), 0.5)
    return A


def girl1_animations():
    A = {}
    L = 2.0  # the idle expressions: each ends before the next draw, 4 s later
    idle = lambda: Pose(L, ANIMATED).move(
        "torso", [(0, 0, 0), (L / 2, 0, 3), (L, 0, 0)])
    A["Eye_Animation"] = look_around(idle())
    A["Eye_Animation_EB"] = blink(look_around(idle()), 1.0)
    A["Eye_Animation_Happy"] = happy(look_around(Pose(L, ANIMATED)))
    A["Eye_Animation_Happy_EB"] = blink(happy(look_around(Pose(L, ANIMATED))), 1.0)
    A["Ideal_Happy"] = happy(Pose(L, ANIMATED))
    A["Ideal_Happy_EB"] = blink(happy(Pose(L, ANIMATED)), 1.0)
    A["Eye_Animation_Fold_Hand"] = fold_hands(look_around(idle()))
    A["Eye_Animation_Fold_Hand_EB"] = blink(fold_hands(look_around(idle())), 1.0)
    A["Eye_Animation_Happy_Fold_Hand"] = fold_hands(happy(look_around(Pose(L, ANIMATED))))
    A["Eye_Animation_Happy_Fold_Hand_EB"] = blink(
        fold_hands(happy(look_around(Pose(L, ANIMATED)))), 1.0)
    A["Ideal_Happy_Fold_Hand"] = fold_hands(happy(Pose(L, ANIMATED)))
    A["Ideal_Happy_Fold_Hand_EB"] = blink(fold_hands(happy(Pose(L, ANIMATED))), 1.0)
    A["Ideal"] = idle()
    # She sits to sew: the hip drops onto the chair.
    A["Sew"] = sewing(0.8, seated_drop=140)
    A["Sew_EB"] = blink(sewing(0.8, seated_drop=140), 0.4)

    def sad():
        p = Pose(1.0, ANIMATED)
        p.move("head", [(0, 0, -8), (1.0, 0, -8)])
        p.turn("head", [(0, -5), (0.5, -8), (1.0, -5)])
        p.turn("shoulder_l", hold(1.0, -5))
        p.turn("shoulder_r", hold(1.0, 5))
        return p

    A["Ideal_Sad"] = sad()
    A["Ideal_Sad_EB"] = blink(sad(), 0.5)
    return A


BACK_ANIMATED = ["hip", "torso", "head", "shoulder_l", "elbow_l", "shoulder_r", "elbow_r"]


def back_animations():
    A = {}
    p = Pose(2.0, BACK_ANIMATED)
    p.move("torso", [(0, 0, 0), (1.0, 0, 3), (2.0, 0, 0)])
    A["idal"] = p
    p = Pose(1.2, BACK_ANIMATED)  # cutting cloth: the right hand works
    p.turn("shoulder_r", hold(1.2, 60))
    p.turn("elbow_r", wave(1.2, 20, cycles=2))
    p.turn("head", hold(1.2, -6))
    A["Cloth_1"] = p
    p = Pose(1.6, BACK_ANIMATED)  # measuring: both arms spread the tape
    p.turn("shoulder_l", [(0, -20), (0.8, -75), (1.6, -20)])
    p.turn("shoulder_r", [(0, 20), (0.8, 75), (1.6, 20)])
    A["Measurement_1"] = p
    return A


def pack(slots, page_width=512, pad=2):
    """Shelf packing of the regions, in slot order."""
    x = y = shelf = 0
    places = {}
    for name, _, (w, h, _, _), _ in slots:
        if x + w + pad > page_width:
            x, y, shelf = 0, y + shelf + pad, 0
        places[name] = (x + pad, y + pad)
        x += w + pad
        shelf = max(shelf, h)
    height = y + shelf + 2 * pad
    page_height = 64
    while page_height < height:
        page_height *= 2
    return places, page_height


def dump(value, indent=0):
    """JSON with one line per flat object (a bone, a slot, a key)."""
    pad = " " * indent
    if isinstance(value, dict):
        if all(not isinstance(v, (dict, list)) for v in value.values()):
            return json.dumps(value)
        items = ["%s %s: %s" % (pad, json.dumps(k), dump(v, indent + 1))
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value) or all(
                isinstance(v, dict) and all(not isinstance(x, (dict, list)) for x in v.values())
                for v in value) and len(json.dumps(value)) < 96:
            return json.dumps(value)
        items = ["%s %s" % (pad, dump(v, indent + 1)) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def write_skeleton(name, bones, slots, animations, page_colour):
    page = name + ".png"
    places, page_height = pack(slots)
    # World bounds at the set-up pose; bones only translate there.
    world = {}
    for b, parent, bx, by in bones:
        px, py = world.get(parent, (0, 0))
        world[b] = (px + bx, py + by)
    xs, ys = [], []
    for _, bone, (w, h, x, y), _ in slots:
        wx, wy = world[bone]
        xs += [wx + x - w / 2, wx + x + w / 2]
        ys += [wy + y - h / 2, wy + y + h / 2]
    doc = {
        "skeleton": {"hash": "velvetine-" + name.replace(" ", "-").lower(), "spine": "3.8.99",
                     "x": min(xs), "y": min(ys), "width": max(xs) - min(xs),
                     "height": max(ys) - min(ys), "images": ""},
        "bones": [dict({"name": b}, **({"parent": p, "x": x, "y": y} if p else {}))
                  for b, p, x, y in bones],
        "slots": [{"name": s, "bone": bone, "attachment": s} for s, bone, _, _ in slots],
        "skins": [{"name": "default", "attachments": {
            s: {s: {"x": x, "y": y, "width": w, "height": h, "rotation": 0}}
            for s, _, (w, h, x, y), _ in slots}}],
        "animations": {n: a.json() for n, a in animations.items()},
    }
    with open(os.path.join(FILES, name + ".json"), "w") as f:
        f.write(dump(doc) + "\n")
    lines = ["", page, "size: 512,%d" % page_height, "format: RGBA8888",
             "filter: Linear,Linear", "repeat: none"]
    for s, _, (w, h, _, _), _ in slots:
        x, y = places[s]
        lines += [s, "  rotate: false", "  xy: %d, %d" % (x, y), "  size: %d, %d" % (w, h),
                  "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    with open(os.path.join(FILES, name + ".atlas"), "w") as f:
        f.write("\n".join(lines) + "\n")
    rects = " ".join("rect=%d,%d,%d,%d,%s" % (places[s][0], places[s][1], w, h, colour)
                     for s, _, (w, h, _, _), colour in slots)
    return 'picture "%s" 512x%d %s %s nolabel' % (page, page_height, page_colour, rects)


def main():
    os.makedirs(FILES, exist_ok=True)
    for name, d in PARTICLES.items():
        write_plist(os.path.join(FILES, name), d)
    pictures = []
    b, s = figure(standing=False, dress="#5a7fd0", hair="#3a2a3a")
    pictures.append(write_skeleton("Girl 2", b, s, girl2_animations(), "clear"))
    b, s = figure(standing=True, dress="#e070a0", hair="#6a4028")
    pictures.append(write_skeleton("Girl 1", b, s, girl1_animations(), "clear"))
    b, s = figure(standing=True, dress="#5a7fd0", hair="#3a2a3a", back=True)
    pictures.append(write_skeleton("Back_Side", b, s, back_animations(), "clear"))
    # The format notes that head every manifest, taken from the shell's.
    header = []
    with open(os.path.join(ROOT, "assets", "shell.manifest")) as f:
        for line in f:
            if line.strip() == "#":
                break
            header.append(line)
    header = "".join(header)
    with open(os.path.join(ROOT, "assets", "skeletons.manifest"), "w") as f:
        f.write(header)
        f.write("#\n# Atlas pages of the skeletons in files/, written by "
                "tools/make_text_content.py\n# with the .json and .atlas files: edit "
                "that script, not this file.\n\n")
        f.write("\n".join(pictures) + "\n")


if __name__ == "__main__":
    main()
