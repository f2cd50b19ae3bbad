// The mosaic's data and its colours' counts as the lines of the information page.
#include "VitrolanDoc.h"

#include "LangText.h"
#include "Paving.h"
#include "TextIds.h"

namespace
{

// " + " joins a count to the written part of its line.
void AppendCount(CString& strLine, int nCount, UINT nTextId)
{
    // A zero count adds nothing, so a colour with none of that kind leaves the line unchanged,
    // possibly empty.
    if (nCount == 0)
        return;
    CString strPart;
    // The first count written gets no separator: counts 12 and then 3 give "12 <tiles> + 3 <half
    // tiles>".
    strPart.Format(strLine.IsEmpty() ? L"%d %s" : L" + %d %s", nCount,
                   (LPCTSTR)GetLangText(nTextId));
    strLine += strPart;
}

}   // namespace

LaidSize CVitrolanDoc::GetLaidSize() const
{
    // Lengths are divided by 100000 when unites is 0 and by 12000 otherwise, giving the unit named
    // by m_unitTextLong; the surface uses the square of the divisor.
    const double dUnitsPerLength = unites == 0 ? 100000.0 : 12000.0;
    const double dWidth = LaidWidth(m_pavingType, m_pitch, m_cols);
    const double dHeight = LaidHeight(m_pavingType, m_pitch, m_rows);
    // Halves and quarters cover their share of a tile; a full mosaic covers its rectangle.
    const double dTiles = m_countTotals[0] + (m_countTotals[1] + m_countTotals[2]) / 2 +
                          (m_countTotals[3] + m_countTotals[4]) / 4;
    LaidSize size;
    size.width = RoundToDecimals(dWidth / dUnitsPerLength, 3);
    size.height = RoundToDecimals(dHeight / dUnitsPerLength, 3);
    // The surface is the tiles' area, not width times height: 10 whole tiles, 4 halves and 4
    // quarters count as 10 + 2 + 1 = 13 tile areas.
    size.surface = RoundToDecimals(
        dTiles * LaidTileArea(m_pavingType, m_pitch) / (dUnitsPerLength * dUnitsPerLength), 3);
    return size;
}

void CVitrolanDoc::GetInfoLines(CStringArray& lines) const
{
    const LaidSize size = GetLaidSize();
    // Tile and joint sizes are divided by 100 when unites is 0 and by 1000 otherwise; the format
    // below shows one or three decimals to match.
    const double dTile = (float)taillecar / (unites == 0 ? 100.0 : 1000.0);
    const double dJoint = (float)intercar / (unites == 0 ? 100.0 : 1000.0);
    // Indexed by impression, 0 to 3.
    static const UINT labelTexts[4] = {TXT_LABELS_IMAGE_NUMBERS, TXT_LABELS_TILE_NUMBERS,
                                       TXT_LABELS_SYMBOLS, TXT_LABELS_NONE};

    CString strLine;
    // The array is emptied first, so it holds only this call's page.
    lines.RemoveAll();
    strLine.Format(L"%s = %s", (LPCTSTR)GetLangText(TXT_TITLE), (LPCTSTR)GetTitle());
    lines.Add(strLine);
    strLine.Format(L"%s = %s, %s = %d", (LPCTSTR)GetLangText(TXT_PALETTE),
                   (LPCTSTR)m_tilePalette.m_name, (LPCTSTR)GetLangText(TXT_COLOUR_COUNT),
                   m_colourCount);
    lines.Add(strLine);
    const CString strTiles = GetLangText(TXT_TILES);
    strLine.Format(L"%s = %d %s, %s = %d %s", (LPCTSTR)GetLangText(TXT_WIDTH), m_cols,
                   (LPCTSTR)strTiles, (LPCTSTR)GetLangText(TXT_HEIGHT), m_rows,
                   (LPCTSTR)strTiles);
    lines.Add(strLine);
    strLine.Format(L"%s = %d, %s = %d x %d %s", (LPCTSTR)GetLangText(TXT_PLATE_COUNT),
                   m_plaqueCount, (LPCTSTR)GetLangText(TXT_PLATE_SIZE), carplaquex, carplaquey,
                   (LPCTSTR)strTiles);
    lines.Add(strLine);
    strLine.Format(L"%s = %.3f (%s) x %.3f (%s) %s, %s = %.3f %s\u00b2",
                   (LPCTSTR)GetLangText(TXT_DIMENSIONS), size.width,
                   (LPCTSTR)GetLangText(TXT_DIMENSION_WIDTH), size.height,
                   (LPCTSTR)GetLangText(TXT_DIMENSION_HEIGHT), (LPCTSTR)m_unitTextLong,
                   (LPCTSTR)GetLangText(TXT_SURFACE), size.surface,
                   (LPCTSTR)m_unitTextLong);
    lines.Add(strLine);
    strLine.Format(unites == 0 ? L"%s %.1f %s, %s = %.1f %s" : L"%s %.3f %s, %s = %.3f %s",
                   (LPCTSTR)GetLangText(TXT_TILE_SIZE), dTile, (LPCTSTR)m_unitText,
                   (LPCTSTR)GetLangText(TXT_JOINT_SIZE), dJoint, (LPCTSTR)m_unitText);
    lines.Add(strLine);
    // Only filet 1 reads as indirect laying; any other value is direct.
    lines.Add(GetLangText(filet == 1 ? TXT_LAYING_INDIRECT : TXT_LAYING_DIRECT));
    // An impression outside 0 to 3 still adds a line, an empty one, so the total lines keep their
    // places.
    lines.Add(impression >= 0 && impression <= 3 ? GetLangText(labelTexts[impression])
                                                 : CString());
    const CString strTotal = WithColon(GetLangText(TXT_TOTAL));
    strLine.Format(L"%s %s = %.0f, %s = %.0f, %s = %.0f", (LPCTSTR)strTotal,
                   (LPCTSTR)GetLangText(TXT_WHOLE_TILES), m_countTotals[0],
                   (LPCTSTR)GetLangText(TXT_TOTAL_DIAGONAL_HALVES), m_countTotals[1],
                   (LPCTSTR)GetLangText(TXT_TOTAL_HALVES), m_countTotals[2]);
    lines.Add(strLine);
    strLine.Format(L"%s %s = %.0f, %s = %.0f", (LPCTSTR)strTotal,
                   (LPCTSTR)GetLangText(TXT_TOTAL_QUARTERS), m_countTotals[3],
                   (LPCTSTR)GetLangText(TXT_TOTAL_DIAGONAL_QUARTERS), m_countTotals[4]);
    lines.Add(strLine);
}

