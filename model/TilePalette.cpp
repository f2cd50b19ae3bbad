/*
 * Keeps a palette of ColourCount colours, each with a name, symbol, value, note and symbol font,
 * reads and writes it in an archive whose layout depends on the document and format versions, and
 * draws label pictures of the colours for split tiles. Loading reads into a fresh palette and
 * copies its stored fields over only after the whole read succeeds. Saving writes beside the
 * target and puts the result in its place, restoring the name, version and kind on failure.
 * BuildTileImages fills the pictures: it frees them all, then calls DrawTile for each enabled
 * colour, cell kind and orientation with shrinking font heights until a label fits. DrawTile
 * renders the text in a memory device context and copies its non-white pixels into an n x n byte
 * picture once per part of the tile, at offsets from LabelOffset.
 */
#include "TilePalette.h"

#include "LangText.h"
#include "TextIds.h"

#include <memory>

#include "AfxArchive.h"
#include "AfxDlgs.h"
#include "AfxException.h"
#include "AfxFile.h"
#include "AfxFileReplacement.h"

IMPLEMENT_SERIAL(C2Palette, CObject, 1)

namespace
{

const int kFontFaceLength = LF_FACESIZE;   // 32 UTF-16 units, stored whole

// Fixed record of five ints, eight bytes and all 32 face units, written even past the terminator;
// ReadLogFont reads exactly this order, so the two must change together.
void WriteLogFont(CArchive& ar, const LOGFONTW& font)
{
    ar << (int)font.lfHeight << (int)font.lfWidth << (int)font.lfEscapement
       << (int)font.lfOrientation << (int)font.lfWeight;
    ar << (BYTE)font.lfItalic << (BYTE)font.lfUnderline << (BYTE)font.lfStrikeOut
       << (BYTE)font.lfCharSet << (BYTE)font.lfOutPrecision << (BYTE)font.lfClipPrecision
       << (BYTE)font.lfQuality << (BYTE)font.lfPitchAndFamily;
    for (int i = 0; i < kFontFaceLength; i++)
        ar << (WORD)font.lfFaceName[i];
}

void ReadLogFont(CArchive& ar, LOGFONTW& font)
{
    // The five LONG fields were written as int, so they are read through int to take the same
    // number of bytes back.
    int values[5];
    for (int i = 0; i < 5; i++)
        ar >> values[i];
    font.lfHeight = values[0];
    font.lfWidth = values[1];
    font.lfEscapement = values[2];
    font.lfOrientation = values[3];
    font.lfWeight = values[4];
    // The eight BYTE fields read directly, matching the BYTE casts of the writer.
    ar >> font.lfItalic >> font.lfUnderline >> font.lfStrikeOut >> font.lfCharSet
       >> font.lfOutPrecision >> font.lfClipPrecision >> font.lfQuality
       >> font.lfPitchAndFamily;
    for (int i = 0; i < kFontFaceLength; i++)
    {
        WORD unit;
        ar >> unit;
        font.lfFaceName[i] = (WCHAR)unit;
    }
    // The face goes to GDI as a C string: a file without a terminator must not make it read on.
    font.lfFaceName[kFontFaceLength - 1] = 0;
}

// peFlags is not compared, so two entries with equal red, green and blue match whatever their
// flags.
bool SameRgb(const PaletteEntry& a, const PaletteEntry& b)
{
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

bool IsScales(int pavingType)
{
    return pavingType == PavingScales1 || pavingType == PavingScales2;
}

// Number of label copies a cell kind gets, one per part of the tile.
int LabelPartCount(int kind, int pavingType)
{
    switch (kind)
    {
    case 0:
        return 1;
    case 1:
    case 2:
        // Scales give kinds 1, 2 and 6 one copy and kind 5 two; for example kind 5 gets four
        // copies on squares but two on scales.
        return IsScales(pavingType) ? 1 : 2;
    case 3:
    case 4:
        return 2;
    case 5:
        return IsScales(pavingType) ? 2 : 4;
    case 6:
        return IsScales(pavingType) ? 1 : 4;
    default:
        return 0;
    }
}

// Where the label of one part of a tile of side n starts, for a text of tw x th pixels.
void LabelOffset(int kind, int part, int pavingType, int orientation, int n, int tw, int th,
                 int& dx, int& dy)
{
    // Offsets are in picture pixels, rows counted from the top. With n = 20, tw = 8, th = 10, f is
    // 10 and a kind 0 label on squares starts at (6, 5), centred.
    const int f = n / 2;
    const int tw2 = tw / 2;
    const int th2 = th / 2;
    const bool triangles = pavingType == PavingTriangles;
    const bool scales1 = pavingType == PavingScales1;
    const bool scales2 = pavingType == PavingScales2;
    switch (kind)
    {
    case 0:
        dx = f - tw2;
        if (triangles)
            dy = orientation == 0 ? 1 : n - th - 1;
        else if (scales1)
            dy = f + 1;
        else if (scales2)
            dy = f - 1 - th;
        else
            dy = f - th2;
        break;
    case 1:
        // Two copies on either side of the middle, one pixel clear of it: with n = 20, tw = 8, th
        // = 10, part 0 starts at (1, 0) and part 1 at (11, 10). On the first scales every part
        // takes the second position.
        if (part == 0 && !scales1)
        {
            dx = f - 1 - tw;
            dy = f - th;
        }
        else
        {
            dx = f + 1;
            dy = f;
        }
        break;
    case 2:
        if (part == 0 && !scales1)
        {
            dx = f + 1;
            dy = f - 1 - th;
        }
        else
        {
            dx = f - 1 - tw;
            dy = f + 1;
        }
        break;
    case 3:
        dx = f - tw2;
        // Part 0 sits just below the middle row and part 1 just above it, both centred across.
        dy = part == 0 ? f + 1 : f - 1 - th;
        break;
    case 4:
    {
        // The first copy lies left of the middle and the second right of it, except on
        // triangles, where they change sides.
        const int left = f - 1 - tw;
        const int right = f + 1;
        dx = (part == 0) != triangles ? left : right;
        if (triangles)
            dy = orientation == 0 ? n - th - 1 : 1;
        else if (scales1)
            dy = f + 1;
        else if (scales2)
            dy = f - 1 - th;
        else
            dy = f - th2;
        break;
    }
    case 5:
        if (part == 0)
        {
            dx = f - 1 - tw;
            // The second scales put the two upper copies below the middle row as well.
            dy = scales2 ? f - 1 - th : f + 1;
        }
        else if (part == 1)
        {
            dx = f + 1;
            dy = scales2 ? f - 1 - th : f + 1;
        }
        else
        {
            dx = part == 2 ? f - 1 - tw : f + 1;
            dy = f - 1 - th;
        }
        break;
    case 6:
        if (part == 0)
        {
            dx = f - tw2;
            // On the first scales part 0 moves down to the same row as part 1.
            dy = scales1 ? f + th2 : f - (3 * th) / 2;
        }
        else if (part == 1)
        {
            dx = f - tw2;
            dy = f + th2;
        }
        else
        {
            dx = part == 2 ? f - (3 * tw) / 2 : f + tw2;
            dy = f - th2;
        }
        // A text large against the tile would start left of or above the picture; it is held at 0.
        // With n = 20 and th = 14, f - 21 = -11 becomes 0.
        if (dx < 0)
            dx = 0;
        if (dy < 0)
            dy = 0;
        break;
    default:
        // A kind outside 0-6 gets no part count either, so this offset is never used to place
        // pixels.
        dx = dy = 0;
        break;
    }
}

}

// Every colour starts black with empty attributes, the default symbol font and label state -4
// until DrawTile writes a label pixel for it.
C2Palette::C2Palette()
    : m_version(FormatVersion),
      m_documentVersion(CurrentDocumentVersion),
      m_costDivisor(330),
      m_tileSize(2500),
      m_jointWidth(160),
      m_tileImages(TileImageCount),
      m_paletteKind(PaletteKindPlain)
{
    for (int i = 0; i < ColourCount; i++)
    {
        m_colours[i].peRed = m_colours[i].peGreen = m_colours[i].peBlue = 0;
        m_colours[i].peFlags = 0;
        m_values[i] = 0.0;
        m_labelStates[i] = -4;
        GetSymbolFont(m_symbolFonts[i]);
    }
}

// The tile pictures are owned by the palette and freed with it.
C2Palette::~C2Palette()
{
    FreeTileImages();
}

void C2Palette::FreeTileImages()
{
    m_tileImages.FreeAll();
}

void C2Palette::GetSymbolFont(LOGFONTW& font)
{
    // Zeroing first leaves every field not set below, and the rest of the face name, at 0.
    ZeroMemory(&font, sizeof(font));
    // A negative height asks GDI for that character height in logical units.
    font.lfHeight = -14;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_STROKE_PRECIS;
    font.lfClipPrecision = CLIP_STROKE_PRECIS;
    font.lfQuality = DRAFT_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // lstrcpynW truncates to LF_FACESIZE units and always terminates.
    lstrcpynW(font.lfFaceName, L"Arial Unicode MS", LF_FACESIZE);
}

// ---- Family rules ----------------------------------------------------------------------

int C2Palette::KindFromName(const CString& strName, int currentKind, BOOL bStorePass)
{
    // The rules are tried in order and the first match decides; a name that matches none keeps
    // currentKind. Find matches anywhere in the name, so any name containing "TEX" gets kind 3.
    if (strName == L"Bisazza-LeGemme" || strName == L"Bisazza-Vetricolor")
        return 1;
    if (strName == L"EmauxDeBriare-Harmonies" || strName == L"EmauxDeBriare-Mazurka")
        return 2;
    // A name that starts with "Steinzeug" does not count by that first occurrence: the
    // stored files were classed this way and keep their kind.
    if (strName == L"Technopanel" || strName.Find(L"Steinzeug", 1) >= 0)
        return 3;
    static const LPCWSTR kSingleTextureNames[] = {
        L"Vidrepur-Lisos", L"Vidrepur-Nieblas", L"Vidrepur-Titanium", L"Vidrepur-Essentials",
        L"Vidrepur-Deco",  L"Vidrepur-Arts",    L"MicroVitrolan",     L"SoloMosaic"};
    for (LPCWSTR lpszName : kSingleTextureNames)
        if (strName == lpszName)
            return 3;
    if (strName.Find(L"Rose") >= 0 || strName.Find(L"YouWei") >= 0 || strName.Find(L"TEX") >= 0)
        return 3;
    if (strName.Find(L"CordobaEye") >= 0)
        return 4;
    // The stored kind has never known this rule; only the palette in memory takes it.
    if (!bStorePass && strName == L"Mosaica")
        return 3;
    return currentKind;
}

// ---- Archive form ----------------------------------------------------------------------

void C2Palette::SerializeVersion(CArchive& ar, int documentVersion)
{
    // Serialize reads m_documentVersion to choose the layout of a load, so it must be set before
    // the call.
    m_documentVersion = documentVersion;
    Serialize(ar);
}

void C2Palette::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        Store(ar);
        return;
    }
    // The document version serves this one load only.
    const int documentVersion = m_documentVersion;
    // Reset before reading, so a load that throws still leaves the next Serialize at the current
    // layout.
    m_documentVersion = CurrentDocumentVersion;
    // Read into a fresh palette, so that a short or damaged archive leaves this one as it
    // was; a fresh palette also reads the full layout, whatever an older document left here.
    std::unique_ptr<C2Palette> loaded(new C2Palette);
    // If LoadInto throws, the fresh palette is deleted by the unique_ptr and TakeStoredFields
    // never runs, leaving this palette unchanged.
    loaded->LoadInto(ar, documentVersion);
    TakeStoredFields(*loaded);
}

