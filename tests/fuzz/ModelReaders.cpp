// The bitmap reader of older mosaics, ".pal" tile palettes, the language files and the text
// reader under them.
#include "Readers.h"

#include <string.h>

#include "AfxException.h"
#include "BmpReader.h"
#include "LangText.h"
#include "StdioFileEx.h"
#include "TilePalette.h"

namespace fuzz
{
namespace
{

// The fill byte for everything the bitmap reader may write, so a refused read can be checked byte
// for byte.
const BYTE kPrimed = 0xCD;

// ---- Older mosaics read by the bitmap reader alone -------------------------------------------

struct BmpTarget
{
    BITMAPINFOHEADER header;
    CRasterImage image;
    PaletteEntry table[256];

    // Header and table are filled with kPrimed, and a 2 x 2 image of type 0 is created with its
    // four pixels set to kPrimed.
    BmpTarget()
    {
        memset(&header, kPrimed, sizeof(header));
        memset(table, kPrimed, sizeof(table));
        image.Create(0, 2, 2);
        memset(image.data, kPrimed, 4);
    }
    // Frees whichever buffer the image holds at the end, whether the original or one the reader
    // put in its place.
    ~BmpTarget() { image.Free(); }
};

// A refused read must leave every header and table byte at kPrimed and keep the same 2 x 2 buffer,
// pointer included, with its four kPrimed pixels.
std::string CheckBmpRefused(const BmpTarget& t, const BYTE* pOldData)
{
    const BYTE* header = (const BYTE*)&t.header;
    const BYTE* table = (const BYTE*)t.table;
    for (size_t i = 0; i < sizeof(t.header); i++)
        if (header[i] != kPrimed)
            return "refused, but the header changed";
    for (size_t i = 0; i < sizeof(t.table); i++)
        if (table[i] != kPrimed)
            return "refused, but the colour table changed";
    if (t.image.data != pOldData || t.image.width != 2 || t.image.height != 2 ||
        memcmp(t.image.data, "\xCD\xCD\xCD\xCD", 4) != 0)
        return "refused, but the image changed";
    return std::string();
}

// An accepted read must give a type-0 image with pixels and size equal to width times height, with
// the header's width and height matching it. The header must report 8 bits even when the file
// holds 4, 2 or 1 bit pixels.
std::string CheckBmpRead(const BmpTarget& t)
{
    const CRasterImage& m = t.image;
    if (m.data == NULL || m.type != 0 || m.width < 1 || m.height < 1 ||
        m.size != (UINT)m.width * (UINT)m.height)
        return "read an image of " + std::to_string(m.width) + " x " + std::to_string(m.height) +
               (m.data == NULL ? " without pixels" : "");
    if (t.header.biWidth != m.width || t.header.biHeight != m.height)
        return "header " + std::to_string(t.header.biWidth) + " x " +
               std::to_string(t.header.biHeight) + " for an image of " +
               std::to_string(m.width) + " x " + std::to_string(m.height);
    if (t.header.biBitCount != 8)
        return "header of " + std::to_string(t.header.biBitCount) + " bits";
    return std::string();
}

// ---- Tile palettes -----------------------------------------------------------------------

uint64_t HashPaletteFields(const C2Palette& p)
{
    // Every field goes into one buffer, each string preceded by its length, and HashBytes hashes
    // the whole. m_documentVersion is not included; RunPalette checks it on its own.
    Bytes all;
    auto add = [&all](const void* q, size_t n) {
        all.insert(all.end(), (const BYTE*)q, (const BYTE*)q + n);
    };
    auto addString = [&add](const CString& s) {
        const int n = s.GetLength();
        add(&n, sizeof(n));
        add(s.GetString(), (size_t)n * sizeof(WCHAR));
    };
    const int values[] = {p.m_version, p.m_costDivisor, p.m_tileSize, p.m_jointWidth,
                          p.m_paletteKind};
    add(values, sizeof(values));
    addString(p.m_name);
    addString(p.m_description);
    add(p.m_colours, sizeof(p.m_colours));
    add(p.m_values, sizeof(p.m_values));
    add(p.m_symbolFonts, sizeof(p.m_symbolFonts));
    for (int i = 0; i < C2Palette::ColourCount; i++)
    {
        addString(p.m_colourNames[i]);
        addString(p.m_symbols[i]);
        addString(p.m_notes[i]);
    }
    return HashBytes(all);
}

C2Palette& SharedPalette()
{
    // One palette for every input, as the document keeps one; it is large.
    static C2Palette* s_pPalette = new C2Palette;
    return *s_pPalette;
}

void FillPalette(C2Palette& p, LPCWSTR lpszName)
{
    // Reset comes first, so every field not set below goes back to what Reset gives it.
    p.Reset();
    p.m_name = lpszName;
    p.m_description = L"Palette d'essai \u00E0 trois couleurs";
    p.m_costDivisor = 250;
    static const BYTE kRgb[3][3] = {{250, 10, 10}, {10, 250, 10}, {10, 10, 250}};
    for (int c = 0; c < 3; c++)
    {
        p.m_colours[c].peRed = kRgb[c][0];
        p.m_colours[c].peGreen = kRgb[c][1];
        p.m_colours[c].peBlue = kRgb[c][2];
        p.m_colours[c].peFlags = 1;
        p.m_colourNames[c].Format(L"REF-%d", 100 + c);
        p.m_symbols[c].Format(L"%c", L'\u2660' + c);
        // Colour 1 has a note of 260 characters; the others have "note".
        p.m_notes[c] = c == 1 ? CString(L'n', 260) : CString(L"note");
        p.m_values[c] = 0.5 + c;
    }
    // lstrcpynW copies at most LF_FACESIZE - 1 characters and then always writes a terminator.
    lstrcpynW(p.m_symbolFonts[1].lfFaceName, L"Wingdings", LF_FACESIZE);
    p.m_symbolFonts[1].lfWeight = FW_BOLD;
}

// Version 10 of the file: fonts, but no family kind and no notes. The program writes only
// the current version.
void StoreVersion10(CArchive& ar, const C2Palette& p)
{
    // The same head and colours as the short layout, then the version number 10, then each
    // colour's font field by field, with the face name as LF_FACESIZE WORDs.
    ar << p.m_name << p.m_description << p.m_costDivisor << p.m_tileSize << p.m_jointWidth;
    for (int i = 0; i < C2Palette::ColourCount; i++)
    {
        ar << p.m_colours[i].peRed << p.m_colours[i].peGreen << p.m_colours[i].peBlue
           << p.m_colours[i].peFlags;
        ar << p.m_colourNames[i] << p.m_symbols[i] << p.m_values[i];
    }
    ar << 10;
    for (int i = 0; i < C2Palette::ColourCount; i++)
    {
        const LOGFONTW& f = p.m_symbolFonts[i];
        ar << (int)f.lfHeight << (int)f.lfWidth << (int)f.lfEscapement << (int)f.lfOrientation
           << (int)f.lfWeight;
        ar << f.lfItalic << f.lfUnderline << f.lfStrikeOut << f.lfCharSet << f.lfOutPrecision
           << f.lfClipPrecision << f.lfQuality << f.lfPitchAndFamily;
        for (int k = 0; k < LF_FACESIZE; k++)
            ar << (WORD)f.lfFaceName[k];
    }
}

// ---- Language files ------------------------------------------------------------------------

const char kTextsUtf8[] =
    "903;mm\n"
    "904;in\r\n"
    "905;m\n"
    "906;ft\n"
    "908;Picture unreadable\n"
    "950;out of order\n"
    "not an entry\n"
    "\n"
    "0;zero\n"
    "-5;negative\n"
    "40000;too large\n"
    "1000;Zo\xC3\xAB \\n next line\\tafter a tab\\\\ and \\r\n"
    "1001;##1000\n"
    "1002;##1002\n"
    "  1003 ;spaced;with;semicolons\n"
    "1004;##1005\n"
    "1005;##1001\n"
    "31999;last but one\n"
    "32000;last";

// The ids every language input is asked for: present, aliased, looping, missing, too large.
const UINT kTextIds[] = {1, 903, 904, 908, 950, 999, 1000, 1001, 1002, 1003, 1004, 1005,
                         31999, 32000, 32001};

Outcome LookUpTexts(const CString& strPath)
{
    // The folder runs up to and including the last backslash. A path without one gives an empty
    // folder, because ReverseFind returns -1.
    const CString strFolder = strPath.Left(strPath.ReverseFind(L'\\') + 1);
    SetLangTextFolder(strFolder);
    // The cache is emptied so this input is read afresh, and message counts left by earlier work
    // are discarded.
    ClearLangTexts();
    TakeMessageBoxes();
    Outcome outcome;
    CString strFirst[sizeof(kTextIds) / sizeof(kTextIds[0])];
    // The second pass must give exactly the first pass's texts; it is skipped once the first pass
    // has found a fault.
    for (int pass = 0; pass < 2 && outcome.fault.empty(); pass++)
        for (size_t i = 0; i < sizeof(kTextIds) / sizeof(kTextIds[0]); i++)
        {
            const CString strText = GetLangText(kTextIds[i]);
            // An alias is always followed, to a text or to nothing.
            if (strText.Left(2) == L"##")
                outcome.fault = "text " + std::to_string(kTextIds[i]) + " is an alias left: " +
                                Narrow(strText.Left(40));
            else if (pass == 1 && strText != strFirst[i])
                outcome.fault = "text " + std::to_string(kTextIds[i]) +
                                " changed on the second lookup";
            else if (kTextIds[i] > LANG_TEXT_MAX_ID && !strText.IsEmpty())
                outcome.fault = "text " + std::to_string(kTextIds[i]) + " above the largest id";
            // Recorded in both passes; on the second pass it already equals the first result
            // unless a fault was noted.
            strFirst[i] = strText;
        }
    // A file that could not be read whole is reported in a message.
    outcome.loaded = TakeMessageBoxes() == 0;
    // The other readers see the program's own texts again.
    SetLangTextFolder(ProgramFolder());
    return outcome;
}

}   // namespace

// ---- Runs ---------------------------------------------------------------------------------

Outcome RunBmpReader(const CString& strPath)
{
    // A file that cannot be opened is reported as a fault, and loaded stays as Outcome left it.
    Outcome outcome;
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyWrite))
    {
        outcome.fault = "the input file could not be opened";
        return outcome;
    }
    BmpTarget t;
    // Kept so that a refused read can be shown to have left the same buffer in place.
    BYTE* pOldData = t.image.data;
    outcome.loaded = ReadBmpFile(&t.header, &file, &t.image, t.table) != FALSE;
    outcome.fault = outcome.loaded ? CheckBmpRead(t) : CheckBmpRefused(t, pOldData);
    return outcome;
}

