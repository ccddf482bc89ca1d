/*
 * Builds a complete .vtu file in memory and then passes it on to be written. MaterialGrid picks
 * the elements and nodes to export, and the array builders walk its two lists, which keeps points,
 * cells and their data in the same order. ArrayWriter emits the XML elements and, in the
 * compressed encoding, gathers their data in one buffer whose size gives the offsets. That buffer
 * can be added only after the last array, so FormatVtu ends the file by hand in that case.
 */
#include "export/VtuFile.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <vector>

#include "export/ExportChecks.h"
#include "export/ExportFile.h"
#include "export/VtkDataArray.h"
#include "export/ZlibBlocks.h"
#include "model/GridIndex.h"

namespace vost {

namespace {

constexpr std::uint8_t kVtkQuad = 9;

struct Grid {
    std::vector<int> elements;          // material elements in element order
    std::vector<int> nodes;             // the nodes they use, in node order
    std::vector<std::int64_t> pointOf;  // node number -> point index, -1 unused
};

// Works in two passes: the first marks each used node with 0, the second replaces the marks by
// point indices in node order. If the elements use nodes 2, 3, 7 and 8, their pointOf entries
// become 0, 1, 2 and 3 and the others stay -1. A corner shared by several elements gives one
// point, so neighbouring cells stay connected.
Grid MaterialGrid(const ModelState& m) {
    Grid g;
    // Node numbers start at 1, hence the extra entry; entry 0 is never used.
    g.pointOf.assign(static_cast<std::size_t>(m.nodeCount) + 1, -1);
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (!IsActiveCell(m.cellState(r, c))) {
                continue;
            }
            const int e = ElementOfCell(m.colCount, r, c);
            g.elements.push_back(e);
            for (int k = 1; k <= 4; ++k) {
                const int n = m.elementNode(e, k);
                // The value read is dropped. The call stands here for its range check, since the
                // plain vector in the next statement checks nothing.
                m.nodeXY(n, 1);  // a node number outside the mesh throws here
                g.pointOf[static_cast<std::size_t>(n)] = 0;
            }
        }
    }
    std::int64_t next = 0;
    for (int n = 1; n <= m.nodeCount; ++n) {
        // A mark and the first index are both 0, which does no harm because this pass looks at
        // each node once, before giving it its index.
        if (g.pointOf[static_cast<std::size_t>(n)] == 0) {
            g.pointOf[static_cast<std::size_t>(n)] = next++;
            g.nodes.push_back(n);
        }
    }
    return g;
}

using Arrays = std::vector<VtkDataArray>;

// The element type of the vector selects the variant alternative, and with it the VTK type name in
// the file: callers choose Int32 or Int64 by the vector they pass.
template <class T>
VtkDataArray Array(const char* name, int components, std::vector<T> values) {
    return {name, components, VtkValues(std::move(values))};
}

Arrays FieldArrays(const ModelState& m, int step) {
    Arrays a;
    // The step is made a double so that the time is written as a Float64 array, like the other
    // numbers here.
    a.push_back(Array("TimeValue", 1, std::vector<double>{static_cast<double>(step)}));
    a.push_back(Array("volume", 1, std::vector<double>{m.volume}));
    a.push_back(Array("max_von_mises_stress", 1, std::vector<double>{m.stressMax}));
    const std::pair<const char*, const char*> units[] = {{"length_unit", "mm"},
                                                         {"force_unit", "N"},
                                                         {"stress_unit", "MPa"},
                                                         {"volume_unit", "mm^3"}};
    for (const auto& [name, unit] : units) {
        a.push_back(Array(name, 1, std::vector<std::string>{unit}));
    }
    return a;
}

Arrays PointArrays(const ModelState& m, const Grid& g) {
    std::vector<double> displacement, load;
    std::vector<std::int32_t> fixity;
    for (const int n : g.nodes) {
        // VTK vectors have three components, so the plane model gets a zero third one. Fixity is a
        // pair of flags and not a vector, and keeps two.
        displacement.insert(displacement.end(), {m.nodeDisp(n, 1), m.nodeDisp(n, 2), 0.0});
        fixity.insert(fixity.end(), {m.nodeFix(n, 1), m.nodeFix(n, 2)});
        load.insert(load.end(), {m.nodeLoad(n, 1), m.nodeLoad(n, 2), 0.0});
    }
    Arrays a;
    a.push_back(Array("displacement", 3, std::move(displacement)));
    a.push_back(Array("fixity", 2, std::move(fixity)));
    a.push_back(Array("load", 3, std::move(load)));
    return a;
}

