/*
 * Registers the document's fonts under the resource names F0, F1, ... and writes their font
 * objects. A standard font is written as soon as it is added: a Japanese variant as a Type0 font,
 * its CIDFontType2 descendant and a descriptor, and a Type1 font as a single object. An embedded
 * font only reserves its object numbers when it is registered. WriteEmbeddedFonts writes those
 * objects later under the reserved numbers. Each entry's Reference points at the first object
 * written or reserved for it.
 */
#include "pdf/PDF_Font.h"
#include "platform/Messages.h"

namespace {

// What tells the eight Japanese variants apart.
struct CIDVariant {
    const char* BaseFont;
    const char* Flags;
    const char* Stem;
    const char* ItalicAngle;
};

// Indexed by the font type itself (WriteCIDFont receives FontType as Variant), so the order of
// these rows must follow the Japanese members of TPDFFontType.
constexpr CIDVariant kCIDVariants[8] = {
    {"MS-Gothic", "5", "91", "0"},
    {"MS-Gothic,Bold", "262149", "159", "0"},
    {"MS-Gothic,Italic", "69", "91", "-11"},
    {"MS-Gothic,BoldItalic", "262213", "159", "-11"},
    {"MS-Mincho", "7", "91", "0"},
    {"MS-Mincho,Bold", "262151", "159", "0"},
    {"MS-Mincho,Italic", "71", "91", "-11"},
    {"MS-Mincho,BoldItalic", "262215", "159", "-11"},
};

// Indexed by FontType - ftCourier, so the order must follow the Type1 members of TPDFFontType; for
// example, ftCourier picks "Courier".
constexpr const char* kType1Names[12] = {
    "Courier", "Courier-Bold", "Courier-BoldOblique", "Courier-Oblique",
    "Helvetica", "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique",
    "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
};

} // namespace

std::string GetType1FontName(int Index)
{
    // Gives an empty name for any index outside 0..11.
    return Index >= 0 && Index < 12 ? kType1Names[Index] : "";
}

int TPDFFontObjList::Add(const TPDFFontEntry& Entry)
{
    // Each entry is allocated on its own, so the pointers returned by AddFont and AddEmbeddedFont
    // stay valid when the vector reallocates.
    Entries.push_back(std::make_unique<TPDFFontEntry>(Entry));
    return Count() - 1;
}

TPDFFontEntry& TPDFFontObjList::Items(int32_t Index)
{
    // An empty list gets its own message, so a lookup before anything was added can be told apart
    // from a bad index.
    if (Entries.empty())
        throw EListError(Tr("オブジェクトは作成されていません。"));
    if (Index < 0 || Index >= Count())
        throw EListError(Tr("Indexの指定が不正です。(%1)", Index));
    return *Entries[static_cast<size_t>(Index)];
}

TPDFFontManager::TPDFFontManager(TStream* ObjStream_, TPDFObjMemManager* ObjTable_)
    : ObjStream(ObjStream_), ObjTable(ObjTable_)
{
}

PPDFFontEntry TPDFFontManager::AddFont(TPDFFontType FontType)
{
    if (FontType > ftTimesBoldItalic)
        throw EInvalidOperation(Tr("値が不正です。"));
    // One bit per font type in AddedTypes, so adding the same standard font twice throws.
    uint32_t bit = 1u << FontType;
    if (AddedTypes & bit)
        throw EInvalidOperation(Tr("このフォントはすでに追加されています。"));
    AddedTypes |= bit;

    TPDFFontEntry entry;
    // Taken before anything is written, so it names the first object that WriteAddedFont writes
    // next.
    entry.Reference = IntToStr(ObjTable->Count + 1) + " 0 R";
    // Counts every entry, embedded fonts included, so names stay unique across both kinds.
    entry.Name = "F" + IntToStr(Count());
    entry.FontType = FontType;
    int index = FontList.Add(entry);
    // WriteAddedFont reads the last entry, so it must run after Add.
    WriteAddedFont();
    return &FontList.Items(index);
}

