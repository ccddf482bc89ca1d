/*
 * Builds the whole drawing in memory as one string and then writes it to disk in a single step.
 * FormatDxf passes one DxfText by reference through helpers that each append a section, a table or
 * an entity, so the order of the calls is the order of the file. The helpers share no other state
 * and are tied together by handles: an object states its own and names its owner's. WriteDxf goes
 * first through the export checks, then the tracing and formatting, and last the file replacement.
 */
#include "export/DxfFile.h"

#include <cstdio>

#include "export/ExportChecks.h"
#include "export/ExportFile.h"
#include "export/PlainDecimal.h"

namespace vost {

namespace {

// Handles of the fixed objects; the entities follow from kFirstEntity.
enum Handle : unsigned {
    kBlockRecordTable = 0x1,
    kLayerTable = 0x2,
    kStyleTable = 0x3,
    kLtypeTable = 0x5,
    kViewTable = 0x6,
    kUcsTable = 0x7,
    kVportTable = 0x8,
    kAppidTable = 0x9,
    kDimstyleTable = 0xA,
    kRootDictionary = 0xC,
    kGroupDictionary = 0xD,
    kActiveVport = 0x20,
    kByBlock = 0x21,
    kByLayer = 0x22,
    kContinuous = 0x23,
    kLayer0 = 0x24,
    kLayerOutline = 0x25,
    kStandardStyle = 0x26,
    kAcadAppid = 0x27,
    kStandardDimstyle = 0x28,
    kModelSpaceRecord = 0x29,
    kPaperSpaceRecord = 0x2A,
    kModelSpaceBlock = 0x2B,
    kModelSpaceEnd = 0x2C,
    kPaperSpaceBlock = 0x2D,
    kPaperSpaceEnd = 0x2E,
    kLayerHoles = 0x2F,
    // Fixed handles must be distinct and stay below this value: entity handles count up from here
    // with no check for a clash. The highest fixed one is 0x2F.
    kFirstEntity = 0x100,
};

constexpr const char* kOutlineLayer = "OUTLINE";
constexpr const char* kHolesLayer = "HOLES";

// Group code and value pairs, one line each, CR LF as CAD programs write them.
class DxfText {
  public:
    // The code is padded to three columns, so 0 becomes two spaces and a 0. The value goes in as
    // it is: a line break inside it would shift every later pair, because readers tell codes from
    // values by line position alone.
    void Pair(int code, const std::string& value) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%3d", code);
        text_ += buffer;
        text_ += "\r\n";
        text_ += value;
        text_ += "\r\n";
    }
    void Int(int code, long value) { Pair(code, std::to_string(value)); }
    void Hex(int code, unsigned handle) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%X", handle);
        Pair(code, buffer);
    }
    // Reals in plain decimal notation, the shortest that reads back to the same double.
    void Real(int code, double value) {
        // PlainDecimal writes whole numbers without a point, so 100 comes out as "100" and becomes
        // "100.0" here, while 0.25 stays as it is. Group codes for reals thus always carry a
        // decimal point.
        std::string text = PlainDecimal(value);
        if (text.find('.') == std::string::npos) {
            text += ".0";
        }
        Pair(code, text);
    }
    // The three coordinates of a point lie ten group codes apart: code 10 gives groups 10, 20 and
    // 30. The drawing is flat, so z is always 0.
    void Point(int code, double x, double y) {
        Real(code, x);
        Real(code + 10, y);
        Real(code + 20, 0.0);
    }
    void Variable(const char* name) { Pair(9, name); }
    const std::string& str() const { return text_; }

  private:
    std::string text_;
};

