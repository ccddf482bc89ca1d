#!/usr/bin/python3
"""Reads the exported files with the readers people use and compares them with the run.

  make-examples --batch B --examples DIR --out DIR   runs vost-batch on the examples
  vtk DIR | dxf DIR | gdal DIR | svg DIR             checks every case found under DIR
  librecad DIR                                       a second DXF reader: LibreCAD prints
                                                     every DXF to PDF, one stroke per edge

A case is NAME.model with NAME.cells.csv (row,col,state,stress,potential) beside the files
NAME.vtu, NAME.dxf, NAME.svg (outline) and NAME.map.svg. The expected outline comes from the
cell table alone: one outer ring per 4-connected part of the material, and one hole ring per
bounded 4-connected region of the cells around a part (empty cells and other parts). Every
part is a valid polygon (GEOS through shapely), the areas add up to the material exactly.
"""
import argparse
import csv
import fractions
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import numpy
import vtk
from vtk.util.numpy_support import vtk_to_numpy

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL:", what)


# ---- the case -------------------------------------------------------------------------

FOUR = [(1, 0), (-1, 0), (0, 1), (0, -1)]


def components(members, neighbours):
    """The connected groups of the (row, col) cells in `members`."""
    seen, groups = set(), []
    for start in sorted(members):
        if start in seen:
            continue
        seen.add(start)
        stack, group = [start], [start]
        while stack:
            r, c = stack.pop()
            for dr, dc in neighbours:
                n = (r + dr, c + dc)
                if n in members and n not in seen:
                    seen.add(n)
                    stack.append(n)
                    group.append(n)
        groups.append(group)
    return groups


class Case:
    def __init__(self, model_path):
        self.name = str(model_path.with_suffix(""))
        self.base = model_path.with_suffix("")
        records = [line.split(",") for line in model_path.read_text().splitlines()[:5]]
        self.size = float(records[0][1])
        self.thickness = float(records[4][2])
        self.rows, self.cols = int(records[1][0]), int(records[1][1])
        self.x0, self.y0 = float(records[2][0]), float(records[2][1])
        with open(str(self.base) + ".cells.csv") as f:
            self.cells = [{k: (int(v) if k in ("row", "col", "state") else float(v))
                           for k, v in row.items()} for row in csv.DictReader(f)]
        self.active = [c for c in self.cells if c["state"] > 0]
        self.material = {(c["row"], c["col"]) for c in self.active}
        steps = self.file(".steps")
        self.steps = int(steps.read_text()) if steps.exists() else 0

    def file(self, suffix):
        return pathlib.Path(str(self.base) + suffix)

    def parts(self):
        return components(self.material, FOUR)

    def parts_and_holes(self):
        """The parts, and for each the regions of the other cells that it encloses."""
        parts = self.parts()
        frame = {(r, c) for r in range(0, self.rows + 2) for c in range(0, self.cols + 2)}
        holes = 0
        for part in parts:
            around = components(frame - set(part), FOUR)
            holes += sum(1 for g in around
                         if not any(r in (0, self.rows + 1) or c in (0, self.cols + 1)
                                    for r, c in g))
        return len(parts), holes


def cases(root):
    return [Case(p) for p in sorted(pathlib.Path(root).rglob("*.model"))]


# ---- VTK ------------------------------------------------------------------------------

def read_vtu(path):
    reader = vtk.vtkXMLUnstructuredGridReader()
    reader.SetFileName(str(path))
    reader.Update()
    return reader.GetOutput()


UNITS = {"length_unit": "mm", "force_unit": "N", "stress_unit": "MPa", "volume_unit": "mm^3"}


def field_values(grid):
    fd = grid.GetFieldData()
    values = {}
    for k in range(fd.GetNumberOfArrays()):
        a = fd.GetAbstractArray(k)
        check(a.GetNumberOfTuples() == 1, f"field data {a.GetName()}: one value")
        values[a.GetName()] = a.GetValue(0)
    return values


