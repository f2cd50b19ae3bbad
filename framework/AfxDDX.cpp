/*
 * Moves values between a dialog's controls and its members. UpdateData builds a CDataExchange and
 * runs DoDataExchange, whose DDX_ calls each prepare a control through PrepareCtrl or
 * PrepareEditCtrl, then read it into the member when saving or write the member into it when
 * loading. Numbers travel as ASCII text: ParseInteger and ParseReal read them, and snprintf writes
 * them under a C-locale scope. A failed parse or DDV_ check shows a message and calls Fail, which
 * focuses the last prepared control and throws CUserException; UpdateData catches it and returns
 * FALSE. While an exchange runs, a thread-local handle names the dialog whose control
 * notifications are not dispatched.
 */
#include "AfxDDX.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "AfxApp.h"
#include "AfxCLocale.h"

namespace {

// The dialog of the exchange running on this thread, or NULL. The CLockout in UpdateData sets it
// and restores the earlier value, so after a nested exchange the outer dialog is named again.
thread_local HWND t_hWndLockoutNotify = NULL;

// The control's text as ASCII; any other character becomes one that no number contains.
std::string GetAsciiText(HWND hWndCtrl)
{
    // GetWindowTextW cuts longer text to 399 characters plus the NUL; the zero fill leaves an
    // empty string if the call reads nothing.
    WCHAR szText[400] = {};
    ::GetWindowTextW(hWndCtrl, szText, 400);
    std::string strText;
    for (const WCHAR* pch = szText; *pch != 0; pch++)
        strText += *pch < 0x80 ? (char)*pch : '\x01';
    return strText;
}

// Widens each byte to one WCHAR. Its callers pass only snprintf output of numbers, so no code page
// is involved.
void SetAsciiText(HWND hWndCtrl, const char* pszText)
{
    CString strText;
    for (const char* pch = pszText; *pch != 0; pch++)
        strText += (WCHAR)(unsigned char)*pch;
    AfxSetWindowText(hWndCtrl, strText);
}

// Only spaces and tabs count as blanks; a newline or other whitespace makes the parse fail.
const char* SkipBlanks(const char* psz)
{
    while (*psz == ' ' || *psz == '\t')
        psz++;
    return psz;
}

// An integer as MFC reads one: blanks around, an optional sign ('-' only when signed) and
// decimal digits. A zero must be written with a leading '0' ("-0" and "+0" are refused);
// a value outside [llMin, ullMax] is refused as well.
bool ParseInteger(const std::string& strText, bool bSigned, long long llMin,
                  unsigned long long ullMax, long long* pllValue, unsigned long long* pullValue)
{
    const char* psz = SkipBlanks(strText.c_str());
    // The first non-blank character. It tells a written zero ("0", "00") from a zero reached only
    // after a sign.
    char chFirst = *psz;
    bool bNegative = false;
    if (*psz == '+' || *psz == '-')
    {
        bNegative = *psz == '-';
        if (bNegative && !bSigned)
            return false;
        psz++;
    }
    if (*psz < '0' || *psz > '9')
        return false;
    unsigned long long ullValue = 0;
    for (; *psz >= '0' && *psz <= '9'; psz++)
    {
        // Checks for overflow before multiplying. With ULLONG_MAX 18446744073709551615, a value of
        // 1844674407370955161 takes a last digit of at most 5.
        if (ullValue > (ULLONG_MAX - (unsigned)(*psz - '0')) / 10)
            return false;
        ullValue = ullValue * 10 + (unsigned)(*psz - '0');
    }
    // Only blanks may follow the digits, so "12a" and "1 2" fail here.
    if (*SkipBlanks(psz) != '\0')
        return false;
    if (ullValue == 0 && chFirst != '0')
        return false;
    if (bNegative)
    {
        // A negative magnitude may reach LLONG_MAX + 1 so that LLONG_MIN fits. Negating ullValue -
        // 1 and subtracting one avoids overflow in long long. With llMin INT_MIN, "-2147483648"
        // gives INT_MIN and is accepted, while "-2147483649" falls below and is refused.
        if (ullValue > (unsigned long long)LLONG_MAX + 1 ||
            -(long long)(ullValue - 1) - 1 < llMin)
            return false;
        *pllValue = -(long long)(ullValue - 1) - 1;
    }
    else
    {
        // Positive values are capped by ullMax. For UINT, "4294967295" passes and "4294967296" is
        // refused.
        if (ullValue > ullMax)
            return false;
        *pllValue = (long long)ullValue;
    }
    *pullValue = ullValue;
    return true;
}

// A decimal number: blanks around, sign, digits, exponent, and one decimal point or comma,
// as the user writes it whatever the language. As in MFC a zero needs a leading '0';
// infinities, NaNs and hexadecimal forms are refused.
bool ParseReal(const std::string& strText, double* pValue)
{
    const char* psz = SkipBlanks(strText.c_str());
    char chFirst = *psz;
    // Takes the longest run of number characters. Anything after it other than blanks refuses the
    // text, so "inf", "nan" and "0x1" never reach strtod.
    const char* pszEnd = psz;
    while (*pszEnd != '\0' && strchr("+-0123456789.,eE", *pszEnd) != NULL)
        pszEnd++;
    if (*SkipBlanks(pszEnd) != '\0')
        return false;
    std::string strNumber(psz, pszEnd);
    // "1,000.5" could be a thousand or one: a comma is a decimal one, alone.
    const size_t nComma = strNumber.find(',');
    // With a comma, no point and no second comma may appear: "1,5" becomes "1.5", while "1,000.5"
    // and "1,000,5" are refused.
    if (nComma != std::string::npos)
    {
        if (strNumber.find_first_of(".,", nComma + 1) != std::string::npos ||
            strNumber.find('.') != std::string::npos)
            return false;
        strNumber[nComma] = '.';
    }
    char* pszStop = NULL;
    double d;
    {
        // strtod reads the decimal point of the current locale; the scope makes it '.' for this
        // call only, matching the replaced comma.
        CCLocaleScope cLocale;
        d = strtod(strNumber.c_str(), &pszStop);
    }
    // strtod must consume the whole string: "1e" stops at the 'e' and "+-1" at the start, so both
    // fail. isfinite refuses an overflow such as "1e999".
    if (pszStop == strNumber.c_str() || *pszStop != '\0' || !std::isfinite(d))
        return false;
    // A zero whose text does not start with '0', such as ".0" or "-0", is refused; "0.0" and "0e5"
    // pass.
    if (d == 0.0 && chFirst != '0')
        return false;
    *pValue = d;
    return true;
}

// "%.*g" gives nDigits significant digits and drops trailing zeros, with '.' from the C locale.
// With FLT_DIG 6, 2.5 gives "2.5" and 1234567 gives "1.23457e+06".
std::string FormatReal(double value, int nDigits)
{
    char szBuffer[64];
    CCLocaleScope cLocale;
    snprintf(szBuffer, sizeof(szBuffer), "%.*g", nDigits, value);
    return szBuffer;
}

// Shows the prompt; Fail then moves the focus and throws, so a caller never continues past a
// failed parse.
[[noreturn]] void FailParse(CDataExchange* pDX, UINT nIDPrompt)
{
    AfxMessageBox(nIDPrompt);
    pDX->Fail();
}

template <typename T>
void TextInteger(CDataExchange* pDX, int nIDC, T& value, bool bSigned, long long llMin,
                 unsigned long long ullMax, UINT nIDPrompt)
{
    // Preparing the control as an edit makes a failure select its text.
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        long long llValue = 0;
        unsigned long long ullValue = 0;
        if (!ParseInteger(GetAsciiText(hWndCtrl), bSigned, llMin, ullMax, &llValue, &ullValue))
            FailParse(pDX, nIDPrompt);
        // The range checks in ParseInteger keep the value within T for the three types
        // instantiated below, and unsigned targets take the unsigned result.
        value = bSigned ? (T)llValue : (T)ullValue;
    }
    else
    {
        // 32 bytes hold any long long or unsigned long long in decimal, sign included.
        char szBuffer[32];
        if (bSigned)
            snprintf(szBuffer, sizeof(szBuffer), "%lld", (long long)value);
        else
            snprintf(szBuffer, sizeof(szBuffer), "%llu", (unsigned long long)value);
        SetAsciiText(hWndCtrl, szBuffer);
    }
}

