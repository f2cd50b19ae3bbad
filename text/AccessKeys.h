// Access keys of menu texts: "&F" marks F, "&&" is a plain "&". Only the part before a tab
// counts; the rest is the shortcut's text.
#pragma once

#include <windows.h>

#include "AfxColl.h"
#include "AfxString.h"

// The marked character, lower-cased; 0 when the text marks none.
WCHAR GetAccessKey(const CString& strText);
// The text as a sentence shows it: the mark taken out, "&&" made one "&".
CString WithoutAccessKey(const CString& strText);
// A name shown as it is, whatever "&" it holds.
CString EscapeAccessKeys(const CString& strName);
// Gives each text that marks no access key one that no other text of the list marks: the
// first free initial of its words, else its first free letter or digit. Empty texts (the
// separators) and texts with nothing free are left as they are. TRUE when a text changed.
BOOL AddMissingAccessKeys(CStringArray& texts);
