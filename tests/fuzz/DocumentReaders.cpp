// ".ms2" documents and older ".mos" mosaics opened through the document, as the program
// opens them: one document for every input, as the program keeps one; and text palettes
// imported by a document of their own.
#include "Readers.h"

#include <string.h>

#include <memory>

#include "DocPaths.h"
#include "Paving.h"
#include "TextPalette.h"
#include "VitrolanDoc.h"

namespace fuzz
{
namespace
{

// Message-box hook: counts the message through NoteMessageBox instead of showing anything, and
// answers IDOK so the caller goes on as if the user had acknowledged it.
int CountMessage(LPCTSTR)
{
    NoteMessageBox();
    return IDOK;
}

// Built on the first call only. The hooks go into the static CVitrolanDoc::s_uiHooks before the
// document is constructed, and ImportingDocument calls this first so its own document finds them
// there too. Because one document serves every input, whatever an input leaves in it is what the
// next input meets.
CVitrolanDoc& SharedDocument()
{
    // Never destroyed: its destructor would write the fuzzed settings into the profile,
    // which the other test programs share.
    static CVitrolanDoc* s_pDoc = NULL;
    if (s_pDoc == NULL)
    {
        // Value-initialised so that any hook not assigned below is null; each assigned hook
        // answers without any window.
        DocUiHooks hooks = {};
        // A mix confirmation always gets 1, so code that asks goes on without a user.
        hooks.pfnConfirmMix = [] { return 1; };
        hooks.pfnRefreshImageBar = [] {};
        hooks.pfnPressImageBarButton = [](int) {};
        hooks.pfnEraseShape = [](CShpRectangle*) {};
        hooks.pfnMessageBox = CountMessage;
        // The grid-size dialog is counted like a message box and cancelled, leaving both sizes it
        // was handed untouched.
        hooks.pfnAskGridSize = [](int*, int*) -> INT_PTR {
            NoteMessageBox();
            return IDCANCEL;
        };
        hooks.pfnResetScroll = [] {};
        hooks.pfnResetImageBar = [] {};
        hooks.pfnRefreshTileBar = [] {};
        hooks.pfnShowPaletteBars = [] {};
        hooks.pfnRezoomShape = [](CShpRectangle*, int, int) {};
        hooks.pfnShowTilePaletteDialog = [](CVitrolanDoc*) {};
        hooks.pfnShowTilePaletteBar = [] {};
        CVitrolanDoc::s_uiHooks = hooks;
        s_pDoc = new CVitrolanDoc;
        // The program folder is the test's folder, so anything the document reads from or writes
        // under its folder stays there.
        s_pDoc->m_programFolder = ProgramFolder();
    }
    return *s_pDoc;
}

// ---- What a failed open must leave as it was -----------------------------------------------

struct Hasher
{
    // A 64-bit running hash. It starts from a fixed seed, and each byte is xored in and the result
    // multiplied by a fixed constant, wrapping modulo 2^64. The order in which fields are added
    // matters.
    uint64_t value = 0xCBF29CE484222325ull;
    void Add(const void* p, size_t n)
    {
        const BYTE* b = (const BYTE*)p;
        for (size_t i = 0; i < n; i++)
            value = (value ^ b[i]) * 0x100000001B3ull;
    }
    // Hashes the int's bytes in memory order.
    void Add(int n) { Add(&n, sizeof(n)); }
    // The length goes in before the characters, so that "ab" followed by "c" hashes differently
    // from "a" followed by "bc".
    void Add(const CString& s)
    {
        Add(s.GetLength());
        Add(s.GetString(), (size_t)s.GetLength() * sizeof(WCHAR));
    }
    // Adds the header fields and a flag for whether pixels exist, then the pixels. The pixel count
    // is size bytes for most types and three bytes per pixel for type 1. For example, a 24 x 16
    // map of type 0 with size 384 adds 384 bytes.
    void Add(const CRasterImage& image)
    {
        Add(image.type);
        Add(image.width);
        Add(image.height);
        Add((int)image.size);
        Add(image.data != NULL ? 1 : 0);
        if (image.data != NULL)
            Add(image.data, (size_t)image.size * (image.type == 1 ? 3 : 1));
    }
};

// Combines into one hash the version, the two texts, the sizes and the kind, the colour, value and
// font arrays byte for byte, and the three strings of each colour. A refused open that touched any
// of these shows up as a different value.
uint64_t HashPalette(const C2Palette& p)
{
    Hasher h;
    h.Add(p.m_version);
    h.Add(p.m_name);
    h.Add(p.m_description);
    h.Add(p.m_costDivisor);
    h.Add(p.m_tileSize);
    h.Add(p.m_jointWidth);
    h.Add(p.m_paletteKind);
    h.Add(p.m_colours, sizeof(p.m_colours));
    h.Add(p.m_values, sizeof(p.m_values));
    h.Add(p.m_symbolFonts, sizeof(p.m_symbolFonts));
    for (int i = 0; i < C2Palette::ColourCount; i++)
    {
        h.Add(p.m_colourNames[i]);
        h.Add(p.m_symbols[i]);
        h.Add(p.m_notes[i]);
    }
    return h.value;
}

// A snapshot of the document taken before an open and compared after a refused one. Plain values
// are kept by name so a change can be reported with its numbers; large parts are reduced to hashes
// and reported only by name.
struct DocState
{
    // The order of these 22 values matches both kNames and the array v built in the constructor.
    int values[22];
    CString strings[4];
    uint64_t working, committed, imagePalette, tilePalette, header, tables, clients;

