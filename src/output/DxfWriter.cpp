/*
 * Builds an ASCII DXF drawing as one byte array by writing group-code and value pairs in section
 * order: HEADER, an empty CLASSES, TABLES, BLOCKS, ENTITIES and OBJECTS, then EOF. DxfText holds
 * the growing text and formats each kind of value. The helper functions write the fixed table
 * records and blocks, all with handles below FirstEntityHandle. DxfDocument adds one closed
 * polyline per outline polygon, with handles counted up from FirstEntityHandle.
 */
#include "DxfWriter.h"

#include "InkOutlines.h"

namespace vermilion {

namespace {

// Handles below this one belong to the fixed tables, blocks and objects;
// entities are numbered from it.
constexpr unsigned FirstEntityHandle = 0x100;

// Accumulates the whole document; every value goes out as a group-code line followed by a value
// line, each ended by a newline.
class DxfText {
public:
    // For example, code(8, "SEAL") appends "8\nSEAL\n".
    void code(int group, const QByteArray& value)
    {
        m_bytes += QByteArray::number(group);
        m_bytes += '\n';
        m_bytes += value;
        m_bytes += '\n';
    }
    void code(int group, const char* value) { code(group, QByteArray(value)); }
    // Always four decimals, so 12.34567 is written as "12.3457" and 0 as "0.0000".
    void number(int group, double value) { code(group, QByteArray::number(value, 'f', 4)); }
    void integer(int group, long long value) { code(group, QByteArray::number(value)); }
    // Handles are upper-case hex with no prefix: 0x1F goes out as "1F" and 0 as "0".
    void handle(int group, unsigned value) { code(group, QByteArray::number(value, 16).toUpper()); }
    QByteArray& bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Opens a symbol table with its own handle, owner 0 and, under group 70, the number of records
// that follow before ENDTAB; every caller passes the count of records it then writes.
void BeginTable(DxfText& out, const char* name, unsigned handle, int count)
{
    out.code(0, "TABLE");
    out.code(2, name);
    out.handle(5, handle);
    out.handle(330, 0);
    out.code(100, "AcDbSymbolTable");
    out.integer(70, count);
}

// Common head of every table record; the owner must equal the handle that BeginTable gave the
// record's table.
void Record(DxfText& out, const char* type, unsigned handle, unsigned owner, const char* subclass)
{
    out.code(0, type);
    out.handle(5, handle);
    out.handle(330, owner);
    out.code(100, "AcDbSymbolTableRecord");
    out.code(100, subclass);
}

void LineType(DxfText& out, unsigned handle, const char* name, const char* description)
{
    // Owner 0x5 is the handle DxfDocument gives the LTYPE table, so the two must change together.
    Record(out, "LTYPE", handle, 0x5, "AcDbLinetypeTableRecord");
    out.code(2, name);
    out.integer(70, 0);
    out.code(3, description);
    out.integer(72, 65);
    out.integer(73, 0);
    out.number(40, 0);
}

void Layer(DxfText& out, unsigned handle, const char* name)
{
    // Owner 0x2 must match the LAYER table's handle in DxfDocument.
    Record(out, "LAYER", handle, 0x2, "AcDbLayerTableRecord");
    out.code(2, name);
    out.integer(70, 0);
    out.integer(62, 7);
    out.code(6, "Continuous");
}

// Writes an empty block definition, BLOCK directly followed by ENDBLK, both owned by the block
// record passed as owner; only the paper-space pair carries group 67 set to 1.
void Block(DxfText& out, unsigned handle, unsigned endHandle, unsigned owner, const char* name, bool paper)
{
    out.code(0, "BLOCK");
    out.handle(5, handle);
    out.handle(330, owner);
    out.code(100, "AcDbEntity");
    if (paper)
        out.integer(67, 1);
    out.code(8, "0");
    out.code(100, "AcDbBlockBegin");
    out.code(2, name);
    out.integer(70, 0);
    out.number(10, 0);
    out.number(20, 0);
    out.number(30, 0);
    out.code(3, name);
    out.code(1, "");
    out.code(0, "ENDBLK");
    out.handle(5, endHandle);
    out.handle(330, owner);
    out.code(100, "AcDbEntity");
    if (paper)
        out.integer(67, 1);
    out.code(8, "0");
    out.code(100, "AcDbBlockEnd");
}

} // namespace

QByteArray DxfDocument(const InkOutlines& outlines)
{
    constexpr unsigned ModelSpace = 0x1F;
    constexpr unsigned PaperSpace = 0x1B;
    // $HANDSEED must exceed every handle in the file; entities take handles from FirstEntityHandle
    // upward, so with 3 polygons they use 0x100 to 0x102 and the seed is 0x103.
    const unsigned nextHandle = FirstEntityHandle + unsigned(outlines.polygons.size());

    DxfText out;
    out.code(0, "SECTION");
    out.code(2, "HEADER");
    out.code(9, "$ACADVER");
    out.code(1, "AC1015");
    out.code(9, "$HANDSEED");
    out.handle(5, nextHandle);
    out.code(9, "$INSUNITS");
    out.integer(70, 4);
    out.code(9, "$MEASUREMENT");
    out.integer(70, 1);
    out.code(9, "$EXTMIN");
    out.number(10, 0);
    out.number(20, 0);
    out.number(30, 0);
    out.code(9, "$EXTMAX");
    // The extents span the frame from (0, 0) to its width and height in millimetres.
    out.number(10, outlines.widthMm);
    out.number(20, outlines.heightMm);
    out.number(30, 0);
    out.code(0, "ENDSEC");

    out.code(0, "SECTION");
    out.code(2, "CLASSES");
    out.code(0, "ENDSEC");

    out.code(0, "SECTION");
    out.code(2, "TABLES");
    BeginTable(out, "VPORT", 0x8, 0);
    out.code(0, "ENDTAB");
    BeginTable(out, "LTYPE", 0x5, 3);
    LineType(out, 0x14, "ByBlock", "");
    LineType(out, 0x15, "ByLayer", "");
    LineType(out, 0x16, "Continuous", "Solid line");
    out.code(0, "ENDTAB");
    BeginTable(out, "LAYER", 0x2, 2);
    Layer(out, 0x10, "0");
    Layer(out, 0x17, "SEAL");
    out.code(0, "ENDTAB");
    BeginTable(out, "STYLE", 0x3, 1);
    Record(out, "STYLE", 0x11, 0x3, "AcDbTextStyleTableRecord");
    out.code(2, "Standard");
    out.integer(70, 0);
    out.number(40, 0);
    out.number(41, 1);
    out.number(50, 0);
    out.integer(71, 0);
    out.number(42, 2.5);
    out.code(3, "txt");
    out.code(4, "");
    out.code(0, "ENDTAB");
    BeginTable(out, "VIEW", 0x6, 0);
    out.code(0, "ENDTAB");
    BeginTable(out, "UCS", 0x7, 0);
    out.code(0, "ENDTAB");
    BeginTable(out, "APPID", 0x9, 1);
    Record(out, "APPID", 0x12, 0x9, "AcDbRegAppTableRecord");
    out.code(2, "ACAD");
    out.integer(70, 0);
    out.code(0, "ENDTAB");
    BeginTable(out, "DIMSTYLE", 0xA, 0);
    out.code(100, "AcDbDimStyleTable");
    out.code(0, "ENDTAB");
    // These two record handles own the BLOCK and ENDBLK entries below, and the model-space one
    // owns every entity.
    BeginTable(out, "BLOCK_RECORD", 0x1, 2);
    Record(out, "BLOCK_RECORD", ModelSpace, 0x1, "AcDbBlockTableRecord");
    out.code(2, "*Model_Space");
    Record(out, "BLOCK_RECORD", PaperSpace, 0x1, "AcDbBlockTableRecord");
    out.code(2, "*Paper_Space");
    out.code(0, "ENDTAB");
    out.code(0, "ENDSEC");

    out.code(0, "SECTION");
    out.code(2, "BLOCKS");
    // Block handles 0x20/0x21 and 0x1C/0x1D stay below FirstEntityHandle, so they can't collide
    // with entity handles.
    Block(out, 0x20, 0x21, ModelSpace, "*Model_Space", false);
    Block(out, 0x1C, 0x1D, PaperSpace, "*Paper_Space", true);
    out.code(0, "ENDSEC");

    out.code(0, "SECTION");
    out.code(2, "ENTITIES");
    unsigned handle = FirstEntityHandle;
    for (const QPolygonF& polygon : outlines.polygons) {
        out.code(0, "LWPOLYLINE");
        out.handle(5, handle++);
        out.handle(330, ModelSpace);
        out.code(100, "AcDbEntity");
        out.code(8, "SEAL");
        out.code(100, "AcDbPolyline");
        // The vertex count must equal the number of 10/20 pairs written below.
        out.integer(90, polygon.size());
        out.integer(70, 1); // closed
        out.number(43, 0);
        for (const QPointF& point : polygon) {
            out.number(10, point.x());
            // y is flipped against the frame height so that it runs upward: in a 40 mm high frame,
            // y 10 becomes 30.
            out.number(20, outlines.heightMm - point.y());
        }
    }
    out.code(0, "ENDSEC");

    out.code(0, "SECTION");
    out.code(2, "OBJECTS");
    // The root dictionary 0xC has no owner and lists ACAD_GROUP as dictionary 0xD, which in turn
    // names 0xC as its owner.
    out.code(0, "DICTIONARY");
    out.handle(5, 0xC);
    out.handle(330, 0);
    out.code(100, "AcDbDictionary");
    out.integer(281, 1);
    out.code(3, "ACAD_GROUP");
    out.handle(350, 0xD);
    out.code(0, "DICTIONARY");
    out.handle(5, 0xD);
    out.handle(330, 0xC);
    out.code(100, "AcDbDictionary");
    out.integer(281, 1);
    out.code(0, "ENDSEC");
    out.code(0, "EOF");
    return out.bytes();
}

} // namespace vermilion
