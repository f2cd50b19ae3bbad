/*
 * Finds, strips, escapes and adds the "&" marks of menu texts. AddMissingAccessKeys first gathers
 * every key already marked in the list, then asks ChooseKeyPosition for each unmarked text and
 * adds each pick to the taken keys, so later texts avoid earlier picks.
 */
#include "AccessKeys.h"

namespace
{

// Position of the marked character, or -1.
int FindAccessKey(const CString& strText)
{
    // Stops at the tab, and the i++ below skips the second "&" of a pair: "A&&B &Cut" passes the
    // pair at 1 and returns 6, the 'C'.
    for (int i = 0; i < strText.GetLength() && strText[i] != L'\t'; i++)
    {
        if (strText[i] != L'&')
            continue;
        // A trailing "&" marks nothing.
        if (i + 1 >= strText.GetLength())
            return -1;
        if (strText[i + 1] != L'&')
            return strText[i + 1] == L'\t' ? -1 : i + 1;
        i++;
    }
    return -1;
}

WCHAR Lower(WCHAR ch)
{
    return (WCHAR)(UINT_PTR)CharLowerW((LPWSTR)(UINT_PTR)ch);
}

bool CanBeKey(WCHAR ch)
{
    return IsCharAlphaNumericW(ch) != FALSE;
}

// Where the key goes: a word's free initial first, then any free letter or digit; -1 when
// every one of them is taken.
int ChooseKeyPosition(const CString& strText, const CString& strTaken)
{
    int nEnd = strText.Find(L'\t');
    if (nEnd < 0)
        nEnd = strText.GetLength();
    // Pass 0 takes only initials, pass 1 any letter or digit.
    for (int nPass = 0; nPass < 2; nPass++)
    {
        for (int i = 0; i < nEnd; i++)
        {
            const WCHAR ch = strText[i];
            // In "Save as", 'S' at 0 and 'a' at 5 are initials.
            const bool bInitial = i == 0 || !CanBeKey(strText[i - 1]);
            if (ch == L'&' || !CanBeKey(ch) || (nPass == 0 && !bInitial))
                continue;
            if (strTaken.Find(Lower(ch)) < 0)
                return i;
        }
    }
    return -1;
}

}   // namespace

WCHAR GetAccessKey(const CString& strText)
{
    const int nKey = FindAccessKey(strText);
    return nKey < 0 ? 0 : Lower(strText[nKey]);
}

CString WithoutAccessKey(const CString& strText)
{
    CString strPlain;
    for (int i = 0; i < strText.GetLength(); i++)
    {
        // For "&&" the index moves onto the second "&", which is kept; a lone trailing "&" is
        // dropped.
        if (strText[i] == L'&' && ++i >= strText.GetLength())
            break;
        strPlain += strText[i];
    }
    return strPlain;
}

CString EscapeAccessKeys(const CString& strName)
{
    CString strText(strName);
    strText.Replace(L"&", L"&&");
    return strText;
}

BOOL AddMissingAccessKeys(CStringArray& texts)
{
    CString strTaken;
    for (INT_PTR i = 0; i < texts.GetSize(); i++)
        if (WCHAR ch = GetAccessKey(texts[i]))
            strTaken += ch;
    BOOL bChanged = FALSE;
    for (INT_PTR i = 0; i < texts.GetSize(); i++)
    {
        CString& strText = texts[i];
        if (strText.IsEmpty() || GetAccessKey(strText) != 0)
            continue;
        // A name may hold "&&" but no mark: the key goes on a character of its own.
        const int nKey = ChooseKeyPosition(strText, strTaken);
        if (nKey < 0)
            continue;
        // Stored lower-cased so that the lookup in ChooseKeyPosition, which lower-cases its
        // candidate, matches it.
        strTaken += Lower(strText[nKey]);
        strText.Insert(nKey, L'&');
        bChanged = TRUE;
    }
    return bChanged;
}