void C2Palette::Store(CArchive& ar)
{
    // The stored version always names the layout written here, the full one; LoadInto must read
    // fields in the same order.
    m_version = FormatVersion;
    ar << m_name << m_description << m_costDivisor << m_tileSize << m_jointWidth;
    for (int i = 0; i < ColourCount; i++)
    {
        ar << m_colours[i].peRed << m_colours[i].peGreen << m_colours[i].peBlue
           << m_colours[i].peFlags;
        ar << m_colourNames[i] << m_symbols[i] << m_values[i];
    }
    ar << m_version;
    for (int i = 0; i < ColourCount; i++)
        WriteLogFont(ar, m_symbolFonts[i]);
    // The stored kind uses the store-pass rules; right after writing it the in-memory kind is
    // recomputed without them, so the two may differ for the same name.
    m_paletteKind = KindFromName(m_name, m_paletteKind, TRUE);
    ar << m_paletteKind;
    for (int i = 0; i < ColourCount; i++)
        ar << m_notes[i];
    m_paletteKind = KindFromName(m_name, m_paletteKind, FALSE);
}

void C2Palette::LoadInto(CArchive& ar, int documentVersion)
{
    ar >> m_name >> m_description >> m_costDivisor >> m_tileSize >> m_jointWidth;
    for (int i = 0; i < ColourCount; i++)
    {
        ar >> m_colours[i].peRed >> m_colours[i].peGreen >> m_colours[i].peBlue >>
            m_colours[i].peFlags;
        ar >> m_colourNames[i] >> m_symbols[i] >> m_values[i];
    }
    // Defaults for the fields older layouts lack: a short form ends with plain kind, empty notes
    // and the constructor's symbol fonts.
    m_paletteKind = PaletteKindPlain;
    for (int i = 0; i < ColourCount; i++)
        m_notes[i].Empty();
    // Documents before version 20 carry neither the format version nor fonts.
    if (documentVersion < 20)
        m_version = ShortFormVersion;
    else
    {
        ar >> m_version;
        for (int i = 0; i < ColourCount; i++)
            ReadLogFont(ar, m_symbolFonts[i]);
        // Kind and notes exist only from format version 11 on.
        if (m_version >= 11)
        {
            ar >> m_paletteKind;
            for (int i = 0; i < ColourCount; i++)
                ar >> m_notes[i];
        }
    }
    m_paletteKind = KindFromName(m_name, m_paletteKind, FALSE);
}