    // i must be 0..21; nothing here checks it.
    static const char* ValueName(int i)
    {
        static const char* const kNames[] = {
            "m_cols", "m_rows", "m_colourCount", "m_version", "m_tileSize", "carplaquex",
            "carplaquey", "m_pavingType", "m_mixCount", "m_mixDirection", "m_allowedCount",
            "unites", "format", "taillecar", "intercar", "m_showJoints", "m_showPlaques",
            "numerosgrille", "grillescouleur", "responsive", "imprVignettes", "affichage"};
        return kNames[i];
    }

    explicit DocState(const CVitrolanDoc& d)
    {
        const int v[] = {d.m_cols, d.m_rows, d.m_colourCount, d.m_version, d.m_tileSize,
                         d.carplaquex, d.carplaquey, d.m_pavingType, d.m_mixCount,
                         d.m_mixDirection, d.m_allowedCount, d.unites, d.format, d.taillecar,
                         d.intercar, d.m_showJoints, d.m_showPlaques, d.numerosgrille,
                         d.grillescouleur, d.responsive, d.imprVignettes, d.affichage};
        // Ties the count of v to values: adding a field to v without growing values, or the
        // reverse, fails to compile.
        static_assert(sizeof(v) == sizeof(values), "every value has its name");
        memcpy(values, v, sizeof(values));
        strings[0] = d.m_path;
        strings[1] = d.m_saveName;
        strings[2] = d.palettefile;
        strings[3] = d.money;
        Hasher w, c, hd, t, cl;
        w.Add(d.m_workingMap);
        c.Add(d.m_committedMap);
        // Hashes the header m_bmpHeader points to, so the document must already hold one.
        hd.Add(d.m_bmpHeader, sizeof(*d.m_bmpHeader));
        t.Add(d.m_allowedColours, sizeof(d.m_allowedColours));
        t.Add(d.m_mixStart, sizeof(d.m_mixStart));
        t.Add(d.m_mixStep, sizeof(d.m_mixStep));
        t.Add(d.m_mixOptions, sizeof(d.m_mixOptions));
        t.Add(d.m_mixPercent, sizeof(d.m_mixPercent));
        // The customer strings and m_reservedValue share a single hash.
        for (const CString& s : d.m_clientStrings)
            cl.Add(s);
        cl.Add(d.m_reservedValue);
        working = w.value;
        committed = c.value;
        imagePalette = HashPalette(d.m_imagePalette);
        tilePalette = HashPalette(d.m_tilePalette);
        header = hd.value;
        tables = t.value;
        clients = cl.value;
    }

