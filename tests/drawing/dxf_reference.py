#!/usr/bin/python3
"""Reference geometry of DXF drawings, read with ezdxf, for the compiler's tests.

    dxf_reference.py FILE.dxf ...

For each file it prints, in world coordinates and after block insertion:

    FILE path
    EXTENTS minx miny minz maxx maxy maxz tolerance      (or: EXTENTS none)
    FACES n
    POINT x y z                                          (one line each)
    END

EXTENTS covers what the compiler writes into its extents record: lines,
curves, polylines, meshes and faces with their width and thickness, not
points and texts. Curves are measured on the true curve; the compiler writes
chords, whose corners lie on the curve and whose extents may fall short by
at most `tolerance` (the sag of the coarsest chord it uses). POINT lines are
places the compiled drawing must have a corner at: ends of lines and open arcs,
corners of faces and of polyline segments, and POINT entities. FACES counts
the faces of SOLID, TRACE and 3DFACE entities and of meshes, without thickness.

Only what the compiler draws is measured: model space, layers not frozen,
the entity kinds LINE, POINT, ARC, CIRCLE, ELLIPSE, LWPOLYLINE, POLYLINE,
TRACE, SOLID, 3DFACE and INSERT. A file ezdxf cannot read prints
"ERROR message" in place of EXTENTS. Exit code 77 when ezdxf is missing.
"""

import math
import sys

try:
    import ezdxf
    from ezdxf.math import Vec3, OCS, arc_angle_span_deg, ellipse_param_span
except ImportError:
    sys.exit(77)

# The compiler draws an arc with at least trunc(sweep / 15) (10 to 24) chords:
# its chords span at most 16.5 degrees.
COARSEST_CHORD = math.radians(16.5)
SAG = 1.0 - math.cos(COARSEST_CHORD / 2)
FINE_STEPS = 720


class Reference:
    def __init__(self):
        self.low = [math.inf] * 3
        self.high = [-math.inf] * 3
        self.tolerance = 0.0
        self.points = []
        self.faces = 0

    def widen(self, p):
        for i in range(3):
            self.low[i] = min(self.low[i], p[i])
            self.high[i] = max(self.high[i], p[i])

    def corner(self, p):
        self.points.append(Vec3(p))


def unit_extrusion(entity):
    return Vec3(entity.dxf.get("extrusion", (0, 0, 1))).normalize()


def thick(entity):
    return entity.dxf.get("thickness", 0.0) if entity.dxf.is_supported("thickness") else 0.0


def add_with_thickness(ref, points, entity, corners=True):
    """The points and, with a thickness, the same moved along the extrusion."""
    t = thick(entity)
    up = unit_extrusion(entity) * t if abs(t) > 1e-5 else None
    for p in points:
        ref.widen(p)
        if up is not None:
            ref.widen(p + up)
    if corners:
        for p in points:
            ref.corner(p)


def arc_points(entity, start, span, radius):
    """Fine points of a circle or an arc, and its end points as corners."""
    angles = [start + span * k / FINE_STEPS for k in range(FINE_STEPS + 1)]
    points = list(entity.vertices(angles))
    return points, [points[0], points[-1]]


def curve(ref, entity):
    kind = entity.dxftype()
    if kind == "CIRCLE":
        radius = entity.dxf.radius
        points, ends = arc_points(entity, 0.0, 360.0, radius)
    elif kind == "ARC":
        radius = entity.dxf.radius
        span = arc_angle_span_deg(entity.dxf.start_angle, entity.dxf.end_angle)
        if span == 0:
            return
        points, ends = arc_points(entity, entity.dxf.start_angle, span, radius)
    else:  # ELLIPSE
        radius = Vec3(entity.dxf.major_axis).magnitude
        start, end = entity.dxf.start_param, entity.dxf.end_param
        span = ellipse_param_span(start, end)
        if span == 0:
            return
        params = [start + span * k / FINE_STEPS for k in range(FINE_STEPS + 1)]
        points = list(entity.vertices(params))
        ends = [points[0], points[-1]]
    add_with_thickness(ref, points, entity, corners=False)
    # Where a closed curve starts depends on how a reader represents it.
    if kind == "ARC" or (kind == "ELLIPSE" and span < math.tau - 1e-9):
        for p in ends:
            ref.corner(p)
    ref.tolerance = max(ref.tolerance, radius * SAG)