// Follows g.elements, so value i of each array belongs to cell i of the connectivity.
Arrays CellArrays(const ModelState& m, const Grid& g) {
    std::vector<std::int32_t> state, unheld;
    std::vector<double> stress, potential;
    // A table from another mesh (or none yet) flags nothing.
    const bool flagged =
        m.cellUnheld.contains(1, 1) && m.cellUnheld.contains(m.rowCount, m.colCount);
    for (const int e : g.elements) {
        // Undoes the row by row element numbering, which starts at 1. With 5 columns, element 7
        // gives row 6 / 5 + 1 = 2 and column 6 % 5 + 1 = 2.
        const int r = (e - 1) / m.colCount + 1;
        const int c = (e - 1) % m.colCount + 1;
        state.push_back(m.cellState(r, c));
        stress.push_back(m.cellStress(r, c));
        potential.push_back(m.cellPotential(r, c));
        // The test of flagged comes first so that a table with other ranges is never read at this
        // cell.
        unheld.push_back(flagged && m.cellUnheld(r, c) != kFalse ? 1 : 0);
    }
    Arrays a;
    a.push_back(Array("state", 1, std::move(state)));
    a.push_back(Array("von_mises_stress", 1, std::move(stress)));
    a.push_back(Array("potential", 1, std::move(potential)));
    a.push_back(Array("unheld", 1, std::move(unheld)));
    return a;
}

VtkDataArray PointArray(const ModelState& m, const Grid& g) {
    std::vector<double> points;
    for (const int n : g.nodes) {
        points.insert(points.end(), {m.nodeXY(n, 1), m.nodeXY(n, 2), 0.0});
    }
    // The empty name makes ArrayWriter leave out the Name attribute.
    return Array("", 3, std::move(points));
}

// The connectivity holds point indices from 0, not node numbers. None can be -1, because
// MaterialGrid marked the corners of these same elements.
Arrays CellConnectivity(const ModelState& m, const Grid& g) {
    std::vector<std::int64_t> connectivity, offsets;
    std::vector<std::uint8_t> types;
    std::int64_t end = 0;
    for (const int e : g.elements) {
        for (int k = 1; k <= 4; ++k) {  // counter-clockwise from the lower left, as VTK's quad
            connectivity.push_back(g.pointOf[static_cast<std::size_t>(m.elementNode(e, k))]);
        }
        end += 4;
        // An offset is the end of the cell's run in the connectivity, not its start: 4 for the
        // first cell, 8 for the second.
        offsets.push_back(end);
        types.push_back(kVtkQuad);
    }
    Arrays a;
    a.push_back(Array("connectivity", 1, std::move(connectivity)));
    a.push_back(Array("offsets", 1, std::move(offsets)));
    a.push_back(Array("types", 1, std::move(types)));
    return a;
}

// Writes the array elements; in the compressed encoding their data goes to `appended`,
// each array at the offset its element names.
class ArrayWriter {
  public:
    // Keeps a reference to the XML writer that FormatVtu and WritePiece also use, so arrays land
    // inside whichever element is open at the time. The writer must outlive this object.
    ArrayWriter(QXmlStreamWriter& xml, VtuEncoding encoding) : xml_(xml), encoding_(encoding) {}

    void Write(const VtkDataArray& a, bool fieldData) {
        // Strings are an "Array" to VTK, numbers a "DataArray".
        xml_.writeStartElement(a.IsString() ? QStringLiteral("Array")
                                            : QStringLiteral("DataArray"));
        xml_.writeAttribute(QStringLiteral("type"), QString::fromLatin1(a.TypeName()));
        if (!a.name.empty()) {
            xml_.writeAttribute(QStringLiteral("Name"), QString::fromStdString(a.name));
        }
        if (a.components > 1) {
            xml_.writeAttribute(QStringLiteral("NumberOfComponents"),
                                QString::number(a.components));
        }
        // Field arrays differ in length, so each states its own. The length of the other arrays
        // follows from the counts on the Piece element.
        if (fieldData) {
            xml_.writeAttribute(QStringLiteral("NumberOfTuples"), QString::number(a.TupleCount()));
        }
        if (encoding_ == VtuEncoding::kAscii) {
            xml_.writeAttribute(QStringLiteral("format"), QStringLiteral("ascii"));
            xml_.writeCharacters(QString::fromStdString(a.AsciiText()));
        } else {
            xml_.writeAttribute(QStringLiteral("format"), QStringLiteral("appended"));
            // The offset must be taken before the data is appended, as it is where this array
            // starts, counted from the byte after the underscore. If the first array takes 100
            // bytes, the first offset is 0 and the second 100.
            xml_.writeAttribute(QStringLiteral("offset"), QString::number(appended_.size()));
            appended_ += CompressInBlocks(a.RawBytes());
        }
        xml_.writeEndElement();
    }
    void Write(const Arrays& arrays, bool fieldData = false) {
        for (const VtkDataArray& a : arrays) {
            Write(a, fieldData);
        }
    }
    const std::string& appended() const { return appended_; }