void C2Palette::TakeStoredFields(C2Palette& loaded)
{
    // Only the fields the archive carries are taken; tile pictures, GDI fonts, label states and
    // the document version stay as they were. Strings are moved since the loaded palette is
    // discarded.
    m_version = loaded.m_version;
    m_name = loaded.m_name;
    m_description = loaded.m_description;
    m_costDivisor = loaded.m_costDivisor;
    m_tileSize = loaded.m_tileSize;
    m_jointWidth = loaded.m_jointWidth;
    for (int i = 0; i < ColourCount; i++)
    {
        m_colours[i] = loaded.m_colours[i];
        m_colourNames[i] = std::move(loaded.m_colourNames[i]);
        m_symbols[i] = std::move(loaded.m_symbols[i]);
        m_values[i] = loaded.m_values[i];
        m_notes[i] = std::move(loaded.m_notes[i]);
        m_symbolFonts[i] = loaded.m_symbolFonts[i];
    }
    m_paletteKind = loaded.m_paletteKind;
}

// The palette stored in or read from the whole file; on failure the archive and the file
// are abandoned without writing anything more, and the exception goes on.
static void SerializeWholeFile(C2Palette& palette, CFile& file, UINT nMode)
{
    // Close flushes a storing archive; Abort on failure discards its buffer so nothing more
    // reaches the file.
    CArchive ar(&file, nMode, 4096);
    try
    {
        palette.Serialize(ar);
        ar.Close();
    }
    catch (CException*)
    {
        ar.Abort();
        file.Abort();
        throw;
    }
    file.Close();
}

