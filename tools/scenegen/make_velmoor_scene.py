#!/usr/bin/env python3
"""Writes the game scene "Velmoor", its ball, nail and notice item prefabs and the table's materials.

The table has many repeated parts (nail-field boxes, lamps, wheel sectors, digit places) whose places follow
from a few measurements, so they are computed here instead of typed by hand. Run from the repository root:

    python3 tools/scenegen/make_velmoor_scene.py

The shelf boxes are drawn from the game's box table, assets/data/boxes.json (--boxes FILE draws another);
--out DIR writes the files under DIR instead of assets/.

The measurements and the reasons for them are in assets/scenes/README.md; keep the two in step.
"""

import json
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# ---- Measurements (metres, world axes: y up, the table's front edge towards +z) ------------------------

SMALL_RADIUS = 0.11
BIG_RADIUS = 0.20
SMALL_MASS = 1.0
BIG_MASS = 3.0  # half the small ball's density: a spray lands mid-table and the pack pushes it along

SHELF_TOP = 0.30
SHELF_BACK_Z = 0.5
FRONT_EDGE_Z = 5.5
INNER_HALF_WIDTH = 1.75  # inner faces of the side walls
SIDE_WALL_END_Z = 5.15  # the side walls stop short of the front edge: the side gutters
SIDE_WALL_TOP = 0.90

WING_LENGTH = 0.5  # the side pieces' wings, sloping down into the scoring opening
WING_SLOPE = 16.0  # degrees
WING_INNER_TOP = 0.12

BOARD_FACE_Z = 3.1  # front face of the pusher at the board's z = 0 (fully pushed)
BOARD_LENGTH = 1.6
BOARD_HEIGHT = 0.29

GLASS_BACK_Z = 2.45  # inner faces of the nail field's two panes; the drop point z 2.6 lies between
GLASS_FRONT_Z = 2.84
FIELD_MID_Z = (GLASS_BACK_Z + GLASS_FRONT_Z) / 2
FIELD_DEPTH = GLASS_FRONT_Z - GLASS_BACK_Z
FIELD_BOTTOM = 1.85
FIELD_TOP = 5.60

NAIL_RADIUS = 0.05
NAIL_Z = 2.7  # where the game places the nails
NAIL_BOUNCE = 0.6
BALL_BOUNCE = 0.5
BALL_ROLLING = 0.0
BALL_DRAG = 0.5
BALL_ANGULAR_DRAG = 2.0
CHUTE_BOUNCE = 1.0
DIVIDER_THICKNESS = 0.05
BOX_INSET = 0.05
ROW_Y = [4.0 - 0.4 * r for r in range(5)]
ROW_X0 = [1.45, 1.2, 1.45, 1.2, 1.45]
ROW_COUNT = [8, 7, 8, 7, 8]

# The right view (camera x = -2.9) looks along the table's right side only 0.9 from it, so a wheel centred in
# that view is no wider than that gap, and the wheel ball, made at a fixed start and pushed along -x, can only
# roll downhill to it: the wheel stands behind the launch corner, where its face, tilted towards the camera,
# sits centred and whole above the interface's bottom buttons, with the ladder board above it.
WHEEL_RADIUS = 0.95
# The wheel's face, in degrees from the horizontal: it leans back from the camera so that the right view sees
# its boxes nearly face on.
WHEEL_TILT = 60.0
# The centre puts the face's lowest edge at the downhill rail's end (see wheel_objects).
WHEEL_CENTER = (-2.9, 0.06, 3.3)
WHEEL_LAMPS = 24
WHEEL_BULBS = 16  # up each side of the ladder board

# The camera's poses are the game's; its vertical field of view is wide enough for the whole wheel below the
# ladder board in the right view.
CAMERA_FOV = 68
# The key light's shadow map is spread over the view up to this distance: the cabinet's back is some 12 from
# the camera, so every shadow on the table gets a texel of about a centimetre.
SHADOW_DISTANCE = 16
WHEEL_BALL_START = (-1.9, 0.045, 6.0)

# ---- Small helpers -------------------------------------------------------------------------------------


def nail_x(row, k):
    """The x of nail k of a row of the nail field."""
    return ROW_X0[row] - 0.43 * k


# The right view's cabinet: a backdrop wide and tall enough to fill the picture behind the wheel, and a side
# panel just outside the table's walls (x -1.85) that hides the table (it would show cut in half) everywhere
# but in the launch rail's slot. Seen from the table's view the panel is edge-on, a sliver of cabinet right of
# the table.
WHEEL_SIDE_X = -1.9
WHEEL_BACKDROP_Z = 1.9
# The ladder board stands above the wheel, centred in the right view like it: no wider than the room between
# the side panel and the camera's axis allows.
LADDER_Z = 2.3
LADDER_COLUMN = 0.28
LADDER_ROW = 0.9
LADDER_TOP = 4.2  # the lottery row; the dollar and GC rows below it
LADDER_X = -2.9


# ---- The boxes -----------------------------------------------------------------------------------------

# The shelf boxes, as the game reads them from assets/data/boxes.json (see assets/data/README.md): in screen
# order from the player's left, which is +x. Set from --boxes before anything is drawn.
BOXES = []
# Where the files are written; --out.
OUT = ASSETS
MAX_BOXES = 10  # as the game's BoxTable: more channels would be too narrow for a ball
BOX_KINDS = ("smallSpray", "bigSpray", "slots")


def load_boxes(path):
    """The box table at `path`, checked for what drawing it needs; exits with the reason when it is unusable."""
    def fail(reason):
        raise SystemExit("make_velmoor_scene: %s: %s" % (path, reason))
    try:
        with open(path, encoding="utf-8") as f:
            boxes = json.load(f)["boxes"]
    except (OSError, ValueError, KeyError, TypeError) as e:
        fail("cannot read the box list (%s)" % e)
    if not isinstance(boxes, list) or not 1 <= len(boxes) <= MAX_BOXES:
        fail("\"boxes\" must list 1 ... %d boxes" % MAX_BOXES)
    tags = [b.get("tag") for b in boxes]
    if len(set(map(str, tags))) != len(tags):
        fail("two boxes share a tag")
    for field in ("light", "counter"):
        if sorted(str(b.get(field)) for b in boxes) != sorted(str(i) for i in range(len(boxes))):
            fail("the %ss must number the boxes 0 ... %d" % (field, len(boxes) - 1))
    for b in boxes:
        if b.get("kind") not in BOX_KINDS:
            fail("box %s: unknown kind %r" % (b.get("tag"), b.get("kind")))
        if not os.path.exists(os.path.join(ASSETS, "labels", str(b.get("plate")) + ".png")):
            fail("box %s: no plate picture labels/%s.png" % (b["tag"], b.get("plate")))
    return boxes


def box_dividers(count):
    """The x of each divider between the boxes, from the player's left; the wall is the first box's left side.

    With one box for every gap of the last nail row the dividers stand under that row's nails, so that no ball
    can come to rest on a divider's top (the first box takes the channel beside the wall too); any other count
    shares the same width out evenly."""
    row4 = [nail_x(4, k) for k in range(ROW_COUNT[4])]
    if count == len(row4) - 1:
        return row4[1:]
    step = (INNER_HALF_WIDTH - row4[-1]) / count
    return [INNER_HALF_WIDTH - step * (k + 1) for k in range(count)]


def ladder_x(i):
    """The x of column i of the prize-ladder board beside the wheel."""
    return LADDER_X + 2.5 * LADDER_COLUMN - LADDER_COLUMN * i