// The header comes before the entities, yet handleSeed must lie above every handle used after it,
// so the caller works it out in advance from the number of loops.
void Header(DxfText& d, const ModelState& m, unsigned handleSeed) {
    d.Pair(0, "SECTION");
    d.Pair(2, "HEADER");
    d.Variable("$ACADVER");
    d.Pair(1, "AC1015");
    d.Variable("$DWGCODEPAGE");
    d.Pair(3, "ANSI_1252");
    d.Variable("$INSBASE");
    d.Point(10, 0, 0);
    d.Variable("$EXTMIN");
    d.Point(10, m.domainXMin, m.domainYMin);
    d.Variable("$EXTMAX");
    d.Point(10, m.domainXMax, m.domainYMax);
    d.Variable("$LIMMIN");
    // Limits are two-dimensional, so they are written as two reals; Point would add a group 30.
    d.Real(10, m.domainXMin);
    d.Real(20, m.domainYMin);
    d.Variable("$LIMMAX");
    d.Real(10, m.domainXMax);
    d.Real(20, m.domainYMax);
    d.Variable("$LUNITS");
    d.Int(70, 2);  // decimal
    d.Variable("$INSUNITS");
    d.Int(70, 4);  // millimetres
    d.Variable("$MEASUREMENT");
    d.Int(70, 1);  // metric
    d.Variable("$HANDSEED");
    d.Hex(5, handleSeed);
    d.Pair(0, "ENDSEC");
}

// Opens a table and leaves it open: the caller adds the records and the closing ENDTAB. `entries`
// is not derived from them, so it has to be changed by hand whenever a record is added or removed.
void TableStart(DxfText& d, const char* name, unsigned handle, int entries) {
    d.Pair(0, "TABLE");
    d.Pair(2, name);
    d.Hex(5, handle);
    d.Hex(330, 0);
    d.Pair(100, "AcDbSymbolTable");
    d.Int(70, entries);
}

// The groups that table records have in common. Those special to a type must follow straight after
// the call, since the next group 0 starts another object.
void Record(DxfText& d, const char* type, unsigned handle, unsigned table, const char* subclass,
            const char* name) {
    d.Pair(0, type);
    d.Hex(5, handle);
    d.Hex(330, table);
    d.Pair(100, "AcDbSymbolTableRecord");
    d.Pair(100, subclass);
    d.Pair(2, name);
    d.Int(70, 0);
}

void Vports(DxfText& d, const ModelState& m) {
    TableStart(d, "VPORT", kVportTable, 1);
    Record(d, "VPORT", kActiveVport, kVportTable, "AcDbViewportTableRecord", "*ACTIVE");
    d.Real(10, 0);
    d.Real(20, 0);
    d.Real(11, 1);
    d.Real(21, 1);
    d.Real(12, (m.domainXMin + m.domainXMax) / 2);
    d.Real(22, (m.domainYMin + m.domainYMax) / 2);
    const double height = m.domainYMax - m.domainYMin;
    const double width = m.domainXMax - m.domainXMin;
    // The view is centred on the domain and a tenth taller than it: a height of 50 gives 55. Group
    // 41 is the width to height ratio, 2 for a domain of 100 by 50. The 1.0 values keep a flat or
    // empty domain from giving a zero height or a division by zero.
    d.Real(40, height > 0 ? height * 1.1 : 1.0);
    d.Real(41, height > 0 && width > 0 ? width / height : 1.0);
    d.Pair(0, "ENDTAB");
}

void Ltypes(DxfText& d) {
    TableStart(d, "LTYPE", kLtypeTable, 3);
    const std::pair<unsigned, const char*> types[] = {
        {kByBlock, "ByBlock"}, {kByLayer, "ByLayer"}, {kContinuous, "Continuous"}};
    for (const auto& [handle, name] : types) {
        Record(d, "LTYPE", handle, kLtypeTable, "AcDbLinetypeTableRecord", name);
        // No dash elements and a pattern length of 0 follow for each of the three; only Continuous
        // gets a description.
        d.Pair(3, handle == kContinuous ? "Solid line" : "");
        d.Int(72, 65);
        d.Int(73, 0);
        d.Real(40, 0);
    }
    d.Pair(0, "ENDTAB");
}