BOOL C2Palette::LoadFromFile(LPCTSTR lpszPath, BOOL bReportMissing)
{
    CFile file;
    CFileException error;
    // shareDenyWrite keeps other writers out while the palette is read.
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite, &error))
    {
        // A missing or unreadable file throws only when the caller asked for it; otherwise FALSE
        // with the palette untouched. Errors during the read always propagate.
        if (bReportMissing)
            AfxThrowFileException(error.m_cause, error.m_lOsError, lpszPath);
        return FALSE;
    }
    m_documentVersion = CurrentDocumentVersion;
    SerializeWholeFile(*this, file, CArchive::load);
    return TRUE;
}

CString C2Palette::OpenDialog(int ask, LPCTSTR lpszPath)
{
    CString strPath = lpszPath;
    if (ask != 0)
    {
        CFileDialog dialog(TRUE, L"pal", L"*.pal",
                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                           GetLangText(TXT_PALETTE_FILE_FILTER));
        // Up to and including the last backslash; a path with none gives an empty folder and the
        // dialog's own default.
        const CString strFolder = strPath.Left(strPath.ReverseFind(L'\\') + 1);
        if (!strFolder.IsEmpty())
            dialog.m_ofn.lpstrInitialDir = strFolder;
        // Cancelling returns an empty path and loads nothing.
        if (dialog.DoModal() != IDOK)
            return CString();
        strPath = dialog.GetPathName();
    }
    // A file the user chose that cannot be opened is an error for the caller to report; a
    // named palette that is not there leaves the palette as it was.
    return LoadFromFile(strPath, ask != 0) ? strPath : CString();
}

