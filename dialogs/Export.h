// The picture export (template 168): a file name and a picture type, 0 JPEG, 1 PNG, 2 WEBP.
// A name no file can have is refused; the extension of a picture type typed with the name
// chooses that type, and a name without a folder is put in the proposed name's folder.
#pragma once

#include "AfxDialog.h"
#include "AfxString.h"

class CExport : public CDialog
{
public:
    explicit CExport(CWnd* pParent = NULL);

    CString m_fileName;
    int m_fileType;

protected:
    // The folder of the name proposed, kept while the user types another.
    CString m_proposedFolder;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