    // The fields that differ, or empty.
    std::string Changes(const DocState& after) const
    {
        // Builds a comma-separated list in which numbers appear as before -> after, for example
        // "m_cols 6 -> 0, working map".
        std::string strChanges;
        // The first item is added without a leading comma.
        auto note = [&strChanges](const std::string& what) {
            strChanges += strChanges.empty() ? what : ", " + what;
        };
        for (int i = 0; i < 22; i++)
            if (values[i] != after.values[i])
                note(std::string(ValueName(i)) + " " + std::to_string(values[i]) + " -> " +
                     std::to_string(after.values[i]));
        static const char* const kStrings[] = {"m_path", "m_saveName", "palettefile", "money"};
        for (int i = 0; i < 4; i++)
            if (strings[i] != after.strings[i])
                note(kStrings[i]);
        if (working != after.working)
            note("working map");
        if (committed != after.committed)
            note("committed map");
        if (imagePalette != after.imagePalette)
            note("image palette");
        if (tilePalette != after.tilePalette)
            note("tile palette");
        if (header != after.header)
            note("bitmap header");
        if (tables != after.tables)
            note("mixing tables");
        if (clients != after.clients)
            note("customer strings");
        return strChanges;
    }
};

// Both bounds are inclusive: InRange(1, 1, 1) is true.
bool InRange(int value, int nMin, int nMax)
{
    return value >= nMin && value <= nMax;
}

// A map must have pixels, be of type 0, measure 4 pixels per cell in each direction, and hold
// width times height bytes. For a grid of 6 x 4 that means 24 x 16 with size 384. An empty result
// means the map passed.
std::string CheckMap(const char* pszName, const CRasterImage& map, int cols, int rows)
{
    if (map.data == NULL || map.type != 0 || map.width != 4 * cols || map.height != 4 * rows ||
        map.size != (UINT)map.width * (UINT)map.height)
        return std::string(pszName) + " is " + std::to_string(map.width) + " x " +
               std::to_string(map.height) + (map.data == NULL ? " without pixels" : "") +
               " for a grid of " + std::to_string(cols) + " x " + std::to_string(rows);
    return std::string();
}

// What an open that succeeded must leave: a mosaic the rest of the program can work with.
std::string CheckOpenedMosaic(CVitrolanDoc& d, const CString& strPath)
{
    // An empty grid is reported before the maps are looked at.
    if (d.m_cols < 1 || d.m_rows < 1)
        return "opened a mosaic of " + std::to_string(d.m_cols) + " x " +
               std::to_string(d.m_rows) + " cells";
    // The committed map is checked only if the working map passed, so only the first fault found
    // is reported.
    std::string strFault = CheckMap("working map", d.m_workingMap, d.m_cols, d.m_rows);
    if (strFault.empty())
        strFault = CheckMap("committed map", d.m_committedMap, d.m_cols, d.m_rows);
    if (!strFault.empty())
        return strFault;
    // Both maps have passed CheckMap for the same grid by this point, so they are the same size
    // and comparing the working map's size in bytes stays inside both buffers.
    if (memcmp(d.m_workingMap.data, d.m_committedMap.data, d.m_workingMap.size) != 0)
        return "the working and committed maps differ after the open";
    // The count is range-checked before the loop below compares colour indices against it.
    if (!InRange(d.m_colourCount, 0, MaxColourCount))
        return "m_colourCount " + std::to_string(d.m_colourCount);
    // The colours in use are packed at the front of the image palette.
    d.CountTilesPerColour();
    // A colour counts as used when any of the five kind rows of m_tileCounts has a tile of it. It
    // must be used exactly when its index is below m_colourCount. With a count of 5, colours 0 to
    // 4 must each have tiles and every colour from 5 on must have none.
    for (int c = 0; c < C2Palette::ColourCount; c++)
    {
        bool bUsed = false;
        for (int t = 0; t < 5; t++)
            bUsed = bUsed || d.m_tileCounts[t][c] != 0;
        if (bUsed != (c < d.m_colourCount))
            return "colour " + std::to_string(c) + (bUsed ? " is" : " is not") +
                   " in use with m_colourCount " + std::to_string(d.m_colourCount);
    }
    struct Range
    {
        const char* name;
        int value, nMin, nMax;
    };
    // Each bound is inclusive. m_loaded must be exactly 1 and m_dirty exactly 0 after a successful
    // open.
    const Range ranges[] = {
        {"m_version", d.m_version, 0, Ms2CurrentVersion},
        {"m_tileSize", d.m_tileSize, 1, MaxTileDisplaySize},
        {"m_pavingType", d.m_pavingType, 0, PavingTypeCount - 1},
        {"m_mixCount", d.m_mixCount, 1, MaxMixCount},
        {"m_allowedCount", d.m_allowedCount, 0, MaxColourCount},
        {"unites", d.unites, 0, 1},
        {"format", d.format, 0, PaperFormatCount - 1},
        {"carplaquex", d.carplaquex, 1, MaxPlateTiles},
        {"carplaquey", d.carplaquey, 1, MaxPlateTiles},
        {"taillecar", d.taillecar, 1, MaxLength},
        {"intercar", d.intercar, 0, MaxLength},
        {"m_loaded", d.m_loaded, 1, 1},
        {"m_dirty", d.m_dirty, 0, 0},
    };
    for (const Range& r : ranges)
        if (!InRange(r.value, r.nMin, r.nMax))
            return std::string(r.name) + " is " + std::to_string(r.value);
    // Both m_saveName and m_path must equal the input path passed through CutExtension with ".ms2"
    // appended, and this holds for ".mos" inputs as well.
    const CString strSaveName = CutExtension(strPath) + L".ms2";
    if (d.m_saveName != strSaveName || d.m_path != strSaveName)
        return "save name " + Narrow(d.m_saveName) + ", path " + Narrow(d.m_path);
    return std::string();
}

// Used for both ".ms2" and ".mos" inputs. An accepted open must leave a workable mosaic, and a
// refused one must leave the shared document as it found it. Since the document persists, "as it
// found it" means whatever earlier inputs left behind.
Outcome OpenInDocument(const CString& strPath)
{
    CVitrolanDoc& d = SharedDocument();
    // The snapshot has to be taken before OnOpenDocument, which may change the document whether or
    // not it accepts the file.
    const DocState before(d);
    Outcome outcome;
    outcome.loaded = d.OnOpenDocument(strPath) != FALSE;
    if (outcome.loaded)
        outcome.fault = CheckOpenedMosaic(d, strPath);
    else
    {
        const std::string strChanges = before.Changes(DocState(d));
        if (!strChanges.empty())
            outcome.fault = "refused, but the document changed: " + strChanges;
    }
    return outcome;
}

// ---- Seeds -----------------------------------------------------------------------------------

const int kCols = 6;
// Together with kCols this gives 24 cells, numbered 0..23 in row order.
const int kRows = 4;

// Values of cell (col, row): every kind, a hole, border shapes, five colours.
void CellValues(int col, int row, int& shape, int& kind, int& a, int& b)
{
    // n is the cell's index in row order. kind cycles 0..6 and a cycles 0..4. Cell 9 is the hole.
    // Cells 3, 8, 13, 18 and 23 get shapes 4, 9, 2, 7 and 12, and all others are whole. For
    // example, n = 8 gives kind 1, shape 9, a 3 and b (24 + 1) % 5 = 0.
    const int n = col + kCols * row;
    kind = n % 7;
    shape = n == 9 ? ShapeHole : (n % 5 == 3 ? 1 + n % 12 : ShapeWhole);
    a = n % 5;
    b = (n * 3 + 1) % 5;
}

// A small mosaic in the document: split cells of every kind, a palette of named colours
// (two of the same colour, which the open merges) and the customer's data.
void FillDocument(CVitrolanDoc& d)
{
    d.m_cols = kCols;
    d.m_rows = kRows;
    // A type-0 map of 24 x 16 pixels: four pixels per cell in each direction, which is what
    // CheckMap expects after an open.
    d.m_committedMap.Create(0, 4 * kCols, 4 * kRows);
    for (int row = 0; row < kRows; row++)
        for (int col = 0; col < kCols; col++)
        {
            int shape, kind, a, b;
            CellValues(col, row, shape, kind, a, b);
            // The remaining arguments vary with a, b, col and row, so neighbouring cells differ in
            // every field.
            d.m_committedMap.SetCell(col, row, shape, kind, a, b, (a + 1) % 5, (b + 2) % 5,
                                     col % 3, row % 3, 1, 2);
        }
    // Entries 1 and 4 of kRgb below have the same colour.
    d.m_colourCount = 5;
    static const BYTE kRgb[5][3] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200},
                                    {240, 240, 240}, {30, 200, 30}};
    C2Palette& p = d.m_imagePalette;
    p.m_name = L"Ceramique-Mate";
    p.m_description = L"Fuzz seed";
    for (int c = 0; c < 5; c++)
    {
        p.m_colours[c].peRed = kRgb[c][0];
        p.m_colours[c].peGreen = kRgb[c][1];
        p.m_colours[c].peBlue = kRgb[c][2];
        p.m_colours[c].peFlags = 1;
        p.m_colourNames[c].Format(L"CM-%02d", c + 1);
        // The symbols run from "A" to "E", and the values from 1.25 to 6.25.
        p.m_symbols[c].Format(L"%c", L'A' + c);
        p.m_notes[c] = c == 2 ? L"Bleu roi" : L"";
        p.m_values[c] = 1.25 * (c + 1);
    }
    d.money = L"EUR";
    d.palettefile = L"Ceramique-Mate.pal";
    d.carplaquex = 3;
    d.carplaquey = 2;
    d.taillecar = 2000;
    d.intercar = 150;
    d.unites = 0;
    d.format = 1;
    d.direction = 1;
    d.m_pavingType = 2;
    d.m_tileSize = 8;
    d.m_mixCount = 4;
    d.m_mixDirection = 1;
    d.m_allowedCount = 3;
    // Only the first three table entries are set, matching m_allowedCount = 3; the mixing
    // percentages fill rows 0 and 1 only.
    for (int c = 0; c < 3; c++)
    {
        d.m_allowedColours[c] = c;
        d.m_mixStart[c] = 10 * c;
        d.m_mixStep[c] = 5;
        d.m_mixPercent[0][c] = 50;
        d.m_mixPercent[1][c] = 25;
    }
    // One name holds a letter outside ASCII.
    const LPCWSTR kClient[8] = {L"Dupont", L"Zo\u00EB", L"1 rue des Lilas", L"75001",
                                L"Paris", L"France", L"01 02 03 04 05", L""};
    for (int i = 0; i < 8; i++)
        d.m_clientStrings[i] = kClient[i];
    // Long enough for the string form's longer length prefix.
    d.m_clientStrings[7] = CString(L'x', 300);
    d.m_reservedValue = 7;
    // The header is zeroed first, so every field not set below stays 0.
    memset(d.m_bmpHeader, 0, sizeof(*d.m_bmpHeader));
    d.m_bmpHeader->biSize = sizeof(BITMAPINFOHEADER);
    d.m_bmpHeader->biWidth = kCols;
    d.m_bmpHeader->biHeight = kRows;
    d.m_bmpHeader->biBitCount = 8;
    d.m_bmpHeader->biPlanes = 1;
}