def check_file_layout(path, ascii):
    """Binary appended data, zlib-compressed with 64-bit headers (VTK's default layout)."""
    data = path.read_bytes()
    head = data[:data.find(b"<AppendedData")] if not ascii else data
    root = head.decode("ascii", "replace")
    check('header_type="UInt64"' in root, f"{path}: header_type")
    if ascii:
        check('format="appended"' not in root and "compressor" not in root,
              f"{path}: not text throughout")
        return
    check('compressor="vtkZLibDataCompressor"' in root, f"{path}: not zlib-compressed")
    check('format="ascii"' not in root and 'format="binary"' not in root,
          f"{path}: arrays not all appended")
    check(b'<AppendedData encoding="raw">' in data, f"{path}: appended data not raw")


def check_vtk(case):
    path = case.file(".vtu")
    check_file_layout(path, ascii=False)
    grid = read_vtu(path)
    n = len(case.active)
    check(grid.GetNumberOfCells() == n, f"{case.name}: {grid.GetNumberOfCells()} cells, not {n}")
    cd, pd = grid.GetCellData(), grid.GetPointData()
    for name in ("state", "von_mises_stress", "potential", "unheld"):
        check(cd.HasArray(name), f"{case.name}: no cell array {name}")
    for name, components in (("displacement", 3), ("fixity", 2), ("load", 3)):
        array = pd.GetArray(name)
        check(array is not None and array.GetNumberOfComponents() == components,
              f"{case.name}: point array {name} with {components} components")
    if grid.GetNumberOfCells() != n or not cd.HasArray("von_mises_stress"):
        return
    stress = vtk_to_numpy(cd.GetArray("von_mises_stress"))
    check(list(stress) == [c["stress"] for c in case.active],
          f"{case.name}: stress differs from the cell table")
    check(list(vtk_to_numpy(cd.GetArray("state"))) == [c["state"] for c in case.active],
          f"{case.name}: state differs from the cell table")
    check(list(vtk_to_numpy(cd.GetArray("potential"))) == [c["potential"] for c in case.active],
          f"{case.name}: potential differs from the cell table")
    check(not numpy.any(vtk_to_numpy(pd.GetArray("displacement"))[:, 2]),
          f"{case.name}: displacement has a z component")
    field = field_values(grid)
    check(field.get("TimeValue") == case.steps,
          f"{case.name}: TimeValue {field.get('TimeValue')}, not step {case.steps}")
    check(field.get("max_von_mises_stress") == stress.max(),
          f"{case.name}: max_von_mises_stress {field.get('max_von_mises_stress')}")
    volume = n * case.size ** 2 * case.thickness
    check(abs(field.get("volume", 0) - volume) <= 1e-12 * volume,
          f"{case.name}: volume {field.get('volume')}, not {volume}")
    for name, unit in UNITS.items():
        check(field.get(name) == unit, f"{case.name}: {name} {field.get(name)!r}, not {unit}")
    text = case.file(".ascii.vtu")
    if text.exists():
        check_file_layout(text, ascii=True)
        check_same_grid(case, grid, read_vtu(text))
    # Each cell is the square of its row and column, counter-clockwise.
    for k, cell in enumerate(case.active):
        quad = grid.GetCell(k)
        check(quad.GetCellType() == vtk.VTK_QUAD, f"{case.name}: cell {k} is not a quad")
        p = numpy.array([grid.GetPoint(quad.GetPointId(i))[:2] for i in range(4)])
        x, y = p[:, 0], p[:, 1]
        area = 0.5 * numpy.sum(x * numpy.roll(y, -1) - numpy.roll(x, -1) * y)
        left = case.x0 + (cell["col"] - 1) * case.size
        bottom = case.y0 + (cell["row"] - 1) * case.size
        check(abs(area - case.size ** 2) < 1e-9 * case.size ** 2 and
              abs(x.min() - left) < 1e-6 and abs(y.min() - bottom) < 1e-6,
              f"{case.name}: cell {k} is not the square of row {cell['row']} col {cell['col']}")
    # A part (cells joined through edges) is held when one of its nodes is fixed.
    fixity = vtk_to_numpy(pd.GetArray("fixity"))
    unheld = vtk_to_numpy(cd.GetArray("unheld"))
    index = {(c["row"], c["col"]): k for k, c in enumerate(case.active)}
    for part in case.parts():
        held = any(fixity[grid.GetCell(index[rc]).GetPointId(i)].any()
                   for rc in part for i in range(4))
        check(all(unheld[index[rc]] == (0 if held else 1) for rc in part),
              f"{case.name}: unheld flags of the part at {part[0]} should be {int(not held)}")
    used = {quad_point for k in range(grid.GetNumberOfCells())
            for quad_point in (grid.GetCell(k).GetPointId(i) for i in range(4))}
    check(len(used) == grid.GetNumberOfPoints(), f"{case.name}: points that no cell uses")


