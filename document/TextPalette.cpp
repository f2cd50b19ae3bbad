/*
 * Reads a palette from separated text, writes a tile palette out as such text, and copies what was
 * read into a tile palette. Read splits the text into CSV records and treats them in order: the
 * first is the header, the second holds tile size and joint width, and every later one is a
 * colour. It notes which source lines were refused or dropped, and Fill then moves the result into
 * a C2Palette. Format writes the header, sizes and named colours with semicolons, and
 * DescribeLines turns the noted line lists into short text.
 */
#include "TextPalette.h"

#include "CsvText.h"
#include "TilePalette.h"
#include "VitrolanDoc.h"

namespace
{

// Fill gives this value to every slot, whether or not the slot gets a colour.
const double kImportedValue = 330.0;

// A whole number between separators, blanks around it allowed; FALSE for anything else.
BOOL ReadWholeNumber(const CString& strField, int nMin, int nMax, int& nValue)
{
    CString strNumber = strField;
    strNumber.Trim();
    const int nLength = strNumber.GetLength();
    // No more than nine characters are allowed, so the digits read are at most 999999999 and can
    // never overflow the int they end in.
    if (nLength == 0 || nLength > 9)
        return FALSE;
    // One leading sign is allowed, and a lone "-" or "+" is refused. For example, " -12 " trims to
    // "-12", reads as 12, then becomes -12.
    int nStart = strNumber[0] == L'-' || strNumber[0] == L'+' ? 1 : 0;
    if (nStart == nLength)
        return FALSE;
    long long value = 0;
    for (int i = nStart; i < nLength; i++)
    {
        if (strNumber[i] < L'0' || strNumber[i] > L'9')
            return FALSE;
        value = value * 10 + (strNumber[i] - L'0');
    }
    if (strNumber[0] == L'-')
        value = -value;
    // A value out of range is refused, and nValue is left as it was.
    if (value < nMin || value > nMax)
        return FALSE;
    nValue = (int)value;
    return TRUE;
}

BOOL IsBlank(const CString& strLine)
{
    CString strTrimmed = strLine;
    return strTrimmed.Trim().IsEmpty();
}

}   // namespace

CTextPalette::CTextPalette()
    : m_tileSize(DefaultTileSize), m_jointWidth(DefaultJointWidth)
{
}

// Everything is reset first, so on each call the sizes fall back to their defaults and the colour
// and line lists start empty.
void CTextPalette::Read(const CString& strText)
{
    *this = CTextPalette();
    // Records, not lines: a quoted name may hold line breaks, as the export writes them.
    std::vector<CsvRecord> records;
    SplitCsvRecords(strText, records);
    CStringArray fields;
    for (size_t k = 0; k < records.size(); k++)
    {
        const CsvRecord& record = records[k];
        const CString& strLine = record.text;
        // Every line of a record left out is named.
        auto leaveOut = [&record](std::vector<int>& lines) {
            for (int nLine = record.nFirstLine; nLine <= record.nLastLine; nLine++)
                lines.push_back(nLine);
        };
        // The header is taken even when blank: its first field becomes m_strFirst and its second,
        // if present, m_strSecond.
        if (k == 0)
        {
            // A header with a stray quote names the palette after nothing rather than
            // after a piece of its line.
            if (record.bStrayQuote)
            {
                leaveOut(m_refusedLines);
                continue;
            }
            SplitCsvLine(strLine, fields);
            m_strFirst = fields[0];
            m_strSecond = fields.GetSize() > 1 ? fields[1] : CString();
            continue;
        }
        // Blank records are skipped before the index test. So if the second record is blank,
        // record 2 is read as a colour and the sizes keep their defaults.
        if (IsBlank(strLine))
            continue;
        if (k == 1)
        {
            // A refused sizes line leaves both defaults in place, because ReadSizes assigns
            // nothing unless both numbers pass.
            if (record.bStrayQuote || !ReadSizes(strLine))
                leaveOut(m_refusedLines);
            continue;
        }
        Colour colour;
        // Colours past MaxColours go into m_droppedLines rather than m_refusedLines, so surplus
        // lines are kept apart from malformed ones.
        if (record.bStrayQuote || !ReadColour(strLine, colour))
            leaveOut(m_refusedLines);
        else if ((int)m_colours.size() < MaxColours)
            m_colours.push_back(colour);
        else
            leaveOut(m_droppedLines);
    }
}

