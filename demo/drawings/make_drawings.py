#!/usr/bin/env python3
"""Writes demo/drawings/*.dxf, the drawings of the Zo demo family, and
demo/drawings/extents.txt, the box each drawing is meant to fill.

Every part is a mesh of 3DFACE entities in millimetres. The luminaire runs
along X from its start end; Y is across the profile, centred; Z is up, with
the light-emitting face of the profile at z = 0. Run it again after changing
a part:  /usr/bin/python3 demo/drawings/make_drawings.py
"""

import math
import os

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))

# Profile name: (width, height) of the aluminium channel.
PROFILES = {"ZO35": (35, 50), "ZO50": (50, 70), "ZO70": (70, 90)}
MODULE_LENGTHS = (560, 840, 1120, 1400)
OPTICS = ("OPAL", "MPR", "DARK", "WW")
WALL = 2.0  # channel wall thickness
CAP = 3.0  # end cap thickness
LED_PITCH = 28.0
FLANGE = 20.0  # recessed frame flange
FINISH = 201  # the colour number of the parts that take the luminaire's finish
CABLE = 1000.0  # suspension cable as drawn; the descriptor scales it


def normal_of(face):
    (ax, ay, az), (bx, by, bz), (cx, cy, cz) = face[0], face[1], face[2]
    u, v = (bx - ax, by - ay, bz - az), (cx - bx, cy - by, cz - bz)
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def centroid(points):
    return tuple(sum(p[i] for p in points) / len(points) for i in range(3))


class Mesh:
    """Faces wound so that their normals (p1 - p0) x (p2 - p1) point out of
    the solid they bound, or down for a single surface: the side that is lit."""

    def __init__(self):
        self.faces = []

    def quad(self, *points):
        self.faces.append(points)

    def outward(self, first, centre):
        """Turns the faces added since index `first` away from `centre`."""
        for k in range(first, len(self.faces)):
            face = self.faces[k]
            n, c = normal_of(face), centroid(face)
            if sum(n[i] * (c[i] - centre[i]) for i in range(3)) < 0:
                self.faces[k] = tuple(reversed(face))

    def box(self, x0, x1, y0, y1, z0, z1):
        first = len(self.faces)
        corner = lambda i, j, k: ((x0, x1)[i], (y0, y1)[j], (z0, z1)[k])
        self.quad(corner(0, 0, 0), corner(1, 0, 0), corner(1, 1, 0), corner(0, 1, 0))  # bottom
        self.quad(corner(0, 0, 1), corner(0, 1, 1), corner(1, 1, 1), corner(1, 0, 1))  # top
        self.quad(corner(0, 0, 0), corner(0, 0, 1), corner(1, 0, 1), corner(1, 0, 0))  # -y
        self.quad(corner(0, 1, 0), corner(1, 1, 0), corner(1, 1, 1), corner(0, 1, 1))  # +y
        self.quad(corner(0, 0, 0), corner(0, 1, 0), corner(0, 1, 1), corner(0, 0, 1))  # -x
        self.quad(corner(1, 0, 0), corner(1, 0, 1), corner(1, 1, 1), corner(1, 1, 0))  # +x
        self.outward(first, ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2))

    def cylinder(self, cx, cy, radius, z0, z1, sides=16):
        """An upright prism whose corners include (cx +- radius, cy) and (cx, cy +- radius)."""
        first = len(self.faces)
        ring = [(cx + radius * math.cos(2 * math.pi * k / sides), cy + radius * math.sin(2 * math.pi * k / sides))
                for k in range(sides)]
        for k in range(sides):
            (ax, ay), (bx, by) = ring[k], ring[(k + 1) % sides]
            self.quad((ax, ay, z0), (bx, by, z0), (bx, by, z1), (ax, ay, z1))
            self.faces.append(((cx, cy, z0), (bx, by, z0), (ax, ay, z0)))
            self.faces.append(((cx, cy, z1), (ax, ay, z1), (bx, by, z1)))
        self.outward(first, (cx, cy, (z0 + z1) / 2))

    def strip(self, length, section):
        """A surface swept along X from 0 to length through a polyline of (y, z) points."""
        for (ya, za), (yb, zb) in zip(section, section[1:]):
            face = ((0, ya, za), (length, ya, za), (length, yb, zb), (0, yb, zb))
            self.faces.append(face if normal_of(face)[2] <= 0 else tuple(reversed(face)))

    def write(self, name, layer, colour):
        """Colour 201, which has no colour of its own, leaves the part the colour the
        configuration gives it: its finish."""
        doc = ezdxf.new("R2000")
        doc.layers.add(layer, color=colour)
        space = doc.modelspace()
        for face in self.faces:
            space.add_3dface([tuple(round(v, 4) for v in p) for p in face], dxfattribs={"layer": layer, "color": colour})
        doc.saveas(os.path.join(HERE, name + ".dxf"))