// Unicode strings go through CArchive's CString operator. ANSI strings are converted to the code
// page and written as a one-byte length followed by the bytes, with no terminator; "EUR", for
// example, becomes 3 then three bytes.
void StoreString(CArchive& ar, const CString& s, bool bAnsi)
{
    if (!bAnsi)
    {
        ar << s;
        return;
    }
    const CStringA strAnsi(s);
    ar << (BYTE)strAnsi.GetLength();
    ar.Write(strAnsi.GetString(), (UINT)strAnsi.GetLength());
}

// The map of an older layout: cells of 2 x 2 (before version 20) or 3 x 3 bytes (20).
void StoreOlderMap(CArchive& ar, int version)
{
    // Cells are 2 x 2 bytes before version 20 and 3 x 3 at version 20, so the map is 12 x 8 or 18
    // x 12 bytes. The type, width, height and byte count come first.
    const int block = version < 20 ? 2 : 3;
    const int width = block * kCols, height = block * kRows;
    ar << 0 << width << height << (UINT)(width * height);
    if (version >= 21)
        ar << 1;
    Bytes map((size_t)width * height, 0);
    for (int row = 0; row < kRows; row++)
        for (int col = 0; col < kCols; col++)
        {
            int shape, kind, a, b;
            CellValues(col, row, shape, kind, a, b);
            // The top-left byte of the cell. For example, with block 3, column 2 and row 1 the
            // offset is 1*3*18 + 2*3 = 60.
            BYTE* cell = map.data() + (size_t)row * block * width + (size_t)col * block;
            cell[0] = (BYTE)shape;
            cell[1] = (BYTE)(kind % 4);   // the older layouts know four kinds
            // In 2 x 2 cells shape and kind take the top row and colours A and B the row below. In
            // 3 x 3 cells colour A comes third in the top row and colour B sits under the shape.
            if (block == 2)
            {
                cell[width] = (BYTE)a;
                cell[width + 1] = (BYTE)b;
            }
            else
            {
                cell[2] = (BYTE)a;
                cell[width] = (BYTE)b;
            }
        }
    ar.Write(map.data(), (UINT)map.size());
}

