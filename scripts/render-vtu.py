#!/usr/bin/python3
"""Renders a .vtu of vost-batch --vtu with VTK: the cells coloured by stress, the mesh
deformed by the displacement times SCALE. Needs a display (Xvfb will do).

    scripts/render-vtu.py FILE.vtu OUT.png SCALE
"""
import sys

import vtk


def main(vtu, png, scale):
    reader = vtk.vtkXMLUnstructuredGridReader()
    reader.SetFileName(vtu)
    reader.Update()
    grid = reader.GetOutput()
    grid.GetCellData().SetActiveScalars("von_mises_stress")
    grid.GetPointData().SetActiveVectors("displacement")
    warp = vtk.vtkWarpVector()
    warp.SetInputData(grid)
    warp.SetScaleFactor(scale)

    table = vtk.vtkLookupTable()
    table.SetHueRange(0.667, 0.0)  # blue to red, as the program's maps
    table.Build()
    mapper = vtk.vtkDataSetMapper()
    mapper.SetInputConnection(warp.GetOutputPort())
    mapper.SetScalarModeToUseCellData()
    mapper.SetScalarRange(grid.GetCellData().GetArray("von_mises_stress").GetRange())
    mapper.SetLookupTable(table)
    cells = vtk.vtkActor()
    cells.SetMapper(mapper)
    cells.GetProperty().EdgeVisibilityOn()
    cells.GetProperty().SetEdgeColor(0.3, 0.3, 0.3)

    bar = vtk.vtkScalarBarActor()
    bar.SetLookupTable(table)
    bar.SetTitle("stress (MPa)")
    bar.SetNumberOfLabels(5)
    bar.SetWidth(0.1)
    bar.SetHeight(0.7)
    for text in (bar.GetTitleTextProperty(), bar.GetLabelTextProperty()):
        text.SetColor(0, 0, 0)

    renderer = vtk.vtkRenderer()
    renderer.AddActor(cells)
    renderer.AddActor2D(bar)
    renderer.SetBackground(1, 1, 1)
    window = vtk.vtkRenderWindow()
    window.SetOffScreenRendering(1)
    window.AddRenderer(renderer)
    window.SetSize(900, 360)
    renderer.ResetCamera()
    renderer.GetActiveCamera().Zoom(1.25)
    window.Render()

    image = vtk.vtkWindowToImageFilter()
    image.SetInput(window)
    writer = vtk.vtkPNGWriter()
    writer.SetFileName(png)
    writer.SetInputConnection(image.GetOutputPort())
    writer.Write()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], float(sys.argv[3]))