def profile(length, width, height):
    mesh = Mesh()
    half = width / 2
    mesh.box(0, length, -half, half, height - WALL, height)
    mesh.box(0, length, -half, -half + WALL, 0, height - WALL)
    mesh.box(0, length, half - WALL, half, 0, height - WALL)
    return mesh, (0, -half, 0, length, half, height)


def end_cap(width, height):
    mesh = Mesh()
    mesh.box(-CAP, 0, -width / 2, width / 2, 0, height)
    return mesh, (-CAP, -width / 2, 0, 0, width / 2, height)


def optic(kind, length, width):
    mesh = Mesh()
    inner = width / 2 - WALL
    if kind == "OPAL":
        # A shallow curved diffuser bulging below the channel.
        sag = width * 0.15
        section = [(-inner + 2 * inner * k / 8, -sag * math.sin(math.pi * k / 8)) for k in range(9)]
        section[0], section[8] = (-inner, 0.0), (inner, 0.0)
        mesh.strip(length, section)
        return mesh, (0, -inner, -sag, length, inner, 0)
    if kind == "MPR":
        mesh.box(0, length, -inner, inner, 0, 2)
        return mesh, (0, -inner, 0, length, inner, 2)
    if kind == "DARK":
        # Cross blades of a low-luminance louvre above a clear cover.
        blade = width * 0.3
        mesh.box(0, length, -inner, inner, 0, 1)
        count = int(length // 40)
        for k in range(count):
            x = 20 + 40 * k
            mesh.box(x - 0.5, x + 0.5, -inner, inner, 1, 1 + blade)
        return mesh, (0, -inner, 0, length, inner, 1 + blade)
    # WW: a wall-washer reflector rising toward the wall side, over a flat cover.
    rise = width * 0.3
    mesh.box(0, length, -inner, inner, 0, 1)
    mesh.strip(length, [(-inner, 1), (inner, 1 + rise)])
    return mesh, (0, -inner, 0, length, inner, 1 + rise)


def led_board(length, width, height):
    mesh = Mesh()
    half = width / 2 - WALL - 2
    z = round(height * 0.6, 1)
    mesh.box(0, length, -half, half, z, z + 1.6)
    for k in range(int(length // LED_PITCH)):
        x = LED_PITCH / 2 + LED_PITCH * k
        mesh.box(x - 1.5, x + 1.5, -1.5, 1.5, z - 1, z)
    return mesh, (0, -half, z - 1, length, half, z + 1.6)


def recessed_sides(length, width):
    mesh = Mesh()
    half = width / 2
    mesh.box(0, length, -half - FLANGE, -half, -3, 0)
    mesh.box(0, length, half, half + FLANGE, -3, 0)
    return mesh, (0, -half - FLANGE, -3, length, half + FLANGE, 0)


def recessed_end(width):
    mesh = Mesh()
    half = width / 2 + FLANGE
    mesh.box(-FLANGE, 0, -half, half, -3, 0)
    return mesh, (-FLANGE, -half, -3, 0, half, 0)


def suspension():
    mesh = Mesh()
    mesh.cylinder(0, 0, 4, 0, 20, 8)  # cable gripper on the profile
    mesh.cylinder(0, 0, 0.75, 20, CABLE, 8)
    mesh.cylinder(0, 0, 30, CABLE, CABLE + 20)  # ceiling rose
    return mesh, (-30, -30, 0, 30, 30, CABLE + 20)


def wall_bracket():
    mesh = Mesh()
    mesh.box(-40, 40, 0, 3, 0, 100)  # plate on the wall
    mesh.box(-40, 40, 3, 63, 0, 3)  # arm under the profile
    return mesh, (-40, 0, 0, 40, 63, 100)


def main():
    for name in os.listdir(HERE):
        if name.endswith(".dxf"):
            os.remove(os.path.join(HERE, name))
    parts = {}
    for family, (width, height) in PROFILES.items():
        parts[family + "_CAP"] = (end_cap(width, height), "PROFILE", FINISH)
        parts[family + "_RFEND"] = (recessed_end(width), "FRAME", FINISH)
        for length in MODULE_LENGTHS:
            parts[f"{family}_P{length:04d}"] = (profile(length, width, height), "PROFILE", FINISH)
            parts[f"{family}_LED{length:04d}"] = (led_board(length, width, height), "LED", 3)
            parts[f"{family}_RF{length:04d}"] = (recessed_sides(length, width), "FRAME", FINISH)
            for kind in OPTICS:
                parts[f"{family}_{kind}{length:04d}"] = (optic(kind, length, width), "OPTIC", 7)
    parts["ZO_SUSP"] = (suspension(), "SUSPENSION", 9)
    parts["ZO_WALLBR"] = (wall_bracket(), "BRACKET", FINISH)
    with open(os.path.join(HERE, "extents.txt"), "w") as extents:
        extents.write("# drawing xmin ymin zmin xmax ymax zmax (mm)\n")
        for name in sorted(parts):
            (mesh, box), layer, colour = parts[name]
            mesh.write(name, layer, colour)
            extents.write(name + " " + " ".join(f"{v:g}" for v in box) + "\n")


if __name__ == "__main__":
    main()