BOOL C2Palette::SaveAs(LPCTSTR lpszProgramFolder, ReplaceQuestion pfnMayReplace)
{
    CString strInitial;
    // The dialog opens on the Palettes folder under the program folder, showing .pal files.
    strInitial.Format(L"%sPalettes\\*.pal", lpszProgramFolder);
    CFileDialog dialog(FALSE, L"pal", strInitial, OFN_HIDEREADONLY,
                       GetLangText(TXT_PALETTE_FILE_FILTER));
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const CString strPath = dialog.GetPathName();
    // The caller may refuse to replace the chosen file; nothing is written then.
    if (pfnMayReplace != NULL && !pfnMayReplace(strPath))
        return FALSE;
    // The file's title, without folder or extension, becomes the palette's stored name.
    SaveToFile(strPath, dialog.GetFileTitle());
    return TRUE;
}

void C2Palette::SaveToFile(LPCTSTR lpszPath, LPCTSTR lpszName)
{
    // Written beside the file and put in its place only whole: a failure leaves the file as
    // it was, and the palette with the name and kind it had.
    const CString strOldName = m_name;
    const int nOldVersion = m_version;
    const int nOldKind = m_paletteKind;
    CFileReplacement replacement;
    // Nothing has changed yet, so a failure here needs no restoring.
    DWORD dwError = replacement.Begin(lpszPath);
    if (dwError != NO_ERROR)
        AfxThrowFileException(CFileException::OsErrorToException((LONG)dwError), (LONG)dwError,
                              lpszPath);
    // The name is set before writing so the stored name is the file's title; Store also rewrites
    // the version and kind, hence the three saved values.
    m_name = lpszName;
    try
    {
        CFile file(replacement.GetWorkPath(), CFile::modeCreate | CFile::modeWrite);
        SerializeWholeFile(*this, file, CArchive::store);
        dwError = replacement.Commit();
        if (dwError != NO_ERROR)
            AfxThrowFileException(CFileException::OsErrorToException((LONG)dwError),
                                  (LONG)dwError, lpszPath);
    }
    catch (CException* e)
    {
        m_name = strOldName;
        m_version = nOldVersion;
        m_paletteKind = nOldKind;
        // The user knows the file by its own name, not by the one written beside it.
        if (e->IsKindOf(RUNTIME_CLASS(CFileException)))
            ((CFileException*)e)->m_strFileName = lpszPath;
        else if (e->IsKindOf(RUNTIME_CLASS(CArchiveException)))
            ((CArchiveException*)e)->m_strFileName = lpszPath;
        throw;
    }
}

