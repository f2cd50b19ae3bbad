// File names typed into the program's own save dialogs (the picture export, the text
// summary): a name no file can be written under is refused before the dialog closes, as the
// system's save dialogs refuse one.
#pragma once

#include "AfxDDX.h"
#include "AfxString.h"

// 0 when a file can be written under the name, else the number of the language text that
// says why not. strNamed is what that text names: the name, or the folder that is missing.
UINT FileNameFault(const CString& strName, CString& strNamed);

// The edit's text without blanks around it. On saving, a name FileNameFault refuses is told
// to the user and fails the exchange, with the edit selected.
void DDX_FileName(CDataExchange* pDX, int nIDC, CString& value);
