/*
 * Resolves the font files that PDF output embeds, and finds which characters of a text a chosen
 * font cannot draw. FindFontFile tries the named Windows file in the given fonts folder first,
 * then a table of installed free substitutes. FontFileOfFace maps a face name to its file through
 * a second table. CharactersWithoutGlyph walks a UTF-16 string one character at a time, using
 * CharacterUnits to join surrogate pairs, and asks the font's FreeType face for each code.
 */
#include "PdfFonts.h"

#include <unistd.h>

#include "AfxPath.h"
#include "PdfHummus.h"

namespace
{

struct FontEquivalent
{
    LPCWSTR lpszWindowsFile;
    const char* pszLinuxFile;
};

// Where Debian's font packages put them.
const FontEquivalent kEquivalents[] = {
    {L"Calibri.ttf", "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf"},
    {L"Arialuni.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
};

struct FaceFile
{
    LPCWSTR lpszFace;
    LPCWSTR lpszFile;
};

const FaceFile kFaces[] = {
    {L"Calibri", L"Calibri.ttf"},
    {L"Arial Unicode MS", L"Arialuni.ttf"},
};

}   // namespace

CStringA FindFontFile(LPCTSTR lpszFontsFolder, LPCTSTR lpszFileName)
{
    // Plain concatenation: the folder must already end in a separator.
    CString strWindowsPath = CString(lpszFontsFolder) + lpszFileName;
    if (GetFileAttributesW(strWindowsPath) != INVALID_FILE_ATTRIBUTES)
        return AfxGetUnixPath(strWindowsPath);
    for (const FontEquivalent& equivalent : kEquivalents)
    {
        // Names match without regard to case. A substitute that is not readable is passed over,
        // and when none is found the result is empty.
        if (lstrcmpiW(equivalent.lpszWindowsFile, lpszFileName) == 0 &&
            access(equivalent.pszLinuxFile, R_OK) == 0)
            return CStringA(equivalent.pszLinuxFile);
    }
    return CStringA();
}

CString FontFileOfFace(LPCTSTR lpszFaceName)
{
    for (const FaceFile& face : kFaces)
        if (lstrcmpiW(face.lpszFace, lpszFaceName) == 0)
            return face.lpszFile;
    return CString();
}

LPCTSTR WideCoverageFontFile()
{
    return L"Arialuni.ttf";
}

CString CharactersWithoutGlyph(PDFUsedFont* pFont, const CString& strText)
{
    CString strMissing;
    // Without a font or a FreeType face, face stays NULL and every character that is not a control
    // counts as missing.
    FT_Face face = pFont != NULL && pFont->GetFreeTypeFont() != NULL
                       ? (FT_Face)*pFont->GetFreeTypeFont()
                       : NULL;
    const int n = strText.GetLength();
    for (int i = 0; i < n; i++)
    {
        const int nUnits = CharacterUnits(strText, i);
        unsigned long code = strText[i];
        if (nUnits == 2)
            code = 0x10000 + ((code - 0xD800) << 10) + (strText[i + 1] - 0xDC00);
        // C0 controls, DEL and the C1 range 0x80 to 0x9F are never reported.
        const BOOL bControl = code < 0x20 || (code >= 0x7F && code < 0xA0);
        if (!bControl && (face == NULL || FT_Get_Char_Index(face, code) == 0))
            strMissing += strText.Mid(i, nUnits);
        // Steps over the low half of a pair. The loop's own increment adds the last unit.
        i += nUnits - 1;
    }
    return strMissing;
}

int CharacterUnits(const CString& strText, int nIndex)
{
    // A high surrogate at the end of the text, or one not followed by a low surrogate, counts as
    // one unit and is looked up as its own code.
    const bool bPair = IS_HIGH_SURROGATE(strText[nIndex]) && nIndex + 1 < strText.GetLength() &&
                       IS_LOW_SURROGATE(strText[nIndex + 1]);
    return bPair ? 2 : 1;
}