// ---- Names and colours -----------------------------------------------------------------

void C2Palette::TakeNamesFrom(const C2Palette& other)
{
    // The palette's own colours stay; only attributes are taken from the other one, matched by
    // RGB. A colour with no match ends with empty attributes and the default font.
    m_costDivisor = other.m_costDivisor;
    m_paletteKind = other.m_paletteKind;
    for (int n = 0; n < ColourCount; n++)
    {
        m_colourNames[n].Empty();
        m_symbols[n].Empty();
        m_notes[n].Empty();
        m_values[n] = 0.0;
        GetSymbolFont(m_symbolFonts[n]);
        // The lowest matching index of the other palette gives the attributes.
        for (int m = 0; m < ColourCount; m++)
        {
            if (!SameRgb(m_colours[n], other.m_colours[m]))
                continue;
            m_colourNames[n] = other.m_colourNames[m];
            m_symbols[n] = other.m_symbols[m];
            m_values[n] = other.m_values[m];
            CopyLogFont(other.m_symbolFonts[m], m_symbolFonts[n]);
            // Textured families find their texture folder by the tile's name.
            m_notes[n] = m_paletteKind < 1 ? other.m_notes[m] : other.m_colourNames[m];
            break;
        }
    }
}

int C2Palette::FindColourIn(const C2Palette& other, int index) const
{
    // Returns the first index of the other palette with the same RGB, or -1 for an index out of
    // range or no match.
    if (index < 0 || index >= ColourCount)
        return -1;
    for (int i = 0; i < ColourCount; i++)
        if (SameRgb(m_colours[index], other.m_colours[i]))
            return i;
    return -1;
}

void C2Palette::Reset()
{
    // Name and description both take the localized new-palette text; every colour turns black with
    // empty attributes.
    m_name = GetLangText(TXT_NEW_PALETTE);
    m_description = m_name;
    m_costDivisor = 330;
    m_tileSize = 2500;
    m_jointWidth = 160;
    for (int i = 0; i < ColourCount; i++)
    {
        m_colours[i].peRed = m_colours[i].peGreen = m_colours[i].peBlue = 0;
        m_colours[i].peFlags = 0;
        m_colourNames[i].Empty();
        m_symbols[i].Empty();
        m_notes[i].Empty();
        m_values[i] = 0.0;
        GetSymbolFont(m_symbolFonts[i]);
    }
}

// ---- Label pictures --------------------------------------------------------------------