CString CVitrolanDoc::GetColourLabel(int nColour, BOOL bMarkEmptySymbol) const
{
    // The label follows impression: 1 gives the matching tile colour's number, 2 the colour's
    // symbol, and any other value the image colour's own index.
    CString strLabel;
    if (impression == 1)
    {
        // FindColourIn returns -1 when no tile colour matches, and the label then stays "?".
        const int nTile = m_imagePalette.FindColourIn(m_tilePalette, nColour);
        strLabel = L"?";
        if (nTile != -1)
            strLabel.Format(L"%d", nTile);
    }
    else if (impression == 2)
    {
        strLabel = m_imagePalette.m_symbols[nColour];
        // An empty symbol becomes "?" only when the caller asks for it; otherwise the label stays
        // empty.
        if (strLabel.IsEmpty() && bMarkEmptySymbol)
            strLabel = L"?";
    }
    else
        strLabel.Format(L"%d", nColour);
    return strLabel;
}

CString CVitrolanDoc::GetColourNameLine(int nColour, BOOL bMarkEmptySymbol) const
{
    const CString strLabel = GetColourLabel(nColour, bMarkEmptySymbol);
    const PaletteEntry& colour = m_imagePalette.m_colours[nColour];
    CString strName = m_imagePalette.m_colourNames[nColour];
    // An unnamed colour is described by its red, green and blue values instead.
    if (strName.IsEmpty())
        strName.Format(L"%s = %d, %s = %d, %s = %d", (LPCTSTR)GetLangText(TXT_RED),
                       colour.peRed, (LPCTSTR)GetLangText(TXT_GREEN), colour.peGreen,
                       (LPCTSTR)GetLangText(TXT_BLUE), colour.peBlue);
    CString strColour;
    strColour.Format(L"%s %s", (LPCTSTR)GetLangText(TXT_COLOUR), (LPCTSTR)strLabel);
    // The label part ends with a colon, and a space separates it from the name or the values.
    return WithColon(strColour) + L" " + strName;
}

UINT CVitrolanDoc::CountTableText(int nTable)
{
    static const UINT kTexts[CountTables] = {TXT_TILES, TXT_DIAGONAL_HALF_TILES, TXT_HALF_TILES,
                                              TXT_QUARTER_TILES, TXT_DIAGONAL_QUARTER_TILES};
    // A table outside 0 to CountTables - 1 gets text id 0.
    return nTable >= 0 && nTable < CountTables ? kTexts[nTable] : 0;
}

void CVitrolanDoc::GetColourCounts(int nColour, CString counts[2]) const
{
    // Whole tiles and halves on the first line, quarters on the second.
    counts[0].Empty();
    counts[1].Empty();
    // Each table's count for this colour comes from m_tileCounts[table][nColour]; tables 0 to 2
    // fill counts[0], and 3 and 4 fill counts[1].
    for (int table = 0; table < CountTables; table++)
        AppendCount(counts[table < 3 ? 0 : 1], m_tileCounts[table][nColour],
                    CountTableText(table));
}

void CVitrolanDoc::GetColourInfoLines(int nColour, CStringArray& lines,
                                      BOOL bMarkEmptySymbol) const
{
    lines.RemoveAll();
    // The name line always comes first; at most two count lines follow, in the order of counts.
    lines.Add(GetColourNameLine(nColour, bMarkEmptySymbol));
    CString counts[2];
    GetColourCounts(nColour, counts);
    // A kind of part the colour has none of takes no line.
    for (const CString& strCounts : counts)
        if (!strCounts.IsEmpty())
            lines.Add(L"(" + strCounts + L")");
}