// The palette of documents before version 20: no version, fonts, kind or notes.
void StoreShortPalette(CArchive& ar, const C2Palette& p)
{
    // Head fields, then name, symbol and value for each colour; the order must match what the
    // reader takes for these versions.
    ar << p.m_name << p.m_description << p.m_costDivisor << p.m_tileSize << p.m_jointWidth;
    for (int i = 0; i < C2Palette::ColourCount; i++)
    {
        ar << p.m_colours[i].peRed << p.m_colours[i].peGreen << p.m_colours[i].peBlue
           << p.m_colours[i].peFlags;
        ar << p.m_colourNames[i] << p.m_symbols[i] << p.m_values[i];
    }
}

// A document of an older version, in the layout the reader expects of it. The program
// writes only the current version; older files are written here field by field.
void StoreOlderDocument(CArchive& ar, CVitrolanDoc& d, int version, bool bAnsiStrings)
{
    // The fixed head of every version, in this order, before any string.
    ar << d.m_cols << d.m_rows << d.m_colourCount << d.carplaquex << d.carplaquey
       << d.m_showJoints << d.m_showPlaques << d.taillecar << d.intercar << d.coljoint
       << d.colfond << d.filet << d.impression << d.unites << d.format << d.direction
       << d.decalage << d.regles;
    // The money text is written into both of the first two string slots.
    StoreString(ar, d.money, bAnsiStrings);
    StoreString(ar, d.money, bAnsiStrings);
    StoreString(ar, d.palettefile, bAnsiStrings);
    // The version follows the three strings; every field after it depends on it.
    ar << version;
    const BITMAPINFOHEADER& h = *d.m_bmpHeader;
    // The bitmap header goes field by field with these widths and in this order, not as one block.
    ar << (int)h.biWidth << (int)h.biHeight << (UINT)h.biSizeImage << (int)h.biXPelsPerMeter
       << (int)h.biYPelsPerMeter << (WORD)h.biBitCount << (UINT)h.biClrImportant
       << (UINT)h.biClrUsed << (UINT)h.biCompression << (WORD)h.biPlanes << (UINT)h.biSize;
    // All 256 entries of each table are written, each with MaxMixCount percentages.
    for (int c = 0; c < 256; c++)
    {
        ar << d.m_allowedColours[c] << d.m_mixStart[c] << d.m_mixStep[c] << d.m_mixOptions[c];
        for (int m = 0; m < MaxMixCount; m++)
            ar << d.m_mixPercent[m][c];
    }
    ar << d.m_mixCount << d.m_mixDirection << d.m_allowedCount;
    // The fields gated by version: paving type and grid flags from 20, two print flags from 38,
    // the byte map up to 20 (the map's own Serialize later), the short palette before 20, the tile
    // size from 22, and the customer strings with the reserved value from 23.
    if (version >= 20)
        ar << d.m_pavingType << d.numerosgrille << d.grillescouleur;
    if (version >= 38)
        ar << d.responsive << d.imprVignettes;
    if (version <= 20)
        StoreOlderMap(ar, version);
    else
        d.m_committedMap.Serialize(ar, version);
    if (version < 20)
        StoreShortPalette(ar, d.m_imagePalette);
    else
        d.m_imagePalette.Serialize(ar);
    if (version >= 22)
        ar << d.m_tileSize;
    if (version >= 23)
    {
        for (const CString& s : d.m_clientStrings)
            ar << s;
        ar << d.m_reservedValue;
    }
}

