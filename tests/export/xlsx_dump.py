"""Reads a workbook with openpyxl, a reader independent of the one that wrote it,
and prints what the tests check as JSON: calculation properties, and per sheet its
merges, sizes, page setup and every stored cell with value and style."""
import json
import sys

import openpyxl
from openpyxl.cell.cell import MergedCell


def colour(c):
    if c is None or c.type != "rgb" or c.rgb is None:
        return None
    return c.rgb[-6:].upper()


def side(s):
    if s is None or s.style is None:
        return None
    return {"style": s.style, "color": colour(s.color)}


def cell_info(cell):
    f, fill, a, b = cell.font, cell.fill, cell.alignment, cell.border
    return {
        "value": cell.value,
        "type": cell.data_type,
        "font": {"name": f.name, "size": f.sz, "bold": bool(f.b), "color": colour(f.color),
                 "charset": f.charset},
        "fill": {"type": fill.fill_type, "color": colour(fill.fgColor) if fill.fill_type else None},
        "align": {"h": a.horizontal, "v": a.vertical, "wrap": bool(a.wrap_text)},
        "border": {"top": side(b.top), "bottom": side(b.bottom), "left": side(b.left), "right": side(b.right)},
        "format": cell.number_format,
    }


def sheet_info(ws):
    ps, pm = ws.page_setup, ws.page_margins
    cells = {}
    for row in ws.iter_rows():
        for cell in row:
            # Covered cells of a merge: openpyxl shows them with borders of its own making.
            if isinstance(cell, MergedCell):
                continue
            if cell.has_style or cell.value is not None:
                cells[cell.coordinate] = cell_info(cell)
    return {
        "name": ws.title,
        "merges": sorted(str(r) for r in ws.merged_cells.ranges),
        "widths": {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth},
        "heights": {str(k): d.height for k, d in ws.row_dimensions.items() if d.height is not None},
        "print_area": ws.print_area,
        "gridlines": ws.sheet_view.showGridLines,
        "paper": ps.paperSize,
        "orientation": ps.orientation,
        # Written out, not left to the format's default: readers differ on an absent value.
        "fit": [ps.fitToWidth, ps.fitToHeight],
        "fit_to_page": bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),
        "margins": [pm.left, pm.right, pm.top, pm.bottom, pm.header, pm.footer],
        "cells": cells,
    }


def main(path):
    wb = openpyxl.load_workbook(path)
    calc = wb.calculation
    out = {
        "calc": {"fullCalcOnLoad": calc.fullCalcOnLoad, "forceFullCalc": calc.forceFullCalc,
                 "calcMode": calc.calcMode},
        "sheets": [sheet_info(ws) for ws in wb.worksheets],
    }
    json.dump(out, sys.stdout, ensure_ascii=False, default=str)


if __name__ == "__main__":
    main(sys.argv[1])
