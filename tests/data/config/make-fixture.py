#!/usr/bin/python3
"""Writes fixture.cd, a small compiled descriptor laid out byte by byte from
the record layout (independently of the engine's writer): two attributes
(COLOR with the values 004 and 085, LENGTH a measure), one insert BODY
applied while COLOR is 004, and one global angle AZ turning BODY."""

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