def check_same_grid(case, grid, other):
    """Every array of the two files holds the same values, to the last bit."""
    def arrays(g):
        found = {}
        for where, data in (("cell", g.GetCellData()), ("point", g.GetPointData())):
            for k in range(data.GetNumberOfArrays()):
                found[(where, data.GetArrayName(k))] = vtk_to_numpy(data.GetArray(k))
        found["points"] = vtk_to_numpy(g.GetPoints().GetData())
        found["connectivity"] = vtk_to_numpy(g.GetCells().GetConnectivityArray())
        return found
    a, b = arrays(grid), arrays(other)
    check(a.keys() == b.keys(), f"{case.name}: the text file has other arrays")
    for key in a.keys() & b.keys():
        check(a[key].dtype == b[key].dtype and numpy.array_equal(a[key], b[key]),
              f"{case.name}: {key} differs between the text and the compressed file")
    check(field_values(grid) == field_values(other),
          f"{case.name}: field data differs between the text and the compressed file")


def check_series(root):
    for pvd in sorted(pathlib.Path(root).rglob("*.pvd")):
        sets = ET.parse(pvd).getroot().findall("./Collection/DataSet")
        check(len(sets) > 1, f"{pvd}: a series of {len(sets)} files")
        times = [float(s.get("timestep")) for s in sets]
        check(times == sorted(times), f"{pvd}: timesteps out of order")
        for s in sets:
            check_file_layout(pvd.parent / s.get("file"), ascii=False)
            grid = read_vtu(pvd.parent / s.get("file"))
            check(grid.GetNumberOfCells() > 0 and grid.GetCellData().HasArray("von_mises_stress"),
                  f"{pvd}: {s.get('file')} unreadable")
            check(field_values(grid).get("TimeValue") == float(s.get("timestep")),
                  f"{pvd}: {s.get('file')} has not its timestep as TimeValue")
        listed = {s.get("file") for s in sets}
        present = {p.name for p in pvd.parent.glob("step-*.vtu")}
        check(present == listed, f"{pvd}: step files {sorted(present - listed)} not listed")


# ---- DXF ------------------------------------------------------------------------------

def segments(points):
    return [(points[i], points[(i + 1) % len(points)]) for i in range(len(points))]


def crossing(a, b):
    """Two axis-parallel segments cross at a point inside both (touching is allowed)."""
    (p1, p2), (q1, q2) = a, b
    if (p1[0] == p2[0]) == (q1[0] == q2[0]):
        return False  # parallel: the loops of a grid outline never overlap along an edge
    if p1[0] != p2[0]:
        (p1, p2), (q1, q2) = (q1, q2), (p1, p2)
    x, (ylo, yhi) = p1[0], sorted((p1[1], p2[1]))
    y, (xlo, xhi) = q1[1], sorted((q1[0], q2[0]))
    return xlo < x < xhi and ylo < y < yhi


def exact_area(ring):
    """The shoelace area of a ring of doubles, computed without rounding."""
    f = [(fractions.Fraction(x), fractions.Fraction(y)) for x, y in ring]
    return sum(a[0] * b[1] - b[0] * a[1] for a, b in segments(f)) / 2


def material_area(case):
    """The cells' own squares from the points of the .vtu (exact doubles)."""
    grid = read_vtu(case.file(".vtu"))
    total = fractions.Fraction(0)
    for k in range(grid.GetNumberOfCells()):
        quad = grid.GetCell(k)
        total += exact_area([grid.GetPoint(quad.GetPointId(i))[:2] for i in range(4)])
    return total