void PaletteSeeds(std::vector<Seed>& seeds)
{
    // The three seeds differ only in name and are written by the palette's own Serialize; then
    // comes the version-10 layout, then the shipped palettes. Files missing from MOSAIC_DATA_DIR
    // give no bytes and are skipped.
    C2Palette& p = SharedPalette();
    for (LPCWSTR lpszName : {L"Ceramique-Mate", L"Bisazza-LeGemme", L"CordobaEye"})
    {
        FillPalette(p, lpszName);
        seeds.push_back({"v12-" + Narrow(lpszName),
                         StoredBytes([&p](CArchive& ar) { p.Serialize(ar); })});
    }
    FillPalette(p, L"Mosaica");
    seeds.push_back({"v10", StoredBytes([&p](CArchive& ar) { StoreVersion10(ar, p); })});
    // The palettes the program ships.
    for (const char* pszName : {"Ceramique-Mate.pal", "Verre-Nuances.pal"})
    {
        const Bytes bytes =
            ReadWholeFile(DosPath(MOSAIC_DATA_DIR "/Palettes/") + CString(pszName));
        if (!bytes.empty())
            seeds.push_back({pszName, bytes});
    }
}

Outcome RunPalette(const CString& strPath)
{
    C2Palette& p = SharedPalette();
    // Hashed before the load, so a refusal can be checked against it.
    const uint64_t nBefore = HashPaletteFields(p);
    Outcome outcome;
    try
    {
        outcome.loaded = p.LoadFromFile(strPath) != FALSE;
    }
    catch (CArchiveException* e)
    {
        // MFC exceptions are heap objects and are released with Delete(); the load is then treated
        // as refused.
        e->Delete();
    }
    catch (CFileException* e)
    {
        e->Delete();
    }
    if (!outcome.loaded)
    {
        if (HashPaletteFields(p) != nBefore)
            outcome.fault = "refused, but the palette changed";
        return outcome;
    }
    // A family kind the program does not know is kept: everything that reads the kind takes
    // such a palette for one of plain colours.
    if (p.m_documentVersion != C2Palette::CurrentDocumentVersion)
        outcome.fault = "document version left at " + std::to_string(p.m_documentVersion);
    // Each face name must still end with a terminator in its last slot.
    for (int i = 0; i < C2Palette::ColourCount && outcome.fault.empty(); i++)
        if (p.m_symbolFonts[i].lfFaceName[LF_FACESIZE - 1] != 0)
            outcome.fault = "font face " + std::to_string(i) + " without terminator";
    return outcome;
}

