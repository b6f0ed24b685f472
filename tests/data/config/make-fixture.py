#!/usr/bin/python3
"""Writes fixture.cd, a small compiled descriptor laid out byte by byte from
the record layout (independently of the engine's writer): two attributes
(COLOR with the values 004 and 085, LENGTH a measure), one insert BODY
applied while COLOR is 004, and one global angle AZ turning BODY.

Also writes seed-conditions.cd, a start for the fuzzer that holds a record
of every kind but photometries: value conditions, a group, a source, a
hook, insert conditions, rotations and a drawing."""

import struct


def text(capacity, value):
    data = value.encode("cp1252")
    return bytes([len(data)]) + data + bytes(capacity - len(data))


def record(size, fields):
    out = bytearray(size)
    for offset, data in fields:
        out[offset:offset + len(data)] = data
    return bytes(out)


def i32(v):
    return struct.pack("<i", v)


def f64(*values):
    return struct.pack("<%dd" % len(values), *values)


counts = struct.pack("<10i", 1, 1, 1, 1, 3, 3, 0, 2, 2, 2)
header = record(3599, [(24, text(20, "ZO1")), (53, text(80, "Zo uno")), (2729, i32(-1))])
colour = record(1181, [
    (0, i32(1)), (4, text(20, "COLOR")), (179, i32(-1)), (183, i32(-1)), (187, b"\x03"),
    (214, i32(-1)), (218, text(255, "004")), (474, text(255, "004")), (730, i32(1)), (734, i32(2)),
    (775, b"\x01"), (1058, b"\x01")])
length = record(1181, [
    (0, i32(2)), (4, text(20, "LENGTH")), (179, i32(-1)), (183, i32(-1)), (187, b"\x07"),
    (214, i32(-1)), (218, text(255, "600")), (474, text(255, "600")), (730, i32(-1)),
    (775, b"\x01"), (1058, b"\x01"), (1059, f64(100.0, 2000.0))])
values = record(513, [(0, text(255, "004")), (512, b"\x01")]) + record(513, [(0, text(255, "085")), (512, b"\x01")])
body = record(498, [
    (0, i32(1)), (4, text(25, "BODY.DXF")), (30, text(20, "BODY")), (128, i32(-1)),
    (156, f64(1.0, 1.0, 1.0)), (279, i32(1)), (308, i32(1)), (312, i32(1)), (420, f64(1.0))])
conditions = record(1275, [(0, i32(1)), (4, text(250, "004"))] + [(255 * k, i32(-1)) for k in range(1, 5)])
angle = record(6882, [
    (0, i32(1)), (4, text(20, "AZ")), (83, i32(-1)), (95, f64(-90.0, 90.0, 0.0, 180.0)), (127, b"\x01"),
    (128, i32(1)), (728, f64(0.0)), (736, b"\x02"), (5678, f64(1.0)), (6878, i32(2))])

with open("fixture.cd", "wb") as out:
    out.write(counts + header + colour + length + values + body + conditions + angle)

seed_counts = struct.pack("<10i", 1, 1, 2, 2, 4, 6, 1, 2, 2, 2)
seed_header = record(3599, [(24, text(20, "SEED")), (2596, i32(1))])
seed_colour = record(1181, [(0, i32(1)), (4, text(20, "COLOR")), (214, i32(-1)), (474, text(255, "004")),
                            (730, i32(1)), (734, i32(2)), (1058, b"\x01")])
seed_type = record(1181, [(0, i32(2)), (4, text(20, "TYPE")), (214, i32(3)), (474, text(255, "A")),
                          (730, i32(3)), (734, i32(3)), (738, b"\x01"), (739, i32(1)), (1058, b"\x01")])
seed_group = record(1181, [(0, i32(3)), (4, text(20, "GROUP")), (187, b"\x05"), (214, i32(-1)), (730, i32(-1)),
                           (806, text(250, "OR%COLOR 004")), (1057, b"\x01"), (1058, b"\x01")])
seed_values = b"".join(record(513, [(0, text(255, v)), (512, b"\x01")]) for v in ["004", "085", "A", "B", "C"])
seed_block = record(77708, [
    (0, i32(2)), (4, i32(3)),
    (8, i32(1) + i32(1) + text(250, "004 \\OR\\")),
    (8 + 259, i32(1) + i32(1) + text(250, "085")),
    (8 + 518, i32(2) + i32(1) + text(250, "004 \\AND\\ COLOR 004%TYPE A"))] +
    [(8 + 259 * k + 4, i32(-1)) for k in range(3, 300)])
seed_source = record(260, [(0, i32(1)), (4, text(20, "BODY")), (25, i32(1))])
seed_hook = record(403, [(0, i32(1)), (4, text(20, "BODY")), (25, i32(1)), (190, i32(10))])
seed_body = record(498, [
    (0, i32(1)), (30, text(20, "BODY")), (156, f64(1.0, 1.0, 1.0)), (180, f64(90.0) + b"\x02" + f64(1.0, 0.0, 0.0)),
    (279, i32(2)), (308, i32(1)), (312, i32(2)), (316, b"\x01"), (319, i32(1)), (420, f64(1.0))])
seed_conditions = record(1275, [(0, i32(1)), (4, text(250, "004 N_A")), (255, i32(2)), (259, text(250, "A..C"))] +
                         [(255 * k, i32(-1)) for k in range(2, 5)])
seed_angle = record(6882, [(0, i32(1)), (4, text(20, "EL")), (95, f64(-90.0, 90.0, 0.0, 180.0)), (128, i32(1)),
                           (728, f64(30.0) + b"\x00" + f64(0.0, 1.0, 0.0)), (5678, f64(1.0)), (6878, i32(2))])
seed_drawing = record(424, [(0, i32(1)), (8, b"\x01")])

with open("seed-conditions.cd", "wb") as out:
    out.write(seed_counts + seed_header + seed_source + seed_hook + seed_colour + seed_type + seed_group +
              seed_values + seed_block + seed_body + seed_conditions + seed_angle + seed_drawing)