def check_polygons(case, what, outers, holes):
    """Each outer ring with the holes inside it is a valid polygon; together a valid
    multipolygon whose area is the material's, exactly."""
    from shapely.geometry import LinearRing, MultiPolygon, Point, Polygon
    from shapely.validation import explain_validity
    for ring in outers + holes:
        check(len(set(ring)) == len(ring), f"{case.name}: {what} ring visits a point twice")
        check(LinearRing(ring).is_valid,
              f"{case.name}: {what} ring {explain_validity(Polygon(ring))}")
    shells = [Polygon(r) for r in outers]
    inside = [[] for _ in outers]
    for ring in holes:
        # A corner of a hole ring lies in its shell or on it; the middle of its first edge
        # does not lie on any other ring, so it decides.
        (x1, y1), (x2, y2) = ring[0], ring[1]
        probe = Point((x1 + x2) / 2, (y1 + y2) / 2)
        around = [k for k, shell in enumerate(shells) if shell.covers(probe)]
        check(len(around) > 0, f"{case.name}: {what} hole at {ring[0]} in no outer ring")
        if around:
            inside[min(around, key=lambda k: shells[k].area)].append(ring)
    polygons = [Polygon(outer, inner) for outer, inner in zip(outers, inside)]
    for p in polygons:
        check(p.is_valid, f"{case.name}: {what} polygon {explain_validity(p)}")
    union = MultiPolygon(polygons)
    check(union.is_valid, f"{case.name}: {what} parts {explain_validity(union)}")
    material = material_area(case)
    exact = sum(exact_area(r) for r in outers) - sum(-exact_area(r) for r in holes)
    check(exact == material, f"{case.name}: {what} rings enclose {float(exact)}, "
          f"material {float(material)}")
    check(union.area == float(material),
          f"{case.name}: {what} polygons {union.area}, material {float(material)}")


def check_dxf(case):
    import ezdxf
    path = case.file(".dxf")
    doc = ezdxf.readfile(str(path))
    auditor = doc.audit()
    check(not auditor.has_errors and not auditor.has_fixes,
          f"{case.name}: DXF audit {[str(e) for e in auditor.errors + auditor.fixes]}")
    check(doc.dxfversion == "AC1015", f"{case.name}: version {doc.dxfversion}")
    check(doc.header.get("$INSUNITS") == 4, f"{case.name}: units are not millimetres")
    entities = list(doc.modelspace())
    check(all(e.dxftype() == "LWPOLYLINE" and e.closed for e in entities),
          f"{case.name}: not only closed LWPOLYLINEs")
    check({e.dxf.layer for e in entities} <= {"OUTLINE", "HOLES"},
          f"{case.name}: layers {sorted({e.dxf.layer for e in entities})}")
    outers = [[tuple(p) for p in e.get_points("xy")] for e in entities
              if e.dxf.layer == "OUTLINE"]
    holes = [[tuple(p) for p in e.get_points("xy")] for e in entities if e.dxf.layer == "HOLES"]
    loops = outers + holes
    parts, expected_holes = case.parts_and_holes()
    check((len(outers), len(holes)) == (parts, expected_holes),
          f"{case.name}: {len(outers)} outer and {len(holes)} hole rings, "
          f"not {parts} and {expected_holes}")
    check(all(exact_area(r) > 0 for r in outers), f"{case.name}: outer rings counter-clockwise")
    check(all(exact_area(r) < 0 for r in holes), f"{case.name}: hole rings clockwise")
    check_polygons(case, "DXF", outers, holes)
    for l in loops:
        for (a, b), (_, c) in zip(segments(l), segments(l[1:] + l[:1])):
            straight = (a[0] == b[0] == c[0]) or (a[1] == b[1] == c[1])
            check(not straight, f"{case.name}: collinear corner {b}")
            check(a[0] == b[0] or a[1] == b[1], f"{case.name}: slanted edge {a}-{b}")
    edges = [s for l in loops for s in segments(l)]
    check(not any(crossing(a, b) for i, a in enumerate(edges) for b in edges[i + 1:]),
          f"{case.name}: loops cross")