// ---- Older mosaics: 8-bit (or fewer bits) bitmaps whose pixels are 2 x 2 cells ---------------

void Put16(Bytes& b, size_t at, int value)
{
    // Little-endian: the low byte first.
    b[at] = (BYTE)value;
    b[at + 1] = (BYTE)(value >> 8);
}

void Put32(Bytes& b, size_t at, DWORD value)
{
    // Little-endian: 0x1234, for example, becomes 34 12 00 00.
    for (int i = 0; i < 4; i++)
        b[at + i] = (BYTE)(value >> (8 * i));
}

// Builds a bitmap file: a 14-byte file header, an info header of infoSize bytes, tableEntries
// colour entries of 4 bytes each, then rows padded to whole 32-bit words. For a 4-bit image 12
// pixels wide, stride = (48 + 31) / 32 * 4 = 8 bytes. The height is written positive, and the
// compression field keeps its zero.
Bytes MakeBmp(int bits, int width, int height, int tableEntries, DWORD clrUsed, DWORD infoSize)
{
    const size_t tableOffset = 14 + infoSize;
    const size_t pixelOffset = tableOffset + 4 * (size_t)tableEntries;
    const size_t stride = ((size_t)width * bits + 31) / 32 * 4;
    Bytes b(pixelOffset + stride * height, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The file-header and info-header fields go at their standard BMP offsets: the file size at 2,
    // the pixel offset at 10, then the info size, width, height, planes, bit count, image size and
    // colours used.
    Put32(b, 2, (DWORD)b.size());
    Put32(b, 10, (DWORD)pixelOffset);
    Put32(b, 14, infoSize);
    Put32(b, 18, (DWORD)width);
    Put32(b, 22, (DWORD)height);
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    Put32(b, 34, (DWORD)(stride * height));
    Put32(b, 46, clrUsed);
    // Each entry differs from the others in blue, green and red; the fourth byte stays 0.
    for (int k = 0; k < tableEntries; k++)
    {
        b[tableOffset + 4 * k] = (BYTE)(255 - k);       // blue
        b[tableOffset + 4 * k + 1] = (BYTE)(k * 7);     // green
        b[tableOffset + 4 * k + 2] = (BYTE)k;           // red
    }
    // Pixel (x, y), rows in file order: shape and kind above colours A and B of each cell.
    const int mask = (1 << bits) - 1;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            const int cx = x / 2, cy = y / 2;
            int value;
            // Even rows: even pixels hold the shape (a hole where (cx + cy) % 5 is 4, otherwise 0)
            // and odd pixels the kind, 0..3. Odd rows hold colours A and B, 0..5.
            if (y % 2 == 0)
                value = x % 2 == 0 ? ((cx + cy) % 5 == 4 ? ShapeHole : 0) : (cx + 2 * cy) % 4;
            else
                value = x % 2 == 0 ? (cx + cy) % 6 : (cx * 3 + cy) % 6;
            value &= mask;
            // Pixels are packed from the high bit of each byte. With 4 bits and x = 3, bit is 12,
            // so the value lands in byte 1 with a shift of 8 - 4 - 4 = 0: the low nibble.
            const size_t bit = (size_t)x * bits;
            BYTE& byte = b[pixelOffset + (size_t)y * stride + bit / 8];
            byte |= (BYTE)(value << (8 - bits - bit % 8));
        }
    return b;
}

}   // namespace

void Ms2Seeds(std::vector<Seed>& seeds)
{
    // Written by a document of their own: the first input then meets a document as the
    // program starts with, that holds no mosaic yet.
    static CVitrolanDoc* s_pWriter = new CVitrolanDoc;
    CVitrolanDoc& d = *s_pWriter;
    FillDocument(d);
    // An empty file holds no mosaic: it is refused, and the document stays as it was.
    seeds.push_back({"empty", Bytes(), true});
    // The layout of the document's own Serialize.
    seeds.push_back({"v39", StoredBytes([&d](CArchive& ar) { d.Serialize(ar); })});
    struct Older
    {
        int version;
        bool ansi;
    };
    // The document is filled again before each older version, so every seed is written from the
    // same values. Only version 19 uses the one-byte ANSI strings.
    for (const Older& older : {Older{37, false}, Older{23, false}, Older{22, false},
                               Older{21, false}, Older{20, false}, Older{19, true}})
    {
        FillDocument(d);
        seeds.push_back({"v" + std::to_string(older.version) + (older.ansi ? "-ansi" : ""),
                         StoredBytes([&](CArchive& ar) {
                             StoreOlderDocument(ar, d, older.version, older.ansi);
                         })});
    }
}