// A range failure is reported only when saving: a member out of range on the way in is
// the program's business.
void FailMinMax(CDataExchange* pDX, const CString& strMin, const CString& strMax, UINT nIDPrompt)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    CString strPrompt;
    // %1 and %2 take the bounds. The prompt id is also given to the message box as its help id.
    AfxFormatString2(strPrompt, nIDPrompt, strMin, strMax);
    AfxMessageBox(strPrompt, MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
}

CString AsciiToString(const std::string& str)
{
    CString strResult;
    for (char ch : str)
        strResult += (WCHAR)(unsigned char)ch;
    return strResult;
}

// Only %1 to %9 are markers. An index at or past nString, or a NULL entry, inserts nothing and
// drops both characters; any other '%' is copied. For "Enter %1 to %2." with "0" and "10", the
// result is "Enter 0 to 10.".
void FormatStringN(CString& rString, UINT nIDS, LPCTSTR const* rglpsz, int nString)
{
    CString strFormat;
    strFormat.LoadString(nIDS);
    rString.Empty();
    for (int i = 0; i < strFormat.GetLength(); i++)
    {
        WCHAR ch = strFormat[i];
        if (ch == L'%' && i + 1 < strFormat.GetLength() && strFormat[i + 1] >= L'1' &&
            strFormat[i + 1] <= L'9')
        {
            int nArg = strFormat[i + 1] - L'1';
            if (nArg < nString && rglpsz[nArg] != NULL)
                rString += rglpsz[nArg];
            // Skips the digit so it is not copied as text.
            i++;
        }
        else
        {
            rString += ch;
        }
    }
}

} // namespace