def r4(v):
    return [round(x, 4) for x in v]


def label(name, picture, center, size):
    """A word on a plate facing the camera (its picture reads the right way round from the player's side)."""
    return obj(name, position=center, rotation=[0, 180, 0], scale=[size[0], size[1], 1],
               components=[renderer("quad", "label_" + picture)])


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, tag=None,
        active=None, prefab=None):
    o = {"name": name}
    if prefab is not None:
        o["prefab"] = prefab
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = r4(position)
    if rotation is not None:
        o["rotation"] = r4(rotation)
    if scale is not None:
        o["scale"] = r4(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


def renderer(mesh, material, cast_shadows=True):
    if not cast_shadows:
        return comp("MeshRenderer", mesh=mesh, material="material/" + material, castShadows=False)
    return comp("MeshRenderer", mesh=mesh, material="material/" + material)


def box(name, center, size, material=None, rotation=None, trigger=False, tag=None, friction=None,
        bounciness=None, kinematic=False, solid=True, rolling=None, cast_shadows=True):
    """A box whose object is scaled to its size, so the unit cube mesh and the unit box collider match."""
    comps = []
    if solid or trigger:
        fields = {}
        if trigger:
            fields["isTrigger"] = True
        if friction is not None:
            fields["friction"] = friction
        if bounciness is not None:
            fields["bounciness"] = bounciness
        if rolling is not None:
            fields["rollingFriction"] = rolling
        comps.append(comp("BoxCollider", **fields))
    if kinematic:
        comps.append(comp("RigidBody", isKinematic=True))
    if material is not None:
        comps.append(renderer("cube", material, cast_shadows))
    return obj(name, position=center, rotation=rotation, scale=size, components=comps, tag=tag)


def particle(name, position, color, rate=30.0, speed=1.0, size=0.08, duration=1.0, loop=False,
             spread=30.0, lifetime=0.8, play=False, children=None, active=None):
    return obj(name, position=position, active=active, children=children, components=[
        comp("ParticleSystem", duration=duration, loop=loop, playOnAwake=play, rate=rate, lifetime=lifetime,
             speed=speed, size=size, spread=spread, color=color)])


# ---- Materials -----------------------------------------------------------------------------------------

ZODIAC = ["aries", "taurus", "gemini", "cancer", "leo", "virgo", "libra", "scorpio", "sagittarius",
          "capricorn", "aquarius", "pisces"]
# One colour per sign, by its element: fire reds and golds, earth greens, air violets, water blues.
ZODIAC_COLOURS = {
    "aries": "#E8412C", "taurus": "#4FA64A", "gemini": "#B07CE8", "cancer": "#5FB8E8",
    "leo": "#F2A81D", "virgo": "#7FC46A", "libra": "#D78BE0", "scorpio": "#2E6FD0",
    "sagittarius": "#F06A2A", "capricorn": "#3C8C5A", "aquarius": "#8E6BF0", "pisces": "#36A3C9",
}

MATERIALS = {
    "table_shelf": {"color": "#2B1F4E"},
    "table_wall": {"color": "#C9A13B", "emission": "#2A1E05"},
    "table_board": {"color": "#7A3FB5"},
    "table_board_trim": {"color": "#E8C45A", "emission": "#3A2A08"},
    "table_backboard": {"color": "#1C1538"},
    "table_glass": {"color": [0.75, 0.85, 1.0, 0.14]},
    "table_nail": {"color": "#B8BCC8"},
    "table_nail_head": {"color": "#F2D27A", "emission": "#2A2008"},
    "table_chute": {"color": "#F2C94C", "emission": "#40300A"},
    "table_divider": {"color": "#D9B64A"},
    "table_cabinet": {"color": "#150F2B"},
    "table_marquee": {"color": "#3A1F66", "emission": "#120826"},
    "table_score": {"color": [1.0, 0.85, 0.2, 0.35], "emission": "#5A4410"},
    "table_floor": {"color": "#0B0818"},
    "table_star": {"color": "#FFF2B0", "emission": "#FFE680"},
    "lamp_box": {"color": "#FFF0A0", "emission": "#FFD84A"},
    "lamp_off": {"color": "#3A3350"},
    "lamp_party": {"color": "#FF5FD2", "emission": "#E0309F"},
    "lamp_chase": {"color": "#9CF0FF", "emission": "#40D8FF"},
    "lamp_lottery": {"color": "#FFE066", "emission": "#F2C100"},
    "lamp_dollar": {"color": "#7CFF8A", "emission": "#1FD03A"},
    "lamp_paypal": {"color": "#7FB2FF", "emission": "#2F6BFF"},
    "lamp_blue_glow": {"color": [0.5, 0.7, 1.0, 0.5], "emission": "#2050C0"},
    "starcard": {"color": "#2E5BD8", "emission": "#10285A"},
    "display_back": {"color": "#0A0714"},
    "spray_glow_left": {"color": [0.4, 0.8, 1.0, 0.4], "emission": "#2088FF"},
    "spray_glow_right": {"color": [1.0, 0.5, 0.3, 0.4], "emission": "#FF6020"},
    "turntable_yellow": {"color": "#F7C531", "emission": "#3C2C02"},
    "turntable_green": {"color": "#3CCB5A", "emission": "#06300E"},
    "turntable_blue": {"color": "#3A7BEF", "emission": "#081A40"},
    "wheel_base": {"color": "#E6D6A8"},
    "wheel_cabinet": {"color": "#241845"},
    "wheel_rim": {"color": "#B8862E", "emission": "#1E1404"},
    "wheel_glass": {"color": [0.75, 0.85, 1.0, 0.12]},
    "ball_small": {"color": "#F4D35E", "emission": "#2A2008"},
    "ball_big": {"color": "#F2F2F7", "emission": "#18181C"},
}
# A zodiac ball wears its sign (assets/balls, drawn by tools/facegen) tinted with the sign's colour.
for i, sign in enumerate(ZODIAC):
    MATERIALS["ball_" + sign] = {"color": ZODIAC_COLOURS[sign], "emission": ZODIAC_COLOURS[sign] + "20",
                                 "texture": "balls/sign_%d" % (i + 1)}
# Labels for what a player cannot guess (pictures in assets/labels, drawn by tools/facegen).
LABELS = ["balls", "superBonus", "partyTime", "boxSmallBalls", "boxBigBall", "boxSlots", "wheelLottery",
          "wheelDollars", "wheelGc"]
for name in LABELS:
    MATERIALS["label_" + name] = {"color": [1.0, 1.0, 1.0, 1.0], "texture": "labels/" + name}
# The sign tiles of the nail field's backdrop reuse the reels' sign pictures, dimmed so that the balls in
# front of them stay the brightest things on the board.
for i, sign in enumerate(ZODIAC):
    MATERIALS["table_sign_" + sign] = {"color": [0.55, 0.5, 0.75, 1.0], "texture": "slots/symbol_%d" % (i + 1)}


def hex_emission(value):
    # Emission colours are given as #RRGGBB(AA); an AA suffix here means "the colour, dimmed by AA/255".
    if isinstance(value, str) and len(value) == 9:
        scale = int(value[7:9], 16) / 255.0
        return [round(int(value[i:i + 2], 16) / 255.0 * scale, 4) for i in (1, 3, 5)]
    return value


# ---- Prefabs -------------------------------------------------------------------------------------------


def ball_prefab(name, radius, mass, material):
    d = 2 * radius
    return obj(name, scale=[d, d, d], components=[
        comp("SphereCollider", radius=0.5, friction=0.35, bounciness=BALL_BOUNCE, rollingFriction=BALL_ROLLING),
        comp("RigidBody", mass=mass, drag=BALL_DRAG, angularDrag=BALL_ANGULAR_DRAG),
        renderer("sphere", material),
    ])


def nail_prefab():
    """A pin standing out of the back pane towards the player: a thin steel shank from the pane to a wide brass
    head just behind the front pane. The collider keeps the nail's full radius and length; the shank is drawn
    thinner so that, seen from the camera's height, its length shows beside the head, and the key light draws
    its shadow on the pane."""
    length = FIELD_DEPTH - 0.03
    back = GLASS_BACK_Z - NAIL_Z
    front = GLASS_FRONT_Z - 0.03 - NAIL_Z
    shank = 1.2 * NAIL_RADIUS
    return obj("nail", components=[
        comp("CylinderCollider", radius=NAIL_RADIUS, height=length, direction=2, bounciness=NAIL_BOUNCE,
             friction=0.1),
    ], children=[
        obj("nailPin", position=[0, 0, (back + front) / 2], rotation=[90, 0, 0],
            scale=[shank, (front - back) / 2, shank], components=[renderer("cylinder", "table_nail")]),
        obj("nailHead", position=[0, 0, front], rotation=[90, 0, 0], scale=[0.1, 0.012, 0.1],
            components=[renderer("cylinder", "table_nail_head")]),
    ])


# ---- The table -----------------------------------------------------------------------------------------


def table_objects():
    out = []
    shelf_len = FRONT_EDGE_Z - SHELF_BACK_Z
    out.append(box("shelf", [0, SHELF_TOP - 0.1, SHELF_BACK_Z + shelf_len / 2], [2 * INNER_HALF_WIDTH, 0.2, shelf_len],
                   "table_shelf", friction=0.45, bounciness=0.05))
    wall_len = SIDE_WALL_END_Z - SHELF_BACK_Z
    wall_h = SIDE_WALL_TOP - SHELF_TOP
    for name, sx in (("sideWallLeft", 1), ("sideWallRight", -1)):
        out.append(box(name, [sx * (INNER_HALF_WIDTH + 0.05), SHELF_TOP + wall_h / 2, SHELF_BACK_Z + wall_len / 2],
                       [0.1, wall_h, wall_len], "table_wall", friction=0.1, bounciness=0.1))
    # The pusher: a kinematic body whose collider sits ahead of the object's origin, so the object's z runs
    # over the board's stroke (−0.89 … 0) while its face sweeps z 2.21 … 3.1.
    board_center = [0, SHELF_TOP + 0.01 + BOARD_HEIGHT / 2, BOARD_FACE_Z - BOARD_LENGTH / 2]
    out.append(obj("pushBoard", position=[0, 0, -0.45], components=[
        comp("BoxCollider", center=board_center, size=[2 * INNER_HALF_WIDTH - 0.04, BOARD_HEIGHT, BOARD_LENGTH],
             friction=0.4, bounciness=0.05),
        comp("RigidBody", isKinematic=True),
        comp("PushBoard", speed=0.7, pauseTime=0.2),
    ], children=[
        box("boardBody", board_center, [2 * INNER_HALF_WIDTH - 0.04, BOARD_HEIGHT, BOARD_LENGTH], "table_board",
            solid=False),
        box("boardTrim", [0, board_center[1] + 0.03, BOARD_FACE_Z + 0.005],
            [2 * INNER_HALF_WIDTH - 0.04, 0.07, 0.012], "table_board_trim", solid=False),
    ]))
    # The nail field's back pane reaches down to just above the board's top: as the board retracts it wipes
    # the balls that landed on the board off onto the shelf.
    back_bottom = SHELF_TOP + 0.01 + BOARD_HEIGHT + 0.02
    out.append(box("backWall", [0, (back_bottom + FIELD_TOP) / 2, GLASS_BACK_Z - 0.03],
                   [2 * INNER_HALF_WIDTH + 0.2, FIELD_TOP - back_bottom, 0.06], "table_backboard",
                   friction=0.1, bounciness=0.2))
    out.append(box("glassFront", [0, (FIELD_BOTTOM + FIELD_TOP) / 2, GLASS_FRONT_Z + 0.03],
                   [2 * INNER_HALF_WIDTH + 0.2, FIELD_TOP - FIELD_BOTTOM, 0.06], "table_glass",
                   friction=0.05, bounciness=0.2))
    for name, sx in (("fieldWallLeft", 1), ("fieldWallRight", -1)):
        out.append(box(name, [sx * (INNER_HALF_WIDTH + 0.03), (FIELD_BOTTOM + FIELD_TOP) / 2, FIELD_MID_Z],
                       [0.06, FIELD_TOP - FIELD_BOTTOM, FIELD_DEPTH], "table_wall", friction=0.1, bounciness=0.2))
    out.append(box("fieldTop", [0, FIELD_TOP - 0.025, FIELD_MID_Z], [2 * INNER_HALF_WIDTH, 0.05, FIELD_DEPTH],
                   "table_wall", bounciness=0.2))
    # Beside the last nail of rows 0, 2 and 4 on the right the gap to the wall is narrower than a ball; a
    # slope from the wall onto the nail keeps balls from wedging there.
    deflectors = []
    right_nail_x = nail_x(0, ROW_COUNT[0] - 1)
    for r in (0, 2, 4):
        y = ROW_Y[r]
        deflectors.append(box("deflector%d" % r, [-(INNER_HALF_WIDTH - 0.08), y + 0.15, FIELD_MID_Z],
                              [0.26, 0.03, FIELD_DEPTH], "table_divider", rotation=[0, 0, -51],
                              friction=0.05, bounciness=0.2))
    # The boxes under the last row: channels split by dividers.
    div_x = box_dividers(len(BOXES))
    dividers = []
    for i, x in enumerate(div_x):
        dividers.append(box("boxDivider%d" % i, [x, (FIELD_BOTTOM + ROW_Y[4] - NAIL_RADIUS) / 2, FIELD_MID_Z],
                            [DIVIDER_THICKNESS, ROW_Y[4] - NAIL_RADIUS - FIELD_BOTTOM, FIELD_DEPTH], "table_divider",
                            friction=0.05, bounciness=0.2))
    edges = [INNER_HALF_WIDTH] + div_x
    boxes = []
    lamps = []
    for i, entry in enumerate(BOXES):
        hi = edges[i] - DIVIDER_THICKNESS / 2
        lo = edges[i + 1] + DIVIDER_THICKNESS / 2
        cx = (hi + lo) / 2
        # A ball that strikes a divider hard sinks into it by up to a few centimetres for a step, and a ball
        # leaving a channel below the dividers' lower ends reaches sideways under them: the box keeps clear of
        # the dividers' faces and stays a ball's radius above their ends, so no ball touches a second box.
        box_bottom = FIELD_BOTTOM + SMALL_RADIUS + 0.04
        boxes.append(box(entry["tag"], [cx, box_bottom + 0.15, FIELD_MID_Z], [hi - lo - 2 * BOX_INSET, 0.3, FIELD_DEPTH],
                         "box_%d" % (i + 1), trigger=True, tag=entry["tag"]))
        light = entry["light"]
        lamps.append(box("boxLamp%d" % light, [cx, 1.72, GLASS_FRONT_Z + 0.08], [hi - lo - 0.06, 0.13, 0.02],
                         "lamp_off", solid=False))
        lamps.append(box("EF_dengpai%d" % light, [cx, 1.72, GLASS_FRONT_Z + 0.095], [hi - lo - 0.04, 0.15, 0.02],
                         "lamp_box", solid=False))
        # What the box gives, on a plate under its lamp.
        lamps.append(label("boxPlate%d" % i, entry["plate"], [cx, 1.52, GLASS_FRONT_Z + 0.08], [hi - lo - 0.02, 0.2]))
    # Behind the nails, the twelve signs in a ring on the back pane, Aries at the top, in the signs' order
    # clockwise as the player sees it.
    signs = []
    ring_x = (nail_x(0, 0) + nail_x(0, ROW_COUNT[0] - 1)) / 2
    for i, sign in enumerate(ZODIAC):
        a = math.radians(90 + 30 * i)
        signs.append(obj("sign_" + sign, position=[ring_x + 0.95 * math.cos(a), 3.3 + 0.95 * math.sin(a),
                                                   GLASS_BACK_Z + 0.004],
                         rotation=[0, 180, 0], scale=[0.3, 0.3, 1], components=[renderer("quad", "table_sign_" + sign)]))
    out.append(obj("nailField", children=signs + deflectors + dividers + boxes + lamps))
    # The chute under the drop point: a plate tilted towards the front pane; as "way" swings about y the
    # plate's fall line swings too, so successive drops leave it with different sideways speeds.
    out.append(obj("way", position=[0, 4.62, FIELD_MID_Z], children=[
        box("wayPlate", [0, 0, 0], [0.26, 0.03, 0.26], "table_chute", rotation=[25, 0, 0], kinematic=True,
            friction=0.2, bounciness=CHUTE_BOUNCE),
    ]))
    out.extend(front_objects())
    return out


def front_objects():
    out = []
    # The scoring opening between the two side pieces; the pieces and the scoring volume widen in boost.
    # Each piece carries a wing that slopes down towards the opening: a ball pushed over the front edge
    # just outside a piece lands on its wing and rolls into the opening, so the edge pays out over about
    # half its width (more in boost, when the pieces and wings move apart) and loses over the rest.
    fin = [0.04, 0.7, 0.8]
    wing_z = FRONT_EDGE_Z + 0.02 + fin[2] / 2
    slope = math.radians(WING_SLOPE)
    for name, x in (("boostLeft", 0.46), ("boostRight", -0.46)):
        side = 1 if x > 0 else -1
        top_x = side * (WING_LENGTH / 2) * math.cos(slope)
        top_y = WING_INNER_TOP + (WING_LENGTH / 2) * math.sin(slope)
        wing_center = [top_x + side * 0.02 * math.sin(slope), top_y - 0.02 * math.cos(slope), wing_z]
        outer_x = side * WING_LENGTH * math.cos(slope)
        # The fin below the wing's inner edge ends in a ridge (a box turned 45° about z) so that no ball can
        # come to rest on it; a low pane along the wing's front keeps rolling balls on the wing.
        out.append(obj(name, position=[x, 0, 0], children=[
            box(name + "Fin", [0, WING_INNER_TOP - 0.03 - fin[1] / 2, wing_z], fin, "table_wall", friction=0.1,
                bounciness=0.1),
            box(name + "Ridge", [0, WING_INNER_TOP - 0.03, wing_z], [0.04, 0.04, fin[2]], "table_wall",
                rotation=[0, 0, 45], friction=0.05, bounciness=0.1),
            box(name + "Wing", wing_center, [WING_LENGTH, 0.04, fin[2]], "table_divider",
                rotation=[0, 0, side * WING_SLOPE], friction=0.05, bounciness=0.1),
            box(name + "WingLip", [outer_x / 2, WING_INNER_TOP + 0.15, wing_z + fin[2] / 2 + 0.02],
                [abs(outer_x), 0.3, 0.03], "table_glass", friction=0.05, bounciness=0.1),
        ]))
    # Beside the scoring volume, a lit strip on the shelf's front face marks the stretch of edge that pays;
    # both widen with the boost collider's scale.
    out.append(obj("boostCollider", position=[0, 0, wing_z], scale=[0.7, 1, 1], children=[
        box("effectiveArea", [0, -0.05, 0], [1.25, 0.3, fin[2]], "table_score", trigger=True,
            tag="effectiveArea"),
        box("scoreEdgeLamp", [0, SHELF_TOP - 0.05, FRONT_EDGE_Z + 0.008 - wing_z], [1.25, 0.08, 0.012],
            "lamp_lottery", solid=False),
    ]))
    # The cabinet's front stays below the scoring opening, so that the camera sees balls fall into it.
    out.append(box("frontWall", [0, -0.95, FRONT_EDGE_Z + 0.9], [2 * INNER_HALF_WIDTH + 0.2, 1.2, 0.06],
                   "table_cabinet", friction=0.1, bounciness=0.1))
    # Everything that leaves play falls into "ground" and comes to rest on the floor inside it.
    out.append(box("ground", [-1.0, -2.2, 6.0], [80, 1.2, 80], None, trigger=True, tag="ground"))
    # The balls roll without resistance on the table; the pit's floor alone brakes their rolling, so that the
    # big balls left there come to rest instead of rolling off its far edge.
    out.append(box("pitFloor", [-1.0, -2.9, 6.0], [80, 0.2, 80], "table_floor", friction=0.8, bounciness=0.0,
                   rolling=0.5))
    return out


# ---- The wheel -----------------------------------------------------------------------------------------


def wheel_point(local):
    """The world point of a point given in the wheel's tilted frame (see WHEEL_TILT)."""
    x, y, z = local
    t = math.radians(WHEEL_TILT)
    cx, cy, cz = WHEEL_CENTER
    # Local y runs up the face away from the camera, local z is the face's normal.
    return [cx + x, cy + y * math.sin(t) + z * math.cos(t), cz - y * math.cos(t) + z * math.sin(t)]


def wheel_objects():
    out = []
    tilt = [-(90 - WHEEL_TILT), 0, 0]
    # The turntable's own z axis is the face's normal, so its children lie in its local xy plane, local -y
    # being the face's lowest edge, where the rail comes in.
    children = []
    k = WHEEL_RADIUS / 0.87  # the boxes were first measured on a wheel of radius 0.87
    sector_r = 0.575 * k
    for i in range(6):
        a = math.radians(60 * i)
        children.append(obj("turntable_award%d" % i, position=[sector_r * math.cos(a), sector_r * math.sin(a), -0.16],
                            rotation=[0, 0, 60 * i], scale=[0.6 * k, 0.5 * k, 0.02],
                            components=[renderer("cube", "turntable_yellow")]))
    for i in range(6):
        a = math.radians(60 * i)
        children.append(obj("collider_award%d" % i, tag="collider_award%d" % i,
                            position=[sector_r * math.cos(a), sector_r * math.sin(a), 0],
                            rotation=[0, 0, 60 * i], scale=[0.55 * k, 0.3 * k, 0.3],
                            components=[comp("BoxCollider", isTrigger=True)]))
    # The spokes stand only a little out of the face, so that one passing the lowest edge nudges the ball
    # into a box instead of knocking it back up the rail.
    for j in range(6):
        a = math.radians(60 * j + 30)
        children.append(obj("divider%d" % j, position=[0.49 * k * math.cos(a), 0.49 * k * math.sin(a), -0.06],
                            rotation=[0, 0, 60 * j + 30], scale=[0.76 * k, 0.04, 0.2], components=[
                                comp("BoxCollider", friction=0.2, bounciness=0.05),
                                comp("RigidBody", isKinematic=True),
                                renderer("cube", "wheel_base")]))
    out.append(obj("turntable", position=WHEEL_CENTER, rotation=tilt, components=[comp("TurnTable")],
                   children=children))
    # The fixed parts in the same frame: the hub, the rim (open at the lowest edge, where the ball comes in)
    # and the back plate behind the boxes.
    fixed = [obj("wheelHub", position=[0, 0, 0.1], scale=[0.3, 0.3, 0.3], components=[
        comp("SphereCollider", radius=0.5, friction=0.1, bounciness=0.05), renderer("sphere", "wheel_rim")])]
    seg_len = 2 * WHEEL_RADIUS * math.tan(math.radians(15)) + 0.02
    for j in range(12):
        a = math.radians(30 * j)
        open_side = j in (8, 9, 10)  # 240, 270 and 300 degrees: the lowest edge
        fixed.append(obj("wheelRim%d" % j, position=[(WHEEL_RADIUS + 0.02) * math.cos(a),
                                                    (WHEEL_RADIUS + 0.02) * math.sin(a), -0.05],
                         rotation=[0, 0, 30 * j], scale=[0.04, seg_len, 0.4],
                         components=([] if open_side else [comp("BoxCollider", friction=0.1, bounciness=0.05)]) +
                         [renderer("cube", "wheel_rim")]))
    # A ring of lamps round the rim, left out where it would reach past the side panel.
    for j in range(WHEEL_LAMPS):
        a = math.radians(360.0 * j / WHEEL_LAMPS)
        r = WHEEL_RADIUS + 0.08
        if WHEEL_CENTER[0] + r * math.cos(a) + 0.04 > WHEEL_SIDE_X - 0.02:
            continue
        fixed.append(obj("wheelLamp%d" % j, position=[r * math.cos(a), r * math.sin(a), 0], scale=[0.07] * 3,
                         components=[renderer("sphere", "lamp_lottery", cast_shadows=False)]))
    out.append(obj("wheelFrame", position=WHEEL_CENTER, rotation=tilt, children=fixed))
    # The launch rail: the wheel ball is made resting on it; the push sends it along -x against a dead stop
    # (no bounce, no friction) above the wheel's axis, where the rail turns downhill towards the wheel.
    sx, sy, sz = WHEEL_BALL_START
    rail_top = sy - BIG_RADIUS
    cx = WHEEL_CENTER[0]
    rail_from, rail_to = -1.74, cx + 0.26
    rail_len = rail_from - rail_to
    out.append(box("launchRail", [(rail_from + rail_to) / 2, rail_top - 0.025, sz], [rail_len, 0.05, 0.36],
                   "wheel_rim", rotation=[0, 0, 2], friction=0.3, bounciness=0.0))
    out.append(box("launchStop", [rail_from + 0.02, rail_top + 0.1, sz], [0.04, 0.2, 0.36], "wheel_rim",
                   friction=0.1, bounciness=0.0))
    out.append(box("launchGuideFront", [(rail_from + cx - 0.4) / 2, rail_top + 0.08, sz + 0.2],
                   [rail_from - cx + 0.4, 0.16, 0.03], "wheel_rim", friction=0.0, bounciness=0.0))
    out.append(box("launchGuideBack", [(rail_from + rail_to) / 2, rail_top + 0.08, sz - 0.2], [rail_len, 0.16, 0.03],
                   "wheel_rim", friction=0.0, bounciness=0.0))
    out.append(box("launchCorner", [cx - BIG_RADIUS - 0.1, rail_top + 0.12, sz], [0.2, 0.34, 0.6], "wheel_rim",
                   friction=0.0, bounciness=0.0))
    # The downhill rail from the corner to the wheel's lowest edge, which stands at its end.
    bottom = wheel_point([0, -WHEEL_RADIUS, 0])
    slope_from = [cx, rail_top - 0.05, sz + 0.2]
    slope_to = [cx, bottom[1], bottom[2]]
    run = slope_from[2] - slope_to[2]
    drop = slope_from[1] - slope_to[1]
    length = math.hypot(run, drop)
    angle = math.degrees(math.atan2(drop, run))
    mid = [cx, (slope_from[1] + slope_to[1]) / 2, (slope_from[2] + slope_to[2]) / 2]
    down = [0, -0.025 * math.cos(math.radians(angle)), -0.025 * math.sin(math.radians(angle))]
    out.append(box("wheelRail", [mid[0], mid[1] + down[1], mid[2] + down[2]], [0.44, 0.05, length], "wheel_rim",
                   rotation=[-angle, 0, 0], friction=0.0, bounciness=0.0))
    for name, dx in (("wheelRailLeft", 0.24), ("wheelRailRight", -0.24)):
        near = slope_from[2] - (0.42 if dx > 0 else 0.0)
        seg = [cx + dx, (slope_from[1] + slope_to[1]) / 2 + 0.06, (near + slope_to[2]) / 2]
        out.append(box(name, seg, [0.03, 0.12, near - slope_to[2]], "wheel_rim", rotation=[-angle, 0, 0],
                       friction=0.0, bounciness=0.0))
    # Past the face the ball drops into the catcher and on into the ground.
    out.append(box("bigBallIntoAward", [cx, bottom[1] - 0.5, bottom[2] - 0.4], [2.6, 0.4, 1.6], None, trigger=True,
                   tag="bigBallIntoAward"))
    return out


# ---- Displays, lamps and effects -------------------------------------------------------------------------


def digit_display(name, center, places, size=(0.26, 0.42)):
    w, h = size
    children = []
    for i in range(places):
        # Place 0 is the units; the camera looks along −z, so the units sit at the smallest x.
        x = (i - (places - 1) / 2) * (w + 0.03)
        children.append(obj("place%d" % i, position=[x, 0, 0], rotation=[0, 180, 0], scale=[w, h, 1],
                            components=[renderer("quad", "display_back")]))
    back = obj(name + "Frame", position=[center[0], center[1], center[2] - 0.03],
               scale=[places * (w + 0.03) + 0.08, h + 0.1, 0.03], components=[renderer("cube", "display_back")])
    return [obj(name, position=center, children=children), back]


def display_objects():
    out = []
    z = GLASS_BACK_Z - 0.45
    out.append(box("cabinetBack", [0, 4.0, 1.3], [4.0, 7.8, 0.1], "table_cabinet", solid=False))
    out.append(box("marquee", [0, 6.75, 1.45], [3.7, 1.5, 0.06], "table_marquee", solid=False))
    out.extend(digit_display("number_superBouns", [0, 7.0, z], 5))
    out.extend(digit_display("number_sphere", [1.25, 7.0, z], 4, size=(0.2, 0.32)))
    out.extend(digit_display("number_partTime", [-1.3, 7.0, z], 2, size=(0.2, 0.32)))
    # Names of the three displays, between each display and the party-time lamps.
    for name, picture, x in (("labelSphere", "balls", 1.25), ("labelSuperBonus", "superBonus", 0),
                             ("labelPartTime", "partyTime", -1.3)):
        out.append(label(name, picture, [x, 6.6, z], [0.72, 0.18]))
    comma_lights = [obj("number_comma%d" % i, position=[0.18 - 0.12 * i, 0, 0], scale=[0.09, 0.09, 0.09],
                        components=[renderer("sphere", "lamp_chase")]) for i in range(4)]
    out.append(obj("comma", position=[-1.3, 6.72, z], components=[comp("NumTwinkle", twinkleTime=0.4)],
                   children=comma_lights))
    for j in range(9):
        x = 1.6 - 0.4 * j
        out.append(obj("nomalLight%d" % j, position=[x, 6.4, z], scale=[0.18, 0.18, 0.18],
                       components=[renderer("sphere", "lamp_off")]))
        out.append(obj("lightUp%d" % j, position=[x, 6.4, z + 0.02], scale=[0.2, 0.2, 0.2],
                       components=[renderer("sphere", "lamp_party")]))
    # Right view: the wheel cabinet's side panel and backdrop, and above the wheel the prize ladders and the
    # second super-bonus display on a board of their own.
    bz = WHEEL_BACKDROP_Z
    lz = LADDER_Z
    slot_bottom, slot_top = -0.3, 0.5
    side_z = (bz, 11.5)
    side_len = side_z[1] - side_z[0]
    for name, y0, y1 in (("wheelSideUpper", slot_top, 8.5), ("wheelSideLower", -3.0, slot_bottom)):
        out.append(box(name, [WHEEL_SIDE_X, (y0 + y1) / 2, (side_z[0] + side_z[1]) / 2], [0.04, y1 - y0, side_len],
                       "wheel_cabinet", solid=False, cast_shadows=False))
    # The panel's far edge and its mirror image across the view's middle in the cabinet's gold, so that the
    # right view reads as the inside of a cabinet framed round the wheel.
    for side, x in enumerate((WHEEL_SIDE_X - 0.03, 2 * LADDER_X - WHEEL_SIDE_X + 0.03)):
        out.append(box("wheelSideTrim%d" % side, [x, 2.75, bz + 0.06], [0.06, 11.5, 0.06], "table_wall",
                       solid=False, cast_shadows=False))
    # The backdrop reaches from the side panel to beyond the picture's right edge; neither darkens the table.
    out.append(box("wheelBoard", [WHEEL_SIDE_X - 2.5, 2.5, bz - 0.05], [5.0, 11.0, 0.06], "wheel_cabinet",
                   solid=False, cast_shadows=False))
    board_top = LADDER_TOP + 2.05
    board_bottom = LADDER_TOP - 2 * LADDER_ROW - 0.75
    out.append(box("wheelLadderBoard", [LADDER_X, (board_top + board_bottom) / 2, lz - 0.04],
                   [6 * LADDER_COLUMN + 0.3, board_top - board_bottom, 0.04], "table_cabinet", solid=False))
    for name, y in (("wheelLadderTrimTop", board_top), ("wheelLadderTrimBottom", board_bottom)):
        out.append(box(name, [LADDER_X, y, lz - 0.02], [6 * LADDER_COLUMN + 0.36, 0.05, 0.05], "table_wall",
                       solid=False))
    # Bulbs up both sides of the board, as on the table's marquee.
    half = 3 * LADDER_COLUMN + 0.1
    for side, x in enumerate((LADDER_X + half, LADDER_X - half)):
        for j in range(WHEEL_BULBS):
            y = board_bottom + 0.15 + (board_top - board_bottom - 0.3) * j / (WHEEL_BULBS - 1)
            out.append(obj("wheelBulb%d_%d" % (side, j), position=[x, y, lz + 0.02], scale=[0.07] * 3,
                           components=[renderer("sphere", "table_star", cast_shadows=False)]))
    out.extend(digit_display("number_superBounsRight", [LADDER_X, LADDER_TOP + 1.45, lz], 5, size=(0.33, 0.54)))
    rows = (("EF_light_lottery_", "lamp_lottery", LADDER_TOP), ("EF_light_dollar_", "lamp_dollar", LADDER_TOP - LADDER_ROW),
            ("EF_light_paypal_", "lamp_paypal", LADDER_TOP - 2 * LADDER_ROW))
    lamp = 0.75 * LADDER_COLUMN
    for prefix, material, y in rows:
        for i in range(6):
            x = ladder_x(i)
            out.append(obj("%sslot%d" % (prefix, i), position=[x, y, lz], scale=[0.87 * lamp] * 3,
                           components=[renderer("sphere", "lamp_off")]))
            out.append(obj("%s%d" % (prefix, i), position=[x, y, lz + 0.02], scale=[lamp] * 3,
                           components=[renderer("sphere", material)]))
    # Each ladder row is named in its wheel box colour, so that the colours say what they pay.
    for (prefix, material, y), picture in zip(rows, ("wheelLottery", "wheelDollars", "wheelGc")):
        out.append(label("wheelLabel_" + picture, picture, [LADDER_X, y + 0.33, lz + 0.01], [1.0, 0.25]))
    out.append(label("wheelLabelSuperBonus", "superBonus", [LADDER_X, LADDER_TOP + 0.87, lz + 0.01], [1.0, 0.25]))
    gc_row = LADDER_TOP - 2 * LADDER_ROW
    for i in range(6):
        out.append(box("EF_light_blue_C%d" % i, [ladder_x(i), gc_row, lz + 0.01], [LADDER_COLUMN] * 2 + [0.02],
                       "lamp_blue_glow", solid=False))
    for i, amount in enumerate((50, 100, 150, 200, 500, 999)):
        out.append(box("starcard_%d" % amount, [ladder_x(i), gc_row - 0.3, lz], [LADDER_COLUMN, 0.16, 0.02], "starcard",
                       solid=False))
    out.extend(effect_objects())
    return out


def effect_objects():
    out = []
    # Spray glows with their bursts; the burst's end hides its parent glow.
    out.append(obj("effect_vomitblue", position=[1.62, 0.98, 3.35], children=[
        obj("glow", scale=[0.35, 0.35, 0.35], components=[renderer("sphere", "spray_glow_left")]),
        particle("Particle_EF_Vomitblue", [0, 0, 0], "#6FD0FF", rate=60, speed=1.5, duration=0.6),
    ]))
    out.append(obj("effect_vomit", position=[-1.68, 1.13, 3.2], children=[
        obj("glow", scale=[0.45, 0.45, 0.45], components=[renderer("sphere", "spray_glow_right")]),
        particle("Particle_EF_Vomit", [0, 0, 0], "#FF8A3A", rate=60, speed=1.5, duration=0.6),
    ]))
    out.append(particle("ballIntoParticle", [0, 0.15, FRONT_EDGE_Z + 0.35], "#FFE066", rate=80, speed=2.0,
                        duration=0.5, spread=40))
    z = GLASS_BACK_Z - 0.4
    out.append(particle("effectSlotsStart", [0, 5.92, z], "#FFFFFF", rate=80, speed=2.5, duration=0.5, spread=60))
    out.append(particle("effectPartTimeLeft", [1.7, 6.4, z], "#FF5FD2", rate=40, speed=1.5, duration=2, loop=True))
    out.append(particle("effectPartTimeRight", [-1.7, 6.4, z], "#FF5FD2", rate=40, speed=1.5, duration=2,
                        loop=True))
    out.append(particle("EF_slot_award_effect1", [0, 5.92, z + 0.1], "#FFD84A", rate=100, speed=2.5, duration=1.0,
                        spread=70))
    out.append(particle("EF_slot_777_effect1", [1.2, 5.92, z + 0.1], "#FF4040", rate=60, speed=2.0, duration=2,
                        loop=True))
    out.append(particle("EF_slot_777_effect2", [-1.2, 5.92, z + 0.1], "#FF4040", rate=60, speed=2.0, duration=2,
                        loop=True))
    # Party time's glitter over the nail field: sparks well under a ball's size, or the cloud reads as balls.
    out.append(particle("effect_scenelight", [0, 4.0, 4.0], "#FFF2B0", rate=40, speed=0.8, size=0.05, duration=3,
                        loop=True, spread=90, lifetime=1.2))
    stars = []
    for i, (x, y) in enumerate(((1.85, 7.6), (-1.85, 7.6), (1.9, 4.5), (-1.9, 4.5), (0, 7.65))):
        stars.append(particle("sparkle%d" % i, [x, y, 1.5], "#FFF2B0", rate=6, speed=0.3, size=0.06, duration=4,
                              loop=True, play=True, spread=180, lifetime=2.0))
    out.append(obj("EF_scene", children=stars))
    return out


# ---- Interface objects of the table's own ------------------------------------------------------------------


def rect(anchor_min, anchor_max, pos, size, pivot=None):
    f = {"anchorMin": anchor_min, "anchorMax": anchor_max, "anchoredPosition": pos, "sizeDelta": size}
    if pivot is not None:
        f["pivot"] = pivot
    return comp("RectTransform", **f)


def text(value, size, color="#FFFFFF", align="MiddleCenter"):
    return comp("Text", text=value, fontSize=size, alignment=align, color=color, raycastTarget=False)


def image(color, raycast=False, **fields):
    return comp("Image", color=color, raycastTarget=raycast, **fields)


ACTIVITY_SCALE = 0.55


def activity_objects():
    """The activity button with its progress bar and cool-down, and the lucky-draw figure above it, in the
    dark margin right of the table. The progress marker travels x = fill * 216 - 120 at y = -78.3 in the
    button's own space, so the bar is laid under the button's face from x = -120 to 96; the button is drawn
    at ACTIVITY_SCALE so that all of it fits the margin."""
    bar_y = -78.3
    button = obj("prizebutton", scale=[ACTIVITY_SCALE, ACTIVITY_SCALE, 1], components=[
        rect([1, 0.5], [1, 0.5], [-68, 90], [250, 200]),
        image("#00000001", raycast=True),
        comp("Button"),
        comp("ActivityManager"),
    ], children=[
        obj("bg_paypal", components=[rect([0.5, 0.5], [0.5, 0.5], [0, 14], [200, 140]), image("#5A2DA0F0")],
            children=[
                obj("frame", components=[rect([0, 0], [1, 1], [0, 0], [-10, -10]), image("#FFD84A40")]),
                obj("star", components=[rect([0.5, 1], [0.5, 1], [0, -44], [90, 70]), text("★", 60, "#FFD84A")]),
                obj("prizebuttonLabel", components=[rect([0, 0], [1, 0], [0, 28], [-6, 40]),
                                                    text("LUCKY DRAW", 26, "#FFE9A0")]),
                obj("paypalMask", components=[rect([0, 0], [1, 1], [0, 0], [0, 0]),
                                              image("#000000A8", type="Filled", fillMethod="Radial360",
                                                    fillAmount=0.0)]),
                obj("paypalMaskNum", active=False, components=[rect([0, 0], [1, 1], [0, 0], [0, 0]),
                                                               text("3", 64, "#FFFFFF")]),
            ]),
        obj("prizebuttonText", components=[rect([0.5, 0.5], [0.5, 0.5], [0, -52], [240, 40]), text("0/0", 34)]),
        obj("prizebuttonTrack", components=[rect([0.5, 0.5], [0.5, 0.5], [-12, bar_y], [216, 12]),
                                            image("#2A1450E0")]),
        obj("prizebuttonProess", components=[rect([0.5, 0.5], [0.5, 0.5], [-12, bar_y], [216, 12]),
                                             image("#FFD84A", type="Filled", fillMethod="Horizontal",
                                                   fillAmount=0.0)]),
        obj("prizebuttonProAnim", components=[rect([0.5, 0.5], [0.5, 0.5], [-120, bar_y], [20, 20]),
                                              image("#FFFFFF")]),
    ])
    figure = obj("skeleton_luckyDraws", active=False, components=[
        rect([1, 0.5], [1, 0.5], [-66, 250], [110, 110]),
        comp("SkeletonAnimation", skeletonData="spine/luckyDraws", animation="sweep", loop=False),
        comp("SkeletonGraphic", raycastTarget=False),
        comp("LuckyDrawsSpine"),
    ], children=[
        obj("btn_luckyDraw", components=[rect([0, 0], [1, 1], [0, 0], [0, 0]), image("#C8357AE8", raycast=True),
                                         comp("Button")],
            children=[obj("glyph", components=[rect([0, 0], [1, 1], [0, 8], [0, 0]), text("♌", 60, "#FFE066")]),
                      obj("caption", components=[rect([0, 0], [1, 0], [0, 14], [0, 26]),
                                                 text("DRAW!", 20, "#FFFFFF")])]),
        obj("img_luckyDraw", components=[rect([0, 0.5], [0, 0.5], [-190, 10], [340, 130]), image("#FFF6D8F4")],
            children=[obj("text_luckyDrawTips", components=[rect([0, 0], [1, 1], [0, 18], [-24, -50]),
                                                            text("", 24, "#3A1C5C")],
                          children=[obj("btn_bottom", components=[
                              rect([0.5, 0], [0.5, 0], [0, -28], [120, 40]), image("#5A2DA0", raycast=True),
                              comp("Button")], children=[obj("label", components=[
                                  rect([0, 0], [1, 1], [0, 0], [0, 0]), text("GO", 24, "#FFE066")])])])]),
        obj("skeleton_luckyDraw_hand", active=False, components=[rect([0.5, 0], [0.5, 0], [40, -30], [80, 80]),
                                                                 text("☝", 64, "#FFD24A")]),
    ])
    return [button, figure]


# The notice marquee. The game restarts its strip at the local position (800, 67) after each pass, so the
# band sits 67 above the pivot of "notice" (its bottom edge). The band fills the dark gap between the balance
# bars and the display board, clear of the zodiac and settings buttons at either side; "notice" masks the
# strip to the band's width, so items enter and leave at the band's ends instead of crossing the buttons.
NOTICE_WIDTH = 480
NOTICE_BAND_HEIGHT = 60
NOTICE_STRIP_Y = 67  # fixed by the game
NOTICE_TOP_GAP = 192  # from the screen's top edge down to the pivot of "notice"
NOTICE_ITEM_SPACING = 56
NOTICE_RING = 54  # the avatar's gold ring; the avatar itself is NOTICE_AVATAR across
NOTICE_AVATAR = 48
NOTICE_FONT = 24


def notice_strip():
    band = obj("bg", components=[
        rect([0, 0], [1, 0], [0, NOTICE_STRIP_Y], [0, NOTICE_BAND_HEIGHT]),
        comp("Image", color="#22124CE0", raycastTarget=False),
    ], children=[
        obj("edgeTop", components=[rect([0, 1], [1, 1], [0, -1], [0, 2]),
                                   comp("Image", color="#FFD25AC0", raycastTarget=False)]),
        obj("edgeBottom", components=[rect([0, 0], [1, 0], [0, 1], [0, 2]),
                                      comp("Image", color="#FFD25AC0", raycastTarget=False)]),
    ])
    strip = obj("noticeItemParent", components=[
        rect([0.5, 0], [0.5, 0], [800, NOTICE_STRIP_Y], [0, NOTICE_BAND_HEIGHT], pivot=[0, 0.5]),
        comp("HorizontalLayoutGroup", spacing=NOTICE_ITEM_SPACING, childAlignment="MiddleLeft",
             childControlWidth=True, fitContentWidth=True),
    ])
    return obj("notice", components=[
        rect([0.5, 1], [0.5, 1], [0, -NOTICE_TOP_GAP], [NOTICE_WIDTH, 2 * NOTICE_STRIP_Y], pivot=[0.5, 0]),
        comp("Mask", shape="Rectangle"),
        comp("NoticeManager"),
    ], children=[band, strip])


def notice_item_prefab():
    """The template "NoticeText": one notice, its round avatar "mask/loadingHead" then its text; it is as
    wide as they need, so that the strip lays the items side by side."""
    head = obj("loadingHead", components=[
        rect([0.5, 0.5], [0.5, 0.5], [0, 0], [NOTICE_AVATAR, NOTICE_AVATAR]),
        comp("Image", picture="notice/defaultHead", raycastTarget=False),
        comp("Mask", shape="Ellipse"),
    ])
    ring = obj("mask", components=[
        rect([0, 1], [0, 1], [0, 0], [NOTICE_RING, NOTICE_RING]),
        comp("Image", color="#FFD25A", raycastTarget=False),
        comp("Mask", shape="Ellipse"),
    ], children=[head])
    label = obj("text", components=[
        rect([0, 1], [0, 1], [0, 0], [0, NOTICE_BAND_HEIGHT]),
        comp("Text", text="", fontSize=NOTICE_FONT, alignment="MiddleLeft", color="#FFFFFF", richText=True,
             raycastTarget=False),
    ])
    return obj("NoticeText", components=[
        rect([0, 1], [0, 1], [0, 0], [0, NOTICE_BAND_HEIGHT]),
        comp("HorizontalLayoutGroup", spacing=10, childAlignment="MiddleLeft", childControlWidth=True,
             fitContentWidth=True),
        comp("NoticeText", tipsText="text"),
        comp("DownPicture"),
    ], children=[ring, label])


def ui_objects():
    children = []
    children.append(notice_strip())
    children.extend(activity_objects())
    children.append(obj("btn_platformSwitch", components=[
        rect([0, 0.5], [0, 0.5], [80, 120], [130, 80]),
        comp("Image", color="#2E8B57E0"),
        comp("Button"),
    ], children=[obj("Text", components=[rect([0, 0], [1, 1], [0, 0], [0, 0]), text("MORE", 28)])]))
    # Hit counts of the boxes, each below its box's place in the row, centred on the screen.
    spacing = min(90, 640 // len(BOXES))
    for i, entry in enumerate(BOXES):
        x = round(spacing * (i - (len(BOXES) - 1) / 2))
        children.append(obj("award%d" % entry["counter"], components=[
            rect([0.5, 0], [0.5, 0], [x, 24], [min(80, spacing - 4), 30]), text("0", 20, "#FFE9A0")]))
    return obj("TableCanvas", components=[comp("Canvas", sortingOrder=0)], children=children)


# ---- Scene ---------------------------------------------------------------------------------------------


def scene():
    objects = [
        obj("Main Camera", tag="MainCamera", position=[-4.02, 3.91, 12.78], rotation=[7.88, -188.7, 0],
            components=[comp("Camera", fieldOfView=CAMERA_FOV, nearClip=0.1, farClip=60,
                                       shadowDistance=SHADOW_DISTANCE, clearColor="#0D0A1F"),
                        # Calm until party time starts it.
                        comp("RippleEffect", dropInterval=0, refractionStrength=0.3, reflectionColor="#FFF2C8")]),
        obj("Velmoor", components=[comp("Velmoor"), comp("KestalInputController")]),
    ]
    objects.extend(table_objects())
    objects.extend(wheel_objects())
    objects.extend(display_objects())
    objects.append(ui_objects())
    if os.path.exists(os.path.join(ASSETS, "prefabs", "ui", "GameCanvas.json")):
        objects.append({"name": "GameCanvas", "prefab": "ui/GameCanvas"})
    else:
        # Stands in for the interface prefab until it exists; the scene then names the prefab instead.
        objects.append(obj("GameCanvas"))
    return {"objects": objects}


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    materials = dict(MATERIALS)
    for i, entry in enumerate(BOXES):
        materials["box_%d" % (i + 1)] = {"color": entry["colour"], "emission": entry["glow"]}
        materials.setdefault("label_" + entry["plate"], {"color": [1.0, 1.0, 1.0, 1.0], "texture": "labels/" + entry["plate"]})
    for name, m in materials.items():
        m = dict(m)
        if "emission" in m:
            m["emission"] = hex_emission(m["emission"])
        write_json(os.path.join(OUT, "material", name + ".json"), m)
    write_json(os.path.join(OUT, "prefabs", "smallball.json"), ball_prefab("smallball", SMALL_RADIUS, SMALL_MASS,
                                                                               "ball_small"))
    write_json(os.path.join(OUT, "prefabs", "bigball.json"), ball_prefab("bigball", BIG_RADIUS, BIG_MASS, "ball_big"))
    write_json(os.path.join(OUT, "prefabs", "nail.json"), nail_prefab())
    write_json(os.path.join(OUT, "prefabs", "NoticeText.json"), notice_item_prefab())
    write_json(os.path.join(OUT, "scenes", "Velmoor.json"), scene())


def strip_game_components(o, engine_types):
    o["components"] = [c for c in o.get("components", []) if c["type"] in engine_types]
    for child in o.get("children", []):
        strip_game_components(child, engine_types)


def preview():
    """A look at the table before the game's components exist: the scene with only the engine's components,
    plus the nails and the first-start balls at the places the game puts them. Not shipped."""
    engine_types = {"Camera", "MeshRenderer", "ParticleSystem", "BoxCollider", "SphereCollider",
                    "CylinderCollider", "RigidBody", "Canvas", "RectTransform", "Image", "Text", "Button",
                    "Mask", "HorizontalLayoutGroup"}
    doc = scene()
    # The interface prefab is the game's own and would cover the view with its first-start guide.
    doc["objects"] = [o for o in doc["objects"] if o["name"] != "GameCanvas"]
    for o in doc["objects"]:
        strip_game_components(o, engine_types)
    extra = []
    for r in range(5):
        for k in range(ROW_COUNT[r]):
            extra.append({"name": "nail", "prefab": "nail", "position": r4([nail_x(r, k), ROW_Y[r], 2.7])})
    counts = [12, 11, 11, 10, 9, 8]
    for r, c in enumerate(counts):
        for k in range(c):
            extra.append({"name": "smallball", "prefab": "smallball",
                          "position": r4([1.443 - 0.043 * r - 0.27 * k, 0.5, 5.2 - 0.264 * r]),
                          "rotation": [90, 0, 0]})
    for i in range(6):
        extra.append({"name": "bigball", "prefab": "bigball", "position": r4([1.056 - 0.45 * i, 0.5, 3.3])})
    doc["objects"].extend(extra)
    for o in doc["objects"]:
        if o["name"] == "Main Camera" and os.environ.get("PREVIEW_VIEW") == "right":
            o["position"], o["rotation"] = [-2.9, 3.91, 12.33], [7.88, -180, 0]
        elif o["name"] == "Main Camera":
            o["position"], o["rotation"] = [0, 3.91, 12.33], [7.88, -180, 0]
    write_json(os.path.join(OUT, "scenes", "VelmoorPreview.json"), doc)


if __name__ == "__main__":
    import argparse
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--preview", action="store_true", help="write the preview scene instead")
    parser.add_argument("--boxes", default=os.path.join(ASSETS, "data", "boxes.json"),
                        help="the box table to draw (default: the shipped one)")
    parser.add_argument("--out", default=ASSETS, help="the assets folder to write into (default: the shipped one)")
    args = parser.parse_args()
    BOXES = load_boxes(args.boxes)
    OUT = args.out
    if args.preview:
        preview()
    else:
        main()
