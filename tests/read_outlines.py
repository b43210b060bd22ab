#!/usr/bin/python3
"""Reads cut outlines as another program would and prints their polygons.

    read_outlines.py FILE.dxf|FILE.plt

A DXF is read and audited with ezdxf: it must be release 2000, in
millimetres, with no audit errors, and hold only closed LWPOLYLINEs on layer
SEAL. A PLT is read as HPGL (IN, SP, PU, PD; 40 units per millimetre).
Prints one polygon per line, "x y x y ...", in millimetres with y upward.
Exits 2 with a message on the first fault.
"""
import re
import sys


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(2)


def read_dxf(path):
    import ezdxf
    doc = ezdxf.readfile(path)
    if doc.dxfversion != "AC1015":
        fail("version %s, not AC1015" % doc.dxfversion)
    if doc.header.get("$INSUNITS") != 4:
        fail("$INSUNITS is %r, not 4" % doc.header.get("$INSUNITS"))
    auditor = doc.audit()
    if auditor.has_errors:
        fail("audit errors: %s" % "; ".join(str(e.message) for e in auditor.errors))
    polygons = []
    for entity in doc.modelspace():
        if entity.dxftype() != "LWPOLYLINE":
            fail("unexpected entity %s" % entity.dxftype())
        if entity.dxf.layer != "SEAL":
            fail("entity on layer %s" % entity.dxf.layer)
        if not entity.closed:
            fail("open polyline")
        polygons.append([(p[0], p[1]) for p in entity.get_points("xy")])
    return polygons


def read_plt(path):
    text = open(path, "r", encoding="ascii").read()
    if not text.startswith("IN;"):
        fail("does not start with IN;")
    polygons = []
    current = None
    for command in text.replace("\n", "").split(";"):
        command = command.strip()
        if not command:
            continue
        name, args = command[:2], command[2:]
        numbers = [int(n) for n in re.findall(r"-?\d+", args)]
        if name in ("IN", "SP"):
            continue
        if len(numbers) % 2:
            fail("odd number of coordinates in %s" % command[:40])
        points = [(numbers[i] / 40.0, numbers[i + 1] / 40.0) for i in range(0, len(numbers), 2)]
        if name == "PU":
            if current:
                polygons.append(current)
            current = points[-1:] if points else None
        elif name == "PD":
            if current is None:
                fail("PD without a position")
            current.extend(points)
        else:
            fail("unexpected command %s" % name)
    if current:
        polygons.append(current)
    for polygon in polygons:
        if polygon[0] != polygon[-1]:
            fail("polygon not closed")
    return polygons


def main():
    path = sys.argv[1]
    polygons = read_dxf(path) if path.lower().endswith(".dxf") else read_plt(path)
    out = sys.stdout
    for polygon in polygons:
        out.write(" ".join("%.4f %.4f" % point for point in polygon))
        out.write("\n")


main()