void Layers(DxfText& d) {
    TableStart(d, "LAYER", kLayerTable, 3);
    struct Layer {
        unsigned handle;
        const char* name;
        int colour;
    };
    // Holes in red (ACI 1), so that they stand out from the material's boundary.
    const Layer layers[] = {
        {kLayer0, "0", 7}, {kLayerOutline, kOutlineLayer, 7}, {kLayerHoles, kHolesLayer, 1}};
    for (const auto& [handle, name, colour] : layers) {
        Record(d, "LAYER", handle, kLayerTable, "AcDbLayerTableRecord", name);
        d.Int(62, colour);
        // Refers to a line type by name, so it must match a record that Ltypes writes.
        d.Pair(6, "Continuous");
        d.Int(370, -3);  // default line weight
    }
    d.Pair(0, "ENDTAB");
}

void Styles(DxfText& d) {
    TableStart(d, "STYLE", kStyleTable, 1);
    Record(d, "STYLE", kStandardStyle, kStyleTable, "AcDbTextStyleTableRecord", "Standard");
    d.Real(40, 0);
    d.Real(41, 1);
    d.Real(50, 0);
    d.Int(71, 0);
    d.Real(42, 2.5);
    d.Pair(3, "txt");
    d.Pair(4, "");
    d.Pair(0, "ENDTAB");
}

// Tables without records are still written, with a count of 0.
void OtherTables(DxfText& d) {
    TableStart(d, "VIEW", kViewTable, 0);
    d.Pair(0, "ENDTAB");
    TableStart(d, "UCS", kUcsTable, 0);
    d.Pair(0, "ENDTAB");
    TableStart(d, "APPID", kAppidTable, 1);
    Record(d, "APPID", kAcadAppid, kAppidTable, "AcDbRegAppTableRecord", "ACAD");
    d.Pair(0, "ENDTAB");

    TableStart(d, "DIMSTYLE", kDimstyleTable, 1);
    // This table has a subclass marker of its own after the common opening, and its record is
    // written out by hand because Record would put the handle in group 5.
    d.Pair(100, "AcDbDimStyleTable");
    d.Int(71, 0);
    d.Pair(0, "DIMSTYLE");
    d.Hex(105, kStandardDimstyle);  // dimension styles carry their handle in group 105
    d.Hex(330, kDimstyleTable);
    d.Pair(100, "AcDbSymbolTableRecord");
    d.Pair(100, "AcDbDimStyleTableRecord");
    d.Pair(2, "Standard");
    d.Int(70, 0);
    d.Pair(0, "ENDTAB");

    // These two records own the blocks written later, and the model space one also owns every
    // polyline.
    TableStart(d, "BLOCK_RECORD", kBlockRecordTable, 2);
    Record(d, "BLOCK_RECORD", kModelSpaceRecord, kBlockRecordTable, "AcDbBlockTableRecord",
           "*Model_Space");
    Record(d, "BLOCK_RECORD", kPaperSpaceRecord, kBlockRecordTable, "AcDbBlockTableRecord",
           "*Paper_Space");
    d.Pair(0, "ENDTAB");
}

// The begin and end markers are separate objects, each with its own handle, both owned by the
// block record. `name` must equal the name in that record. Nothing is written between the markers:
// the outline itself goes into the ENTITIES section.
void Block(DxfText& d, const char* name, unsigned record, unsigned begin, unsigned end,
           bool paper) {
    d.Pair(0, "BLOCK");
    d.Hex(5, begin);
    d.Hex(330, record);
    d.Pair(100, "AcDbEntity");
    if (paper) {
        // Group 67 marks an object as belonging to paper space; model space leaves it out.
        d.Int(67, 1);
    }
    d.Pair(8, "0");
    d.Pair(100, "AcDbBlockBegin");
    d.Pair(2, name);
    d.Int(70, 0);
    d.Point(10, 0, 0);
    d.Pair(3, name);
    d.Pair(1, "");
    d.Pair(0, "ENDBLK");
    d.Hex(5, end);
    d.Hex(330, record);
    d.Pair(100, "AcDbEntity");
    if (paper) {
        d.Int(67, 1);
    }
    d.Pair(8, "0");
    d.Pair(100, "AcDbBlockEnd");
}