def check_gdal(case):
    """GDAL's DXF driver reads every ring with its layer; its SQLite dialect (GEOS behind it)
    finds each a valid polygon, and the areas by layer add up to the material."""
    query = ("SELECT Layer, ST_IsValid(MakePolygon(GEOMETRY)) AS valid, "
             "ST_IsValidReason(MakePolygon(GEOMETRY)) AS reason, "
             "ST_Area(MakePolygon(GEOMETRY)) AS area FROM entities")
    result = subprocess.run(["ogrinfo", "-ro", "-q", "-dialect", "SQLite", "-sql", query,
                             str(case.file(".dxf"))], capture_output=True, text=True)
    check(result.returncode == 0 and "ERROR" not in result.stderr,
          f"{case.name}: ogrinfo failed: {result.stderr.strip()}")
    features = re.findall(r"Layer \(String\) = (\w+)\s+valid \(Integer\) = (\d)\s+"
                          r"reason \(String\) = ([^\n]*)\s+area \(Real\) = (\S+)",
                          result.stdout)
    parts, holes = case.parts_and_holes()
    layers = [f[0] for f in features]
    check((layers.count("OUTLINE"), layers.count("HOLES")) == (parts, holes),
          f"{case.name}: GDAL read {layers}, not {parts} outer and {holes} hole rings")
    for layer, valid, reason, _ in features:
        check(valid == "1", f"{case.name}: GDAL finds a ring on {layer} invalid: {reason}")
    area = sum(float(a) * (1 if layer == "OUTLINE" else -1) for layer, _, _, a in features)
    material = float(material_area(case))
    check(abs(area - material) <= 1e-9 * material,
          f"{case.name}: GDAL areas {area}, material {material}")


def check_librecad(found, scratch):
    """LibreCAD (libdxfrw) draws every edge of every loop: its PDF strokes one line per edge."""
    import ezdxf
    import zlib
    for case in found:
        dxf = scratch / (pathlib.Path(case.name).name + ".dxf")
        shutil.copy(case.file(".dxf"), dxf)
    result = subprocess.run(["librecad", "dxf2pdf", "-a", *sorted(str(p) for p in
                                                                  scratch.glob("*.dxf"))],
                            capture_output=True, text=True, cwd=scratch, timeout=300,
                            env={"QT_QPA_PLATFORM": "offscreen", **os.environ})
    check(result.returncode == 0, f"librecad dxf2pdf failed: {result.stderr.strip()}")
    for case in found:
        pdf = scratch / (pathlib.Path(case.name).name + ".pdf")
        check(pdf.exists(), f"{case.name}: LibreCAD printed no PDF")
        if not pdf.exists():
            continue
        data = pdf.read_bytes()
        strokes = 0
        for m in re.finditer(rb"stream\r?\n(.*?)endstream", data, re.S):
            try:
                strokes += len(re.findall(rb" l\s+S", zlib.decompress(m.group(1))))
            except zlib.error:
                pass
        edges = sum(len(e) for e in ezdxf.readfile(str(case.file(".dxf"))).modelspace())
        check(strokes == edges, f"{case.name}: LibreCAD drew {strokes} edges, not {edges}")


# ---- SVG ------------------------------------------------------------------------------

def render(svg, png, *options):
    result = subprocess.run(["rsvg-convert", *options, "-o", str(png), str(svg)],
                            capture_output=True, text=True)
    check(result.returncode == 0, f"{svg}: rsvg-convert failed: {result.stderr.strip()}")
    reader = vtk.vtkPNGReader()
    reader.SetFileName(str(png))
    reader.Update()
    image = reader.GetOutput()
    w, h, _ = image.GetDimensions()
    pixels = vtk_to_numpy(image.GetPointData().GetScalars())
    return pixels.reshape(h, w, -1)[::-1]  # VTK counts rows from the bottom