Outcome RunMs2(const CString& strPath)
{
    return OpenInDocument(strPath);
}

void MosSeeds(std::vector<Seed>& seeds)
{
    // The arguments are bits, width, height, table entries, colours used and info-header size. The
    // seeds cover a full table, a 16-entry table with colours used set, a 124-byte info header,
    // and depths of 4, 2 and 1 bits. The 1-bit image is 34 pixels wide, so each row spills into a
    // second word and is padded to 8 bytes.
    seeds.push_back({"8bit-256", MakeBmp(8, 8, 6, 256, 0, 40)});
    seeds.push_back({"8bit-16-used", MakeBmp(8, 10, 4, 16, 16, 40)});
    seeds.push_back({"8bit-v5-header", MakeBmp(8, 6, 6, 256, 0, 124)});
    seeds.push_back({"4bit", MakeBmp(4, 12, 6, 16, 0, 40)});
    seeds.push_back({"2bit", MakeBmp(2, 10, 4, 4, 0, 40)});
    seeds.push_back({"1bit", MakeBmp(1, 34, 2, 2, 0, 40)});
}

Outcome RunMosInDocument(const CString& strPath)
{
    return OpenInDocument(strPath);
}

// ---- Text palettes, imported into the tile palette and a ".pal" file ----------------------

