#!/usr/bin/env python3
"""Writes the skeleton data of the interface's attention animations (assets/spine/*.json).

A rig draws flat bones (see engine/render/SkeletonRig.h); rings are many short bars laid around a circle,
so their places are computed here. Units are reference pixels around the skeleton object's pivot. Run from
the repository root:

    python3 tools/scenegen/make_skeleton_rigs.py
"""

import json
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SPINE = os.path.join(ROOT, "assets", "spine")


def hex_color(value, alpha=1.0):
    value = value.lstrip("#")
    return [round(int(value[i:i + 2], 16) / 255.0, 4) for i in (0, 2, 4)] + [alpha]


def ring(prefix, parent, radius, segments, thickness, color):
    """Bars around a circle of `radius`, each as long as its share of the circumference plus an overlap so
    that the ring shows no gaps."""
    length = 2.0 * math.pi * radius / segments + 2.0
    bones = []
    for i in range(segments):
        angle = 360.0 * i / segments
        a = math.radians(angle)
        bones.append({"name": "%s%d" % (prefix, i), "parent": parent,
                      "position": [round(radius * math.cos(a), 3), round(radius * math.sin(a), 3)],
                      "rotation": round(angle + 90.0, 3), "size": [round(length, 3), thickness],
                      "color": color})
    return bones


def zodiac():
    """The zodiac button's pulse, 100 x 100 pixels: a ring breathing on the button's rim, a brighter ring
    that swells out from it and fades, and four sparkles circling and twinkling. Every root rests at scale
    0, so nothing shows once the animation is cleared."""
    duration = 1.2
    sparkle_count = 4
    bones = [
        {"name": "glow", "scale": 0, "size": [0, 0], "color": [1, 1, 1, 0]},
        *ring("glow", "glow", 54, 24, 9, hex_color("#FFC63A", 0.7)),
        {"name": "ripple", "scale": 0, "size": [0, 0], "color": [1, 1, 1, 0]},
        *ring("ripple", "ripple", 56, 24, 5, hex_color("#FFF0A8", 0.95)),
        {"name": "sparkles", "scale": 0, "size": [0, 0], "color": [1, 1, 1, 0]},
    ]
    motion = {
        "glow": {"scale": [1], "alpha": [0.35, 1.0, 0.35]},
        "ripple": {"scale": [0.92, 1.25], "alpha": [1.0, 0.0]},
        # A quarter turn a cycle brings each sparkle to its neighbour's place, so the loop has no seam.
        "sparkles": {"scale": [1], "rotation": [0, 90]},
    }
    for i in range(sparkle_count):
        a = 2.0 * math.pi * (i + 0.5) / sparkle_count
        name = "sparkle%d" % i
        bones.append({"name": name, "parent": "sparkles",
                      "position": [round(62 * math.cos(a), 3), round(62 * math.sin(a), 3)],
                      "rotation": 45, "size": [13, 13], "color": hex_color("#FFFBE6")})
        motion[name] = {"scale": [0.4, 1.3, 0.4] if i % 2 == 0 else [1.3, 0.4, 1.3]}
    return {"animations": {"animation": duration}, "bones": bones, "motion": {"animation": motion}}


def lucky_draws():
    """The lucky-draw figure's rays, 110 x 110 pixels: drawn under the figure's own face, so only the rays'
    outer ends show round it. "sweep" (every 5 s) flashes them once while they swing a sixth of a turn;
    "Tips" (a draw is won) keeps them turning and breathing. The root rests at scale 0."""
    ray_count = 12
    bones = [{"name": "rays", "scale": 0, "size": [0, 0], "color": [1, 1, 1, 0]}]
    for i in range(ray_count):
        angle = 360.0 * i / ray_count
        a = math.radians(angle)
        bones.append({"name": "ray%d" % i, "parent": "rays",
                      "position": [round(70 * math.cos(a), 3), round(70 * math.sin(a), 3)],
                      "rotation": angle, "size": [44, 7 if i % 2 else 11],
                      "color": hex_color("#FFE066" if i % 2 else "#FFF6D8", 0.9)})
    motion = {
        "sweep": {"rays": {"scale": [0.7, 1.05, 1.1], "alpha": [0.0, 1.0, 0.0], "rotation": [0, 60]}},
        # A sixth of a turn a cycle puts each ray where its like stood two rays on: the loop has no seam.
        "Tips": {"rays": {"scale": [1.0, 1.12, 1.0], "alpha": [0.75, 1.0, 0.75], "rotation": [0, 60]}},
    }
    return {"animations": {"sweep": 0.8, "Tips": 1.2}, "bones": bones, "motion": motion}


def main():
    for name, rig in (("zodiac", zodiac()), ("luckyDraws", lucky_draws())):
        path = os.path.join(SPINE, name + ".json")
        # One bone a line keeps the files short and their diffs readable.
        lines = ["{", '"animations": %s,' % json.dumps(rig["animations"]), '"bones": [']
        lines += [" %s%s" % (json.dumps(b), "," if i + 1 < len(rig["bones"]) else "")
                  for i, b in enumerate(rig["bones"])]
        lines += ["],", '"motion": %s' % json.dumps(rig["motion"]), "}"]
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