void LangTextSeeds(std::vector<Seed>& seeds)
{
    seeds.push_back({"utf8", BytesOf(kTextsUtf8)});
    // UTF-16 text with an alias to 1000, an alias to itself, and a character outside the basic
    // plane.
    seeds.push_back({"utf16", Utf16File("903;\xCE\xBC\xCE\xBC\r\n"
                                        "1000;\xE6\x96\x87\xE5\xAD\x97 \\t tab\r\n"
                                        "1001;##1000\r\n1002;##1002\r\n"
                                        "31999;\xF0\x9F\x98\x80 outside the basic plane\n")});
    // 8-bit text in the code page, with a line longer than the reader reads at once.
    std::string strAnsi = "903;mm\r\n1000;caf\xE9 cr\xE8me\r\n1003;";
    strAnsi += std::string(5000, 'L');
    strAnsi += "\r\n1004;after the long line\r\n";
    seeds.push_back({"ansi", BytesOf(strAnsi.c_str())});
}

Outcome RunLangText(const CString& strPath)
{
    return LookUpTexts(strPath);
}

// A "LOC" file is read first and the English file fills its gaps: the merge.
void PrepareLangTextMerge(const CString& strFolder)
{
    // The UTF-8 texts become the English file of the folder, so a language input written beside it
    // is merged against them.
    WriteWholeFile(strFolder + L"Text_Mosaic-409.fil", BytesOf(kTextsUtf8));
}