def check_svg(case, scratch):
    svg = case.file(".svg")
    root = ET.parse(svg).getroot()
    ns = "{http://www.w3.org/2000/svg}"
    check(root.get("width", "").endswith("mm") and root.get("height", "").endswith("mm"),
          f"{case.name}: outline not sized in mm")
    paths = root.findall(f"{ns}path")
    check(all(p.get("fill-rule") == "evenodd" for p in paths), f"{case.name}: fill-rule")
    parts, holes = case.parts_and_holes()
    check(len(paths) == parts, f"{case.name}: one path per part")
    # Each path: the part's outer ring, then its holes; y is negated in the picture.
    rings = [[[(float(x), -float(y)) for x, y in re.findall(r"([-\d.]+),([-\d.]+)", sub)]
              for sub in p.get("d").split("Z") if sub.strip()] for p in paths]
    check(sum(len(r) - 1 for r in rings) == holes, f"{case.name}: {holes} holes expected")
    check_polygons(case, "SVG", [r[0] for r in rings], [h for r in rings for h in r[1:]])
    # At 4 pixels a millimetre every cell centre is black where there is material.
    per_mm = 4
    image = render(svg, scratch / "outline.png", "-w",
                   str(round(case.cols * case.size * per_mm)), "-b", "white")
    for r in range(1, case.rows + 1):
        for c in range(1, case.cols + 1):
            u = int((c - 0.5) * case.size * per_mm)
            v = int((case.rows - r + 0.5) * case.size * per_mm)
            dark = image[v, u, 0] < 128
            check(dark == ((r, c) in case.material),
                  f"{case.name}: outline picture wrong at row {r} col {c}")
    image = render(case.file(".map.svg"), scratch / "map.png")
    check(image.shape[0] > 100 and image.shape[1] > 100, f"{case.name}: map not rendered")
    reference = case.file(".map.png")
    if reference.exists():  # the same map as the window draws it, on the canvas area
        expected = render_png(reference)
        h, w = expected.shape[:2]
        same = numpy.all(image[:h, :w, :3] == expected[:, :, :3], axis=2).mean()
        # Cell interiors agree exactly; the antialiased cell edges do not (0.90 to 0.93 seen).
        check(same > 0.85, f"{case.name}: map SVG matches the PNG map on {same:.0%} only")


def render_png(path):
    reader = vtk.vtkPNGReader()
    reader.SetFileName(str(path))
    reader.Update()
    image = reader.GetOutput()
    w, h, _ = image.GetDimensions()
    return vtk_to_numpy(image.GetPointData().GetScalars()).reshape(h, w, -1)[::-1]


# ---- the examples ---------------------------------------------------------------------

def make_examples(batch, examples, out):
    out = pathlib.Path(out)
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    for model in sorted(pathlib.Path(examples).glob("*.model")):
        # The large example takes a second a step; its exports are checked at a smaller size
        # by vost-batch's own tests.
        if model.stem.startswith("large-"):
            continue
        for steps in (0, 150):
            base = out / f"{model.stem}-{steps}"
            shutil.copy(model, str(base) + ".model")
            # The optimised runs show the potential map, the analyses the stress map.
            shown = ["--map", "potential"] if steps else []
            command = [batch, str(model), "--steps", str(steps),
                       "--cells", f"{base}.cells.csv", "--vtu", f"{base}.vtu",
                       "--dxf", f"{base}.dxf", "--svg", f"{base}.svg",
                       "--image", f"{base}.map.svg", *shown]
            if steps:
                command += ["--vtu-series", f"{base}-series", "--every", "40"]
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
            pathlib.Path(f"{base}.steps").write_text(str(steps))
            # The same structure as text once for each example.
            if steps:
                subprocess.run([batch, str(model), "--steps", str(steps), "--vtu-ascii",
                                "--vtu", f"{base}.ascii.vtu"], check=True,
                               stdout=subprocess.DEVNULL)
            subprocess.run([batch, str(model), "--steps", str(steps),
                            "--image", f"{base}.map.png", *shown],
                           check=True, stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what",
                        choices=["make-examples", "vtk", "dxf", "gdal", "svg", "librecad"])
    parser.add_argument("root", nargs="?")
    parser.add_argument("--batch")
    parser.add_argument("--examples")
    parser.add_argument("--out")
    a = parser.parse_args()
    if a.what == "make-examples":
        make_examples(a.batch, a.examples, a.out)
        return 0
    found = cases(a.root)
    check(len(found) > 0, f"no cases under {a.root}")
    with tempfile.TemporaryDirectory() as scratch:
        if a.what == "librecad":
            check_librecad(found, pathlib.Path(scratch))
            found = []
        for case in found:
            if a.what == "vtk":
                check_vtk(case)
            elif a.what == "dxf":
                check_dxf(case)
            elif a.what == "gdal":
                check_gdal(case)
            else:
                check_svg(case, pathlib.Path(scratch))
    if a.what == "vtk":
        check_series(a.root)
    print(f"{len(cases(a.root))} cases, {len(FAILURES)} failures")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