// ---- UpdateData ----------------------------------------------------------------------------------

HWND AfxGetLockoutNotifyWindow()
{
    return t_hWndLockoutNotify;
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);

    // Control notifications the exchange itself causes are not dispatched.
    struct CLockout
    {
        HWND hWndOld;
        // Keeps the previous handle, so the lockout is undone on every exit, including when
        // DoDataExchange throws.
        explicit CLockout(HWND hWnd) : hWndOld(t_hWndLockoutNotify) { t_hWndLockoutNotify = hWnd; }
        ~CLockout() { t_hWndLockoutNotify = hWndOld; }
    } lockout(m_hWnd);

    try
    {
        // A failing DDX_ or DDV_ call throws out of here. Members or controls exchanged before the
        // failing control keep their new values.
        DoDataExchange(&dx);
        return TRUE;
    }
    catch (CException* e)
    {
        // A CUserException follows a message the user has seen.
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
            e->ReportError(MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
        // Frees the exception caught by pointer; it is not rethrown, so callers see only FALSE.
        e->Delete();
        return FALSE;
    }
}

// ---- CDataExchange ----------------------------------------------------------------------------------

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_idLastControl(0),
      m_bEditLastControl(FALSE), m_hWndLastControl(NULL)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
    // 0 and -1 are refused even when GetDlgItem finds a child with that id.
    if (nIDC == 0 || nIDC == -1 || hWndCtrl == NULL)
        AfxThrowNotSupportedException();
    m_idLastControl = (UINT)nIDC;
    m_hWndLastControl = hWndCtrl;
    // Each prepare clears the edit flag; only PrepareEditCtrl and DDX_CBString set it again for
    // the current control.
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    // Focus and selection apply only when saving and after some control has been prepared;
    // otherwise Fail only throws.
    if (m_bSaveAndValidate && m_idLastControl != 0)
    {
        HWND hWndLastControl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), (int)m_idLastControl);
        ::SetFocus(hWndLastControl);
        // EM_SETSEL from 0 to -1 selects the whole text, ready to be retyped.
        if (m_bEditLastControl)
            ::SendMessageW(hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

// ---- DDX_ ----------------------------------------------------------------------------------------------

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    TextInteger(pDX, nIDC, value, true, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    // With bSigned false, ParseInteger refuses a '-' outright, so "-1" fails with
    // AFX_IDP_PARSE_UINT instead of wrapping round.
    TextInteger(pDX, nIDC, value, false, 0, UINT_MAX, AFX_IDP_PARSE_UINT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    TextInteger(pDX, nIDC, value, true, LONG_MIN, LONG_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        double d = 0;
        // The text is parsed as a double and refused when its magnitude exceeds FLT_MAX, so "1e39"
        // fails here. "0.1" passes and the cast rounds it to the nearest float.
        if (!ParseReal(GetAsciiText(hWndCtrl), &d) || std::fabs(d) > FLT_MAX)
            FailParse(pDX, AFX_IDP_PARSE_REAL);
        value = (float)d;
    }
    else
    {
        // With FLT_DIG digits, 0.1f shows as "0.1", not the digits of its widened double value.
        SetAsciiText(hWndCtrl, FormatReal(value, FLT_DIG).c_str());
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        double d = 0;
        if (!ParseReal(GetAsciiText(hWndCtrl), &d))
            FailParse(pDX, AFX_IDP_PARSE_REAL);
        value = d;
    }
    else
    {
        SetAsciiText(hWndCtrl, FormatReal(value, DBL_DIG).c_str());
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        // The buffer holds nLen characters plus the NUL. ReleaseBuffer then trims at the NUL that
        // GetWindowTextW wrote, which also covers a shorter read.
        int nLen = ::GetWindowTextLengthW(hWndCtrl);
        ::GetWindowTextW(hWndCtrl, value.GetBufferSetLength(nLen), nLen + 1);
        value.ReleaseBuffer();
    }
    else
    {
        AfxSetWindowText(hWndCtrl, value);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        // BM_GETCHECK gives 0, 1 or 2, stored as is.
        value = (int)::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0);
    }
    else
    {
        if (value < 0 || value > 2)
            value = 0;   // unchecked, as MFC does with a value out of range
        ::SendMessageW(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
    }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Starting at -1 gives -1 for a group with nothing checked, and makes only the first checked
    // button count.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int iButton = 0;
    // Walks the following siblings from nIDC. The WS_GROUP test runs only on the next window, so
    // the first button's own WS_GROUP does not end the group.
    do
    {
        // Only radio buttons count; other controls in the group are skipped.
        if (::SendMessageW(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
        {
            // When loading, each radio button is checked exactly when its index equals value, so
            // -1, or a value past the last button, clears them all.
            if (pDX->m_bSaveAndValidate)
            {
                if (::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0) != 0 && value == -1)
                    value = iButton;
            }
            else
            {
                ::SendMessageW(hWndCtrl, BM_SETCHECK, iButton == value, 0);
            }
            // Counts radio buttons only: with a label between the first two buttons, the second
            // button still has index 1.
            iButton++;
        }
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl != NULL && !(::GetWindowLongPtrW(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected, and loading -1 clears the
    // selection.
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageW(hWndCtrl, CB_GETCURSEL, 0, 0);
    else
        ::SendMessageW(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if ((::GetWindowLongPtrW(hWndCtrl, GWL_STYLE) & 0xF) != CBS_DROPDOWNLIST)
        pDX->m_bEditLastControl = TRUE;   // an edit part takes the focus on failure
    if (pDX->m_bSaveAndValidate)
    {
        int nLen = ::GetWindowTextLengthW(hWndCtrl);
        if (nLen > 0)
        {
            ::GetWindowTextW(hWndCtrl, value.GetBufferSetLength(nLen), nLen + 1);
        }
        else
        {
            // A drop-down list may not report the length of its text.
            ::GetWindowTextW(hWndCtrl, value.GetBuffer(255), 255 + 1);
        }
        // ReleaseBuffer without a length trims at the NUL, which also sizes the 255-character
        // fallback read.
        value.ReleaseBuffer();
    }
    else if (::SendMessageW(hWndCtrl, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) ==
             CB_ERR)
    {
        // A drop-down list ignores the text.
        AfxSetWindowText(hWndCtrl, value);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    // Works as DDX_CBIndex does, giving LB_ERR when nothing is selected.
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageW(hWndCtrl, LB_GETCURSEL, 0, 0);
    else
        ::SendMessageW(hWndCtrl, LB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // A control already attached is left alone, so calling UpdateData again does not subclass
    // twice.
    if (rControl.m_hWnd != NULL)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();   // the window belongs to another object
}

// ---- DDV_ --------------------------------------------------------------------------------------------

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // FailMinMax does nothing when loading, so this check is silent then.
    if (value < minVal || value > maxVal)
    {
        CString strMin, strMax;
        strMin.Format(L"%d", minVal);
        strMax.Format(L"%d", maxVal);
        FailMinMax(pDX, strMin, strMax, AFX_IDP_PARSE_INT_RANGE);
    }
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (value < minVal || value > maxVal)
    {
        CString strMin, strMax;
        strMin.Format(L"%u", minVal);
        strMax.Format(L"%u", maxVal);
        FailMinMax(pDX, strMin, strMax, AFX_IDP_PARSE_INT_RANGE);
    }
}

void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal)
{
    // The bounds appear with FLT_DIG digits: 0.1f and 100.0f show as "0.1" and "100" in the
    // prompt.
    if (value < minVal || value > maxVal)
        FailMinMax(pDX, AsciiToString(FormatReal(minVal, FLT_DIG)),
                   AsciiToString(FormatReal(maxVal, FLT_DIG)), AFX_IDP_PARSE_REAL_RANGE);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal)
{
    if (value < minVal || value > maxVal)
        FailMinMax(pDX, AsciiToString(FormatReal(minVal, DBL_DIG)),
                   AsciiToString(FormatReal(maxVal, DBL_DIG)), AFX_IDP_PARSE_REAL_RANGE);
}

void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars)
{
    // When loading, EM_LIMITTEXT goes to the control prepared just before. This call must
    // therefore follow that control's DDX_Text; after a control that is not an edit, nothing is
    // sent.
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars)
    {
        CString strCount;
        strCount.Format(L"%d", nChars);
        CString strPrompt;
        AfxFormatString1(strPrompt, AFX_IDP_PARSE_STRING_SIZE, strCount);
        AfxMessageBox(strPrompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
        pDX->Fail();
    }
    else if (!pDX->m_bSaveAndValidate && pDX->m_hWndLastControl != NULL &&
             pDX->m_bEditLastControl)
    {
        ::SendMessageW(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
    }
}

// ---- Helpers -------------------------------------------------------------------------------------------

void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1)
{
    FormatStringN(rString, nIDS, &lpsz1, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2)
{
    LPCTSTR rglpsz[2] = {lpsz1, lpsz2};
    FormatStringN(rString, nIDS, rglpsz, 2);
}

void AfxSetWindowText(HWND hWndCtrl, LPCTSTR lpszNew)
{
    int nNewLen = lstrlenW(lpszNew);
    // GetWindowTextW returns the length it copied. A length mismatch or any differing character
    // triggers the set, and a text of up to 255 characters fits the buffer whole.
    WCHAR szOld[256];
    // Texts too long for the buffer are set without comparing.
    if (nNewLen > 255 || ::GetWindowTextW(hWndCtrl, szOld, 256) != nNewLen ||
        memcmp(szOld, lpszNew, (size_t)nNewLen * sizeof(WCHAR)) != 0)
        ::SetWindowTextW(hWndCtrl, lpszNew);
}