namespace
{

// The document that imports, with a program folder of its own whose "Palettes" holds no
// file between inputs. The hooks are the shared document's.
CVitrolanDoc& ImportingDocument()
{
    // Built once. SharedDocument runs first so the hooks are installed before this document is
    // constructed.
    static CVitrolanDoc* s_pDoc = NULL;
    if (s_pDoc == NULL)
    {
        SharedDocument();
        s_pDoc = new CVitrolanDoc;
        s_pDoc->m_programFolder = ProgramFolder() + L"text-palettes\\";
        // The result is ignored; when the folder already exists the call simply fails.
        CreateDirectoryW(s_pDoc->m_programFolder, NULL);
    }
    return *s_pDoc;
}

// Removes the files of the import's "Palettes"; their names.
std::vector<CString> TakePaletteFiles(const CVitrolanDoc& d)
{
    // Lists the entries of the "Palettes" folder, skips directories (including "." and ".."),
    // deletes each file and returns the names. A missing folder gives an empty list. Emptying the
    // folder here is what keeps it empty between inputs.
    std::vector<CString> names;
    const CString strFolder = d.m_programFolder + L"Palettes\\";
    WIN32_FIND_DATAW data;
    HANDLE hFind = FindFirstFileW(strFolder + L"*", &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        {
            names.push_back(data.cFileName);
            DeleteFileW(strFolder + data.cFileName);
        }
    while (FindNextFileW(hFind, &data));
    FindClose(hFind);
    return names;
}

// A text over line ends one of whose lines holds the separator: the mark of a stray quote
// that swallowed whole lines of the file.
bool HoldsSwallowedLines(const CString& strText)
{
    // A text without a line feed is never flagged, so a one-line name such as "Blue; dark" passes.
    if (strText.Find(L'\n') < 0)
        return false;
    // Each segment between line feeds is checked, the last one included. For "Bleu
    // nuit;BN;20;30;90\nVert", the first segment holds ';', so the result is true. When the text
    // ends in a line feed, the empty last segment is checked, and then iStart passes the length
    // and the loop ends.
    for (int iStart = 0; iStart <= strText.GetLength();)
    {
        int iEnd = strText.Find(L'\n', iStart);
        if (iEnd < 0)
            iEnd = strText.GetLength();
        if (strText.Mid(iStart, iEnd - iStart).Find(L';') >= 0)
            return true;
        iStart = iEnd + 1;
    }
    return false;
}

// What an import that succeeded must leave: a tile palette of its colours, tidy after them,
// none of them made of lines of the file, and the same palette in its file.
std::string CheckImportedPalette(CVitrolanDoc& d, const std::vector<CString>& files)
{
    // The colours in use must number from 1 to ColourCount.
    const C2Palette& p = d.m_tilePalette;
    const int n = d.m_tileColourCount;
    if (!InRange(n, 1, C2Palette::ColourCount))
        return "imported " + std::to_string(n) + " colours";
    for (int i = 0; i < C2Palette::ColourCount; i++)
    {
        // A copy, because Trim changes the string it is called on.
        CString strName = p.m_colourNames[i];
        const bool bBlank = strName.Trim().IsEmpty();
        const PaletteEntry& e = p.m_colours[i];
        // Every colour below n needs a name that is not blank after trimming. Every entry from n
        // on must have an empty name and symbol and black red, green and blue; notes are not
        // checked.
        if (i < n && bBlank)
            return "colour " + std::to_string(i) + " has no name";
        if (i >= n && (!p.m_colourNames[i].IsEmpty() || !p.m_symbols[i].IsEmpty() ||
                       e.peRed != 0 || e.peGreen != 0 || e.peBlue != 0))
            return "entry " + std::to_string(i) + " after the colours is not black and empty";
        if (HoldsSwallowedLines(p.m_colourNames[i]) || HoldsSwallowedLines(p.m_symbols[i]))
            return "colour " + std::to_string(i) + " holds lines with separators: " +
                   Narrow(p.m_colourNames[i].Left(60));
    }
    if (!InRange(p.m_tileSize, 1, MaxLength) || !InRange(p.m_jointWidth, 0, MaxLength))
        return "sizes " + std::to_string(p.m_tileSize) + ", " + std::to_string(p.m_jointWidth);
    // The import must have written exactly one file, named after the palette with ".pal" appended.
    const CString strFile = p.m_name + L".pal";
    if (files.size() != 1 || files[0] != strFile)
        return "the palette folder holds " + std::to_string(files.size()) + " files (" +
               (files.empty() ? std::string() : Narrow(files[0])) + "), not " + Narrow(strFile);
    return std::string();
}

}   // namespace

void TextPaletteSeeds(std::vector<Seed>& seeds)
{
    // Fields are separated by ';' and lines by CRLF.
    seeds.push_back({"example", BytesOf("Glass;Opal\r\n2000;150\r\nWhite;W;255;255;255\r\n"
                                        "Night blue;NB;20;30;90\r\n")});
    // Quoted fields holding ';', doubled quotes inside quotes, a line feed inside quotes, padded
    // numbers, a blank line, a trailing separator and a colour line with too few numbers.
    seeds.push_back({"utf8-sign-quoted",
                     BytesOf("\xEF\xBB\xBF\"Verre; op\xC3\xA9rale\";\"Lot \"\"A\"\"\"\n"
                             " 2000 ; 150\n\n"
                             "\"Blue; dark\";\";\";1;2;3;\n\"Bleu\nnuit\";B;4;5;6\nRed;R;255\n")});
    // An opening quote left open until "Rouge\"" a few lines further down: the case
    // HoldsSwallowedLines detects.
    seeds.push_back({"stray-quote", BytesOf("Palette;Test\n2000;150\n\"Bleu nuit;BN;20;30;90\n"
                                            "Vert;V;0;200;0\nRouge\";R;200;0;0\nGris;G;9;9;9\n")});
    // 8-bit text in the code page, as older spreadsheets write it.
    seeds.push_back({"ansi", BytesOf("Verre;Nuances\n1500;100\nVert \xE9meraude;E;0;200;100\n"
                                     "\"Rose \"\"th\xE9\"\"\";R;230;150;160\n")});
    // The program's own export of a palette with names over several lines.
    std::unique_ptr<C2Palette> palette(new C2Palette);
    palette->m_name = L"Export";
    palette->m_description = L"Exported \u00E0 la main";
    const LPCWSTR kNames[] = {L"Blue\r\nsky", L"Say \"hi\"", L"\u03a8\u03b7\u03c6\u03af\u03b4\u03b1",
                              L"Last\r\n\r\n"};
    for (int i = 0; i < 4; i++)
    {
        palette->m_colourNames[i] = kNames[i];
        palette->m_symbols[i].Format(L"%c", L'A' + i);
        // The colours vary with i; i = 1 gives (60, 190, 128) with flags 1.
        palette->m_colours[i] = {(BYTE)(60 * i), (BYTE)(250 - 60 * i), 128, 1};
    }
    // Written with the line ends of the file, inside quoted names too.
    CString strExport = CTextPalette::Format(*palette);
    strExport.Replace(L"\n", L"\r\n");
    const std::string text = Narrow(strExport);
    seeds.push_back({"export", BytesOf(text.c_str())});
    // The same text again, as a UTF-16 file.
    seeds.push_back({"export-utf16", Utf16File(text.c_str())});
}

Outcome RunTextPaletteImport(const CString& strPath)
{
    // The tile palette and its colour count are recorded before the import, so a refusal can be
    // checked against them.
    CVitrolanDoc& d = ImportingDocument();
    const uint64_t nBefore = HashPalette(d.m_tilePalette);
    const int nCountBefore = d.m_tileColourCount;
    Outcome outcome;
    outcome.loaded = d.ImportTilePaletteText(strPath) != FALSE;
    // The files are taken whatever the outcome, so the folder is empty for the next input.
    const std::vector<CString> files = TakePaletteFiles(d);
    // An accepted import must pass CheckImportedPalette. A refused one must leave the palette and
    // its count unchanged and write no file.
    if (outcome.loaded)
        outcome.fault = CheckImportedPalette(d, files);
    else if (HashPalette(d.m_tilePalette) != nBefore || d.m_tileColourCount != nCountBefore)
        outcome.fault = "refused, but the tile palette changed";
    else if (!files.empty())
        outcome.fault = "refused, but left " + Narrow(files[0]) + " in the palette folder";
    return outcome;
}

}   // namespace fuzz