int C2Palette::DrawTile(CDC* pDC, int a, int fontHeight, int fitSize, int kind,
                        int displayMode, int n, int labelMode, const C2Palette* pReference,
                        const CRasterImage* pMasks0, const CRasterImage* pMasks1,
                        int pavingType, int orientation)
{
    // Returns 1 when the label fits the tile, 0 for bad arguments, a failed font or a label that
    // does not fit.
    if (pDC == NULL || a < 0 || a >= ColourCount || kind < 0 || kind >= CellKindCount ||
        orientation < 0 || orientation > 1 || n < 1)
        return 0;

    // 1. Font. The symbol font keeps the height it is drawn with.
    CFont* pFont;
    LOGFONTW font;
    if (labelMode == 2)
    {
        // Writing the height into the stored font changes the palette's symbol font for later use
        // and storage.
        m_symbolFonts[a].lfHeight = -fontHeight;
        font = m_symbolFonts[a];
        pFont = &m_symbolFont;
    }
    else
    {
        GetSymbolFont(font);
        font.lfHeight = -fontHeight;
        font.lfCharSet = DEFAULT_CHARSET;
        pFont = &m_numberFont;
    }
    // Neither font is selected in any device context between calls, so it can go.
    pFont->DeleteObject();
    if (!pFont->CreateFontIndirect(&font))
        return 0;
    // The white brush lets PatBlt with PATCOPY clear the picture to white before the text is
    // drawn.
    HGDIOBJ hOldFont = pDC->SelectObject((HGDIOBJ)pFont->GetSafeHandle());
    HGDIOBJ hOldBrush = pDC->SelectObject(::GetStockObject(WHITE_BRUSH));

    // 2. Text.
    CString strText;
    if (labelMode == 0)
        strText.Format(L"%d", a);
    else if (labelMode == 1)
    {
        // The label shows where the colour lies in the reference palette, or "?" when that has no
        // colour with the same RGB.
        int index = pReference != NULL ? FindColourIn(*pReference, a) : -1;
        if (index < 0)
            strText = L"?";
        else
            strText.Format(L"%d", index);
    }
    else if (labelMode == 2)
    {
        strText = m_symbols[a];
        if (strText.IsEmpty() || strText == L" ")
            strText = L"?";
    }

    // 3. Label colour, recorded once a label pixel lands in the picture.
    COLORREF labelColour = RGB(0, 0, 0);
    // Display mode 1 keeps black labels; otherwise the text colour is chosen to contrast with the
    // colour.
    if (displayMode != 1)
        labelColour = ContrastTextColour(
            RGB(m_colours[a].peRed, m_colours[a].peGreen, m_colours[a].peBlue));
    // -6 records a black label, -7 any other.
    const int labelState = labelColour == RGB(0, 0, 0) ? -6 : -7;

    // 4. A cleared picture.
    CRasterImage& image = m_tileImages[TileImageIndex(orientation, kind, a)];
    image.Free();
    // A zero byte marks no label pixel; 1 marks one.
    image.Create(0, n, n);
    image.FillBytes(0);

    // 5. Measure.
    CSize extent = pDC->GetTextExtent(strText);
    const int tw = extent.cx;
    const int th = extent.cy;
    int result = 1;
    // Both sides must stay below 90% of fitSize: with fitSize 10, a text 9 pixels wide does not
    // fit.
    if (tw >= 0.9 * fitSize || th >= 0.9 * fitSize)
        result = 0;
    else
    {
        // 6. Draw black on white and read the label pixels back.
        CRect clip;
        pDC->GetClipBox(&clip);
        // The whole clip box turns white, so any pixel left non-white below belongs to this text.
        pDC->PatBlt(clip.left, clip.top, clip.Width(), clip.Height(), PATCOPY);
        pDC->SetTextColor(RGB(0, 0, 0));
        pDC->SetTextAlign(TA_LEFT | TA_TOP | TA_NOUPDATECP);
        pDC->TextOut(0, 0, strText);

        const CRasterImage* pMask = NULL;
        const CRasterImage* pMaskSet = orientation == 0 ? pMasks0 : pMasks1;
        if (pMaskSet != NULL && pavingType >= 0 && pavingType < PavingTypeCount)
        {
            pMask = &pMaskSet[pavingType];
            // A mask smaller than the picture cannot be read at every pixel, so it is not used.
            if (pMask->data == NULL || pMask->width < n || pMask->height < n)
                pMask = NULL;
        }

        // 7. One copy per part of the cell kind. A copy that would fall off the tile (in
        // part or whole) does not fit either: it would lose the label without a word.
        const int parts = LabelPartCount(kind, pavingType);
        bool outside = false;
        for (int y = 0; y < n; y++)
            for (int x = 0; x < n; x++)
            {
                // The top byte is dropped before comparing, so only the RGB value decides whether
                // a pixel is text.
                if ((pDC->GetPixel(x, y) & 0xFFFFFF) == RGB(255, 255, 255))
                    continue;
                for (int part = 0; part < parts; part++)
                {
                    int dx, dy;
                    LabelOffset(kind, part, pavingType, orientation, n, tw, th, dx, dy);
                    const int px = x + dx;
                    const int py = y + dy;
                    // The copy's pixel is not written, but the label counts as not fitting.
                    if (dx < 0 || dy < 0 || px >= n || py >= n)
                    {
                        outside = true;
                        continue;
                    }
                    image.SetByte(px, py, 1);
                    m_labelStates[a] = labelState;
                    // Masks are kept bottom row first, the picture top row first.
                    if (pMask != NULL && pMask->GetByte(px, n - 1 - py) == 0)
                        outside = true;
                }
            }
        // 8.
        if (outside)
            result = 0;
    }

    pDC->SelectObject(hOldBrush);
    pDC->SelectObject(hOldFont);
    return result;
}