void TPDFFontManager::WriteAddedFont()
{
    const TPDFFontEntry& entry = FontList.Items(Count() - 1);
    if (entry.FontType <= ftMinchoBoldItalic)
        WriteCIDFont(entry.Name, entry.FontType);
    else
        WriteType1Font(entry.Name, entry.FontType - ftCourier);
}

void TPDFFontManager::WriteCIDFont(const std::string& Name, int Variant)
{
    const CIDVariant& v = kCIDVariants[Variant];
    const std::string base = v.BaseFont;
    // The Type0 font refers to its descendant as n + 1 and the descendant to its descriptor as n +
    // 2, so these three objects must be written in this order, one number each.
    const int32_t n = ObjTable->Count + 1;

    WritePDFObject(*ObjStream, *ObjTable,
                   "<<\n/Type /Font\n/Name /" + Name + "\n/Subtype /Type0\n/BaseFont /" + base
                       + "\n/DescendantFonts [" + IntToStr(n + 1)
                       + " 0 R]\n/Encoding /90ms-RKSJ-H\n>>\n");

    WritePDFObject(*ObjStream, *ObjTable,
                   "<<\n/Type /Font\n/Subtype /CIDFontType2\n/BaseFont /" + base
                       + "\n/WinCharSet 128\n/FontDescriptor " + IntToStr(n + 2)
                       + " 0 R\n/CIDSystemInfo\n<<\n/Registry(Adobe) /Ordering(Japan1) /Supplement 2\n"
                         ">>\n/DW 1000\n/W [\n231 389 500\n631 631 500\n]\n>>\n");

    WritePDFObject(*ObjStream, *ObjTable,
                   "<<\n/Type /FontDescriptor\n/FontName /" + base + "\n/Flags " + v.Flags
                       + "\n/FontBBox [ -100 -141 1100 1000 ]\n/MissingWidth 500\n/StemV "
                       + v.Stem + "\n/StemH " + v.Stem + "\n/ItalicAngle " + v.ItalicAngle
                       + "\n/CapHeight 859\n/XHeight 430\n/Ascent 859\n/Descent -141\n"
                         "/Leading 0\n/MaxWidth 1000\n/AvgWidth 500\n"
                         "/Style << /Panose <000000000000000000000000> >>\n>>\n");
}

void TPDFFontManager::WriteType1Font(const std::string& Name, int Index)
{
    WritePDFObject(*ObjStream, *ObjTable,
                   "<<\n/Type /Font\n/Name /" + Name + "\n/Subtype /Type1\n/BaseFont /"
                       + GetType1FontName(Index) + "\n/Encoding /WinAnsiEncoding\n>>\n");
}

PPDFFontEntry TPDFFontManager::AddEmbeddedFont(std::unique_ptr<TPDFEmbeddedFont> Font)
{
    if (!Font)
        throw EInvalidPointer("オブジェクトハンドルが不正です。");
    TPDFFontEntry Entry;
    // The Type0 font is the first of the reserved numbers, so the entry's reference points to it.
    const int32_t First = ObjTable->Count + 1;
    Entry.Reference = IntToStr(First) + " 0 R";
    Entry.Name = "F" + IntToStr(Count());
    Entry.Embedded = Font.get();
    // The manager owns the font; Entry.Embedded is only a borrowed pointer that lives as long as
    // Embedded_.
    Embedded_.push_back({std::move(Font), First, Entry.Name});
    // Reserves ObjectCount numbers (5, or 6 with a byte encoding) by raising Count, with the table
    // grown for each one. WriteObjects later fills them starting at First.
    for (int I = 0; I < Embedded_.back().Font->ObjectCount(); ++I) {
        ++ObjTable->Count;
        ObjTable->CheckCapacity();
    }
    const int Index = FontList.Add(Entry);
    return &FontList.Items(Index);
}

void TPDFFontManager::WriteEmbeddedFonts()
{
    // Must run only once every page has drawn its text, since each font builds its subset from the
    // glyphs used so far.
    for (TEmbedded& E : Embedded_)
        E.Font->WriteObjects(*ObjStream, *ObjTable, E.First, E.Name);
}