def wide_segments(ref, entity, ocs_points, width):
    """The corners of the straight segments of a polyline of constant width."""
    ocs = OCS(entity.dxf.get("extrusion", (0, 0, 1)))
    for a, b in zip(ocs_points, ocs_points[1:]):
        along = (b - a).replace(z=0)
        if along.magnitude < 1e-9:
            continue
        across = Vec3(-along.y, along.x, 0).normalize(width / 2)
        corners = [a + across, a - across, b + across, b - across]
        add_with_thickness(ref, [ocs.to_wcs(c) for c in corners], entity)


def polyline(ref, entity, layers):
    kind = entity.dxftype()
    if kind == "LWPOLYLINE":
        width = entity.dxf.get("const_width", 0.0)
        ocs_points = [Vec3(x, y, entity.dxf.elevation) for x, y, *_ in entity.get_points("xy")]
        closed = entity.closed
        bulged = any(b for *_, b in entity.get_points("xyb"))
    else:
        width = entity.dxf.get("default_start_width", 0.0)
        ocs_points = [Vec3(p) for p in entity.points()]
        if entity.is_2d_polyline and entity.dxf.hasattr("elevation"):
            ocs_points = [p.replace(z=entity.dxf.elevation.z) for p in ocs_points]
        closed = entity.is_closed
        bulged = entity.has_arc if entity.is_2d_polyline else False
    if width > 1e-5 and not bulged:
        wide_segments(ref, entity, ocs_points + ocs_points[:1] if closed else ocs_points, width)
        return
    if width > 1e-5:
        ref.tolerance = max(ref.tolerance, width / 2)
    for part in entity.virtual_entities():
        part.dxf.layer = entity.dxf.layer
        if thick(entity) and part.dxf.is_supported("thickness"):
            # The straight parts come as world lines: their walls still rise along the polyline's extrusion.
            part.dxf.thickness = thick(entity)
            part.dxf.extrusion = unit_extrusion(entity)
        draw(ref, part, layers)


def draw(ref, entity, layers):
    if entity.dxf.get("paperspace", 0) == 1:
        return
    layer = layers.get(entity.dxf.get("layer", "0"))
    if layer is not None and layer.is_frozen():
        return
    kind = entity.dxftype()
    if kind == "LINE":
        add_with_thickness(ref, [Vec3(entity.dxf.start), Vec3(entity.dxf.end)], entity)
    elif kind == "POINT" and abs(thick(entity)) > 1e-5:
        add_with_thickness(ref, [Vec3(entity.dxf.location)], entity)
    elif kind == "POINT":
        ref.corner(Vec3(entity.dxf.location))
    elif kind in ("CIRCLE", "ARC", "ELLIPSE"):
        curve(ref, entity)
    elif kind in ("SOLID", "TRACE"):
        add_with_thickness(ref, entity.wcs_vertices(), entity)
        ref.faces += 1
    elif kind == "3DFACE":
        points = [Vec3(p) for p in entity.wcs_vertices()]
        add_with_thickness(ref, points, entity)
        ref.faces += 1
    elif kind in ("LWPOLYLINE", "POLYLINE"):
        polyline(ref, entity, layers)
    elif kind == "INSERT":
        for part in entity.virtual_entities():
            draw(ref, part, layers)


def measure(path):
    print("FILE", path)
    try:
        doc = ezdxf.readfile(path)
        ref = Reference()
        for entity in doc.modelspace():
            draw(ref, entity, doc.layers)
    except Exception as error:  # a reference that cannot read the file has nothing to say
        print("ERROR", type(error).__name__, str(error).replace("\n", " "))
        print("END")
        return
    if ref.low[0] == math.inf:
        print("EXTENTS none")
    else:
        print("EXTENTS", *(repr(v) for v in ref.low + ref.high), repr(ref.tolerance))
    print("FACES", ref.faces)
    for p in ref.points:
        print("POINT", repr(p.x), repr(p.y), repr(p.z))
    print("END")


def main():
    for path in sys.argv[1:]:
        measure(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
