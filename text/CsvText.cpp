#include "CsvText.h"

namespace
{
const WCHAR kSeparator = L';';
const WCHAR kQuote = L'"';
}   // namespace

CString CsvField(const CString& strText)
{
    if (strText.FindOneOf(L";\"\r\n") < 0)
        return strText;
    CString strField = strText;
    strField.Replace(L"\r\n", L"\n");
    strField.Replace(L'\r', L'\n');
    strField.Replace(L"\"", L"\"\"");
    return L"\"" + strField + L"\"";
}

void SplitCsvLine(const CString& strLine, CStringArray& fields)
{
    fields.RemoveAll();
    CString strField;
    BOOL bQuoted = FALSE;
    const int nLength = strLine.GetLength();
    for (int i = 0; i < nLength; i++)
    {
        const WCHAR ch = strLine[i];
        if (bQuoted)
        {
            if (ch == L'\n' && (i == 0 || strLine[i - 1] != L'\r'))
                strField += L"\r\n";
            else if (ch != kQuote)
                strField += ch;
            else if (i + 1 < nLength && strLine[i + 1] == kQuote)
                strField += strLine[++i];
            else
                bQuoted = FALSE;
        }
        else if (ch == kQuote && strField.IsEmpty())
            bQuoted = TRUE;
        else if (ch == kSeparator)
        {
            fields.Add(strField);
            strField.Empty();
        }
        else
            strField += ch;
    }
    fields.Add(strField);
}

namespace
{

// Reads one record from the line starting at iStart, following the quotes as SplitCsvLine
// does: a quote opens a quoted field only where the field has nothing yet. iEnd receives
// the index of the line end that ends the record (or the text's length), nLines the line
// ends crossed. FALSE for a stray quote: a quoted field that runs over a line end and holds
// the separator on one of its lines, or one that never closes.
bool ReadCsvRecord(const CString& strText, int iStart, int& iEnd, int& nLines)
{
    const int nLength = strText.GetLength();
    nLines = 0;
    bool bQuoted = false;
    bool bFieldEmpty = true;
    // Within a quoted field: a separator on its current line, and whether the field has
    // crossed a line end yet.
    bool bLineHoldsSeparator = false;
    bool bCrossed = false;
    for (int i = iStart; i < nLength; i++)
    {
        const WCHAR ch = strText[i];
        if (!bQuoted)
        {
            if (ch == L'\n')
            {
                iEnd = i;
                return true;
            }
            if (ch == kQuote && bFieldEmpty)
            {
                bQuoted = true;
                bLineHoldsSeparator = false;
                bCrossed = false;
            }
            else
                bFieldEmpty = ch == kSeparator;
            continue;
        }
        if (ch == L'\n' || (ch == kQuote && !(i + 1 < nLength && strText[i + 1] == kQuote)))
        {
            // A line of the field ends: it may not hold a separator once the field runs
            // over line ends.
            if (bLineHoldsSeparator && (bCrossed || ch == L'\n'))
                return false;
            bLineHoldsSeparator = false;
            if (ch == kQuote)
                bQuoted = false;
            else
            {
                bCrossed = true;
                nLines++;
            }
        }
        else if (ch == kQuote)
            i++;
        else if (ch == kSeparator)
            bLineHoldsSeparator = true;
        bFieldEmpty = false;
    }
    iEnd = nLength;
    return !bQuoted;
}

}   // namespace

void SplitCsvRecords(const CString& strText, std::vector<CsvRecord>& records)
{
    records.clear();
    const int nLength = strText.GetLength();
    int iStart = 0;
    int nLine = 1;
    while (iStart < nLength)
    {
        int iEnd = nLength;
        int nLines = 0;
        CsvRecord record;
        record.nFirstLine = nLine;
        record.bStrayQuote = !ReadCsvRecord(strText, iStart, iEnd, nLines);
        if (record.bStrayQuote)
        {
            // The quote's own line alone; the next record starts on the line after it.
            iEnd = strText.Find(L'\n', iStart);
            if (iEnd < 0)
                iEnd = nLength;
            nLines = 0;
        }
        record.nLastLine = nLine + nLines;
        record.text = strText.Mid(iStart, iEnd - iStart);
        records.push_back(record);
        nLine = record.nLastLine + 1;
        iStart = iEnd + 1;
    }
}