void C2Palette::BuildTileImages(int displayMode, int colourCount, int n, int labelMode,
                                const C2Palette* pReference, int pavingType,
                                const CRasterImage* pShapeMasks,
                                const CRasterImage* pJointMasks, const int* pCounts0,
                                const int* pCounts1, const int* pCounts2,
                                const int* pCounts3, const int* pCounts4)
{
    // Freed first, so a colour or kind that is skipped below has no picture.
    FreeTileImages();
    if (n < 1)
        return;
    if (colourCount > ColourCount)
        colourCount = ColourCount;

    CDC dc;
    // A memory context on the screen; its compatible bitmap is monochrome, so each pixel reads
    // back as black or white.
    if (!dc.CreateCompatibleDC(NULL))
        return;
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(&dc, n, n))
        return;
    HGDIOBJ hOldBitmap = dc.SelectObject((HGDIOBJ)bitmap.GetSafeHandle());
    // Only the glyphs' own pixels are drawn, over the white the brush painted.
    dc.SetBkMode(TRANSPARENT);

    const bool triangles = pavingType == PavingTriangles;
    const bool scales = IsScales(pavingType);
    // Start height of each kind as a share of the tile: with n = 40, kind 3 on triangles starts at
    // RoundHalfAway(14) = 14, kind 0 on squares at 40.
    double startFactor[CellKindCount] = {
        scales ? 0.5 : 1.0,
        scales ? 0.4 : 0.5,
        scales ? 0.4 : 0.5,
        triangles ? 0.35 : (scales ? 0.3 : 0.5),
        0.5,
        0.5,
        0.35};
    int startSize[CellKindCount];
    for (int kind = 0; kind < CellKindCount; kind++)
        startSize[kind] = RoundHalfAway(n * startFactor[kind]);
    // The count table that enables each cell kind.
    const int* kindCounts[CellKindCount] = {pCounts0, pCounts2, pCounts2, pCounts1,
                                            pCounts1, pCounts3, pCounts4};
    // Triangles point up or down by row, so they get a picture for each orientation.
    const int orientations = triangles ? 2 : 1;

    for (int a = 0; a < colourCount; a++)
        for (int kind = 0; kind < CellKindCount; kind++)
        {
            if (kindCounts[kind] == NULL || kindCounts[kind][a] == 0)
                continue;
            for (int orientation = 0; orientation < orientations; orientation++)
            {
                int fits = 0;
                // Heights drop by 2 while above 2: a start of 20 tries 20, 18 and on down to 4.
                // fitSize stays the start size, so a smaller font fits more easily.
                for (int height = startSize[kind]; height > 2 && n >= 2 && !fits;
                     height -= 2)
                    fits = DrawTile(&dc, a, height, startSize[kind], kind, displayMode, n,
                                    labelMode, pReference, pShapeMasks, pJointMasks,
                                    pavingType, orientation);
                if (!fits)
                {
                    // The last attempt may have left pixels of a label that did not fit.
                    CRasterImage& image = m_tileImages[TileImageIndex(orientation, kind, a)];
                    image.Free();
                    image.Create(0, n, n);
                    image.FillBytes(0);
                }
            }
        }

    // The old bitmap goes back before the context and bitmap are destroyed with their objects.
    dc.SelectObject(hOldBitmap);
}