Outcome RunLangTextMerge(const CString& strPath)
{
    return LookUpTexts(strPath);
}

void TextSeeds(std::vector<Seed>& seeds)
{
    LangTextSeeds(seeds);
    // Mixed line ends: a lone CR, CR CR LF, two LFs, and a CR after a CRLF.
    seeds.push_back({"line-ends", BytesOf("a\rb\r\r\nc\n\nd\r\n\re")});
    // A UTF-16 file with one trailing byte over an even length.
    Bytes odd = Utf16File("odd\r\nlength");
    odd.push_back('x');
    seeds.push_back({"utf16-odd", odd});
}

Outcome RunStdioText(const CString& strPath)
{
    Outcome outcome;
    // The raw bytes are read separately, to be compared with what the text reader reports.
    const Bytes bytes = ReadWholeFile(strPath);
    const size_t nBytes = bytes.size();
    CStdioFileEx file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
    {
        outcome.fault = "the input file could not be opened";
        return outcome;
    }
    // A file starting with the bytes FF FE (the UTF-16 little-endian byte order mark) must be read
    // as UTF-16, and every other file as 8-bit text.
    const bool bSign = nBytes >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    if (file.IsFileUnicodeText() != bSign)
        outcome.fault = bSign ? "UTF-16 file read as 8-bit text" : "8-bit file read as UTF-16";
    size_t nLines = 0, nChars = 0;
    CString strLine;
    // No line may hold a line feed. There can be at most one line more than there are bytes, and
    // no more characters than bytes. For example, an empty file may give one empty line.
    while (outcome.fault.empty() && file.ReadString(strLine))
    {
        nLines++;
        nChars += (size_t)strLine.GetLength();
        if (strLine.Find(L'\n') >= 0)
            outcome.fault = "line " + std::to_string(nLines) + " holds a line feed";
        else if (nLines > nBytes + 1)
            outcome.fault = "more lines than bytes";
        else if (nChars > nBytes)
            outcome.fault = "more characters than bytes";
    }
    // Closes the file without throwing.
    file.Abort();
    // Any input that opens counts as loaded; only the faults matter here.
    outcome.loaded = true;
    return outcome;
}

}   // namespace fuzz