void Polyline(DxfText& d, const OutlineLoop& loop, unsigned handle) {
    d.Pair(0, "LWPOLYLINE");
    d.Hex(5, handle);
    d.Hex(330, kModelSpaceRecord);
    d.Pair(100, "AcDbEntity");
    d.Pair(8, loop.hole ? kHolesLayer : kOutlineLayer);
    d.Pair(100, "AcDbPolyline");
    // The count must equal the number of vertex pairs below. As the closed flag joins the last
    // corner to the first, a square has a count of 4 and its first corner is not repeated.
    d.Int(90, static_cast<long>(loop.corners.size()));
    d.Int(70, 1);  // closed
    d.Real(43, 0);
    for (const OutlinePoint& p : loop.corners) {
        d.Real(10, p.x);
        d.Real(20, p.y);
    }
}

// The root dictionary has no owner (handle 0) and a single entry, ACAD_GROUP, which points to an
// empty dictionary that names the root as its owner.
void Objects(DxfText& d) {
    d.Pair(0, "SECTION");
    d.Pair(2, "OBJECTS");
    d.Pair(0, "DICTIONARY");
    d.Hex(5, kRootDictionary);
    d.Hex(330, 0);
    d.Pair(100, "AcDbDictionary");
    d.Int(281, 1);
    d.Pair(3, "ACAD_GROUP");
    d.Hex(350, kGroupDictionary);
    d.Pair(0, "DICTIONARY");
    d.Hex(5, kGroupDictionary);
    d.Hex(330, kRootDictionary);
    d.Pair(100, "AcDbDictionary");
    d.Int(281, 1);
    d.Pair(0, "ENDSEC");
}

}  // namespace

std::string FormatDxf(const Outline& outline, const ModelState& m) {
    // The next free handle after the entities: three loops take 0x100 to 0x102, so the seed is
    // 0x103. This holds only while each loop takes exactly one handle in the ENTITIES loop below.
    const unsigned handleSeed = kFirstEntity + static_cast<unsigned>(outline.loops.size());
    DxfText d;
    Header(d, m, handleSeed);
    d.Pair(0, "SECTION");
    d.Pair(2, "CLASSES");
    d.Pair(0, "ENDSEC");
    d.Pair(0, "SECTION");
    d.Pair(2, "TABLES");
    Vports(d, m);
    Ltypes(d);
    Layers(d);
    Styles(d);
    OtherTables(d);
    d.Pair(0, "ENDSEC");
    d.Pair(0, "SECTION");
    d.Pair(2, "BLOCKS");
    Block(d, "*Model_Space", kModelSpaceRecord, kModelSpaceBlock, kModelSpaceEnd, false);
    Block(d, "*Paper_Space", kPaperSpaceRecord, kPaperSpaceBlock, kPaperSpaceEnd, true);
    d.Pair(0, "ENDSEC");
    d.Pair(0, "SECTION");
    d.Pair(2, "ENTITIES");
    unsigned handle = kFirstEntity;
    for (const OutlineLoop& loop : outline.loops) {
        Polyline(d, loop, handle++);
    }
    d.Pair(0, "ENDSEC");
    Objects(d);
    d.Pair(0, "EOF");
    return d.str();
}

std::optional<Message> WriteDxf(const ModelState& model, bool hasResults, const std::string& path) {
    if (auto refusal = CheckExportable(model, hasResults)) {
        return refusal;
    }
    std::string text;
    // The text is complete before the file is touched, so a failure in tracing leaves an existing
    // file as it was. Only IndexError becomes a message; other exceptions go on to the caller.
    try {
        text = FormatDxf(TraceOutline(model), model);
    } catch (const IndexError&) {
        return Warning({Phrase{MessageCode::ExportArraysMismatchGrid, {}},
                        Phrase{MessageCode::ReviewModel, {}}});
    }
    return WriteExportFile(path, text);
}

}  // namespace vost
