#include "export/VtuFile.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <cmath>
#include <vector>

#include "export/ExportChecks.h"
#include "export/ExportFile.h"
#include "model/NumberText.h"

namespace vost {

namespace {

constexpr int kVtkQuad = 9;

// Numbers of a data array as element text, a few to a line so the file stays readable.
class ValueText {
  public:
    explicit ValueText(int perLine) : perLine_(perLine) {}
    void Add(const std::string& value) {
        text_ += count_ % perLine_ == 0 ? "\n" : " ";
        text_ += value;
        ++count_;
    }
    void Add(double value) { Add(ShortestText(value)); }
    void Add(long long value) { Add(std::to_string(value)); }
    QString Text() const { return QString::fromStdString(text_ + "\n"); }

  private:
    int perLine_;
    int count_ = 0;
    std::string text_;
};

void DataArray(QXmlStreamWriter& xml, const char* type, const char* name, int components,
               const ValueText& values) {
    xml.writeStartElement(QStringLiteral("DataArray"));
    xml.writeAttribute(QStringLiteral("type"), QString::fromLatin1(type));
    if (name != nullptr) {
        xml.writeAttribute(QStringLiteral("Name"), QString::fromLatin1(name));
    }
    if (components > 1) {
        xml.writeAttribute(QStringLiteral("NumberOfComponents"), QString::number(components));
    }
    xml.writeAttribute(QStringLiteral("format"), QStringLiteral("ascii"));
    xml.writeCharacters(values.Text());
    xml.writeEndElement();
}

struct Grid {
    std::vector<int> elements;       // material elements in element order
    std::vector<int> nodes;          // the nodes they use, in node order
    std::vector<long long> pointOf;  // node number -> point index, -1 unused
};

Grid MaterialGrid(const ModelState& m) {
    Grid g;
    g.pointOf.assign(static_cast<std::size_t>(m.nodeCount) + 1, -1);
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (!IsActiveCell(m.cellState(r, c))) {
                continue;
            }
            const int e = (r - 1) * m.colCount + c;
            g.elements.push_back(e);
            for (int k = 1; k <= 4; ++k) {
                const int n = m.elementNode(e, k);
                m.nodeXY(n, 1);  // a node number outside the mesh throws here
                g.pointOf[static_cast<std::size_t>(n)] = 0;
            }
        }
    }
    long long next = 0;
    for (int n = 1; n <= m.nodeCount; ++n) {
        if (g.pointOf[static_cast<std::size_t>(n)] == 0) {
            g.pointOf[static_cast<std::size_t>(n)] = next++;
            g.nodes.push_back(n);
        }
    }
    return g;
}

void WritePointData(QXmlStreamWriter& xml, const ModelState& m, const Grid& g) {
    ValueText displacement(6), fixity(8), load(6);
    for (const int n : g.nodes) {
        displacement.Add(m.nodeDisp(n, 1));
        displacement.Add(m.nodeDisp(n, 2));
        displacement.Add(0.0);
        fixity.Add(static_cast<long long>(m.nodeFix(n, 1)));
        fixity.Add(static_cast<long long>(m.nodeFix(n, 2)));
        load.Add(m.nodeLoad(n, 1));
        load.Add(m.nodeLoad(n, 2));
        load.Add(0.0);
    }
    xml.writeStartElement(QStringLiteral("PointData"));
    xml.writeAttribute(QStringLiteral("Vectors"), QStringLiteral("displacement"));
    DataArray(xml, "Float64", "displacement", 3, displacement);
    DataArray(xml, "Int32", "fixity", 2, fixity);
    DataArray(xml, "Float64", "load", 3, load);
    xml.writeEndElement();
}

void WriteCellData(QXmlStreamWriter& xml, const ModelState& m, const Grid& g) {
    ValueText state(16), stress(6), potential(6), unheld(16);
    // A table from another mesh (or none yet) flags nothing.
    const bool flagged =
        m.cellUnheld.contains(1, 1) && m.cellUnheld.contains(m.rowCount, m.colCount);
    for (const int e : g.elements) {
        const int r = (e - 1) / m.colCount + 1;
        const int c = (e - 1) % m.colCount + 1;
        state.Add(static_cast<long long>(m.cellState(r, c)));
        stress.Add(m.cellStress(r, c));
        potential.Add(m.cellPotential(r, c));
        unheld.Add(flagged && m.cellUnheld(r, c) != kFalse ? 1LL : 0LL);
    }
    xml.writeStartElement(QStringLiteral("CellData"));
    xml.writeAttribute(QStringLiteral("Scalars"), QStringLiteral("stress"));
    DataArray(xml, "Int32", "state", 1, state);
    DataArray(xml, "Float64", "stress", 1, stress);
    DataArray(xml, "Float64", "potential", 1, potential);
    DataArray(xml, "Int32", "unheld", 1, unheld);
    xml.writeEndElement();
}

void WriteGeometry(QXmlStreamWriter& xml, const ModelState& m, const Grid& g) {
    ValueText points(6);
    for (const int n : g.nodes) {
        points.Add(m.nodeXY(n, 1));
        points.Add(m.nodeXY(n, 2));
        points.Add(0.0);
    }
    xml.writeStartElement(QStringLiteral("Points"));
    DataArray(xml, "Float64", nullptr, 3, points);
    xml.writeEndElement();

    ValueText connectivity(8), offsets(8), types(16);
    long long end = 0;
    for (const int e : g.elements) {
        for (int k = 1; k <= 4; ++k) {  // counter-clockwise from the lower left, as VTK's quad
            connectivity.Add(g.pointOf[static_cast<std::size_t>(m.elementNode(e, k))]);
        }
        end += 4;
        offsets.Add(end);
        types.Add(static_cast<long long>(kVtkQuad));
    }
    xml.writeStartElement(QStringLiteral("Cells"));
    DataArray(xml, "Int64", "connectivity", 1, connectivity);
    DataArray(xml, "Int64", "offsets", 1, offsets);
    DataArray(xml, "UInt8", "types", 1, types);
    xml.writeEndElement();
}

}  // namespace

std::string FormatVtu(const ModelState& m) {
    const Grid g = MaterialGrid(m);
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("VTKFile"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("UnstructuredGrid"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeAttribute(QStringLiteral("byte_order"), QStringLiteral("LittleEndian"));
    xml.writeAttribute(QStringLiteral("header_type"), QStringLiteral("UInt64"));
    xml.writeStartElement(QStringLiteral("UnstructuredGrid"));
    xml.writeStartElement(QStringLiteral("Piece"));
    xml.writeAttribute(QStringLiteral("NumberOfPoints"), QString::number(g.nodes.size()));
    xml.writeAttribute(QStringLiteral("NumberOfCells"), QString::number(g.elements.size()));
    WritePointData(xml, m, g);
    WriteCellData(xml, m, g);
    WriteGeometry(xml, m, g);
    xml.writeEndElement();  // Piece
    xml.writeEndElement();  // UnstructuredGrid
    xml.writeEndElement();  // VTKFile
    xml.writeEndDocument();
    return bytes.toStdString();
}

std::optional<Message> WriteVtu(const ModelState& model, bool hasResults, const std::string& path) {
    if (auto refusal = CheckExportable(model, hasResults)) {
        return refusal;
    }
    std::string text;
    try {
        text = FormatVtu(model);
    } catch (const IndexError&) {
        return Warning({Phrase{MessageCode::ExportNodeNumbersMismatch, {}},
                        Phrase{MessageCode::ReviewModel, {}}});
    }
    return WriteExportFile(path, text);
}

}  // namespace vost