BOOL CTextPalette::ReadSizes(const CString& strLine)
{
    CStringArray fields;
    SplitCsvLine(strLine, fields);
    int nTile = 0, nJoint = 0;
    // Tile size must be at least 1, while joint width may be 0. Any fields after the second are
    // ignored.
    if (fields.GetSize() < 2 || !ReadWholeNumber(fields[0], 1, MaxLength, nTile) ||
        !ReadWholeNumber(fields[1], 0, MaxLength, nJoint))
        return FALSE;
    m_tileSize = nTile;
    m_jointWidth = nJoint;
    return TRUE;
}

BOOL CTextPalette::ReadColour(const CString& strLine, Colour& colour) const
{
    CStringArray fields;
    SplitCsvLine(strLine, fields);
    int rgb[3] = {0, 0, 0};
    // Five fields are needed: name, symbol, red, green, blue. A blank name is refused, but a blank
    // symbol is kept.
    if (fields.GetSize() < 5 || IsBlank(fields[0]))
        return FALSE;
    for (int c = 0; c < 3; c++)
        if (!ReadWholeNumber(fields[2 + c], 0, 255, rgb[c]))
            return FALSE;
    colour.name = fields[0];
    colour.symbol = fields[1];
    // colour is written only after all three components pass, so a refused line leaves it
    // unchanged.
    colour.red = (BYTE)rgb[0];
    colour.green = (BYTE)rgb[1];
    colour.blue = (BYTE)rgb[2];
    return TRUE;
}

CString CTextPalette::Format(const C2Palette& palette)
{
    CString strText;
    // The header and sizes come first, in the order Read takes them. Names go through CsvField,
    // and numbers are written bare.
    strText.Format(L"%s;%s\n%d;%d\n", (LPCTSTR)CsvField(palette.m_description),
                   (LPCTSTR)CsvField(palette.m_name), palette.m_tileSize,
                   palette.m_jointWidth);
    for (int i = 0; i < C2Palette::ColourCount; i++)
    {
        // Unnamed slots are skipped, so positions close up: names in slots 0 and 5 come back from
        // Read as colours 0 and 1.
        if (palette.m_colourNames[i].IsEmpty())
            continue;
        const PaletteEntry& e = palette.m_colours[i];
        strText.AppendFormat(L"%s;%s;%d;%d;%d\n", (LPCTSTR)CsvField(palette.m_colourNames[i]),
                             (LPCTSTR)CsvField(palette.m_symbols[i]), e.peRed, e.peGreen,
                             e.peBlue);
    }
    return strText;
}

void CTextPalette::Fill(C2Palette& palette) const
{
    // After Reset, slots beyond the colours read keep what Reset leaves in them, except m_values.
    palette.Reset();
    for (int i = 0; i < C2Palette::ColourCount; i++)
    {
        palette.m_values[i] = kImportedValue;
        if (i >= (int)m_colours.size())
            continue;
        const Colour& colour = m_colours[(size_t)i];
        palette.m_colourNames[i] = colour.name;
        palette.m_symbols[i] = colour.symbol;
        palette.m_colours[i].peRed = colour.red;
        palette.m_colours[i].peGreen = colour.green;
        palette.m_colours[i].peBlue = colour.blue;
    }
    // The palette is marked as the current format and plain kind, whatever text it came from.
    palette.m_version = C2Palette::FormatVersion;
    palette.m_paletteKind = PaletteKindPlain;
    palette.m_tileSize = m_tileSize;
    palette.m_jointWidth = m_jointWidth;
    palette.m_description = m_strFirst;
    palette.m_name = GetName();
}

CString CTextPalette::DescribeLines(const std::vector<int>& lines)
{
    CString strText;
    // Runs of consecutive numbers collapse to a range, so {3, 4, 5, 9} gives "3-5, 9" and an empty
    // list gives an empty string. Only a number followed by the next one up merges, so a list out
    // of order is written mostly number by number.
    for (size_t i = 0; i < lines.size();)
    {
        size_t j = i;
        while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1)
            j++;
        if (!strText.IsEmpty())
            strText += L", ";
        if (j == i)
            strText.AppendFormat(L"%d", lines[i]);
        else
            strText.AppendFormat(L"%d-%d", lines[i], lines[j]);
        i = j + 1;
    }
    return strText;
}