  private:
    QXmlStreamWriter& xml_;
    VtuEncoding encoding_;
    std::string appended_;
};

// The counts come from the same grid as the arrays, so they agree with the array lengths. Vectors
// and Scalars name the arrays a reader makes active at first; they must match the names given in
// PointArrays and CellArrays.
void WritePiece(ArrayWriter& arrays, QXmlStreamWriter& xml, const ModelState& m, const Grid& g) {
    xml.writeStartElement(QStringLiteral("Piece"));
    xml.writeAttribute(QStringLiteral("NumberOfPoints"), QString::number(g.nodes.size()));
    xml.writeAttribute(QStringLiteral("NumberOfCells"), QString::number(g.elements.size()));
    xml.writeStartElement(QStringLiteral("PointData"));
    xml.writeAttribute(QStringLiteral("Vectors"), QStringLiteral("displacement"));
    arrays.Write(PointArrays(m, g));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("CellData"));
    xml.writeAttribute(QStringLiteral("Scalars"), QStringLiteral("von_mises_stress"));
    arrays.Write(CellArrays(m, g));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Points"));
    // The overload for a single array has no default for fieldData, hence the explicit false.
    arrays.Write(PointArray(m, g), false);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Cells"));
    arrays.Write(CellConnectivity(m, g));
    xml.writeEndElement();
    xml.writeEndElement();  // Piece
}

}  // namespace

std::string FormatVtu(const ModelState& m, const VtuOptions& options) {
    const Grid g = MaterialGrid(m);
    const bool compressed = options.encoding == VtuEncoding::kCompressed;
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("VTKFile"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("UnstructuredGrid"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeAttribute(QStringLiteral("byte_order"), QStringLiteral("LittleEndian"));
    xml.writeAttribute(QStringLiteral("header_type"), QStringLiteral("UInt64"));
    if (compressed) {
        xml.writeAttribute(QStringLiteral("compressor"), QStringLiteral("vtkZLibDataCompressor"));
    }
    xml.writeStartElement(QStringLiteral("UnstructuredGrid"));
    ArrayWriter arrays(xml, options.encoding);
    xml.writeStartElement(QStringLiteral("FieldData"));
    // The arrays are written in file order, and the offsets depend on that order.
    arrays.Write(FieldArrays(m, options.step.value_or(m.stepCount)), true);
    xml.writeEndElement();
    WritePiece(arrays, xml, m, g);
    xml.writeEndElement();  // UnstructuredGrid
    if (!compressed) {
        xml.writeEndElement();  // VTKFile
        xml.writeEndDocument();
        return bytes.toStdString();
    }
    // The raw data follows the underscore up to the closing tag; XML cannot carry it.
    xml.writeStartElement(QStringLiteral("AppendedData"));
    xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("raw"));
    // Writing text also makes the XML writer finish the start tag, so the underscore is the last
    // byte before the data.
    xml.writeCharacters(QStringLiteral("\n    _"));
    std::string file = bytes.toStdString();
    file += arrays.appended();
    // AppendedData and VTKFile are still open in the XML writer. Their end tags are added as text
    // because the raw bytes had to come in between.
    file += "\n  </AppendedData>\n</VTKFile>\n";
    return file;
}

// The text is complete before any file is touched, so a model whose tables disagree leaves an
// existing file as it was. Only IndexError becomes a message here; running out of memory while
// compressing passes on to the caller.
std::optional<Message> WriteVtu(const ModelState& model, bool hasResults, const std::string& path,
                                const VtuOptions& options) {
    if (auto refusal = CheckExportable(model, hasResults)) {
        return refusal;
    }
    std::string text;
    try {
        text = FormatVtu(model, options);
    } catch (const IndexError&) {
        return Warning({Phrase{MessageCode::ExportNodeNumbersMismatch, {}},
                        Phrase{MessageCode::ReviewModel, {}}});
    }
    return WriteExportFile(path, text);
}

}  // namespace vost
