// The program's one document template. Its filter name follows the interface language: the
// template's string is read once, in the language of the resources.
#pragma once

#include "AfxDocTempl.h"

class CMosaicDocTemplate : public CSingleDocTemplate
{
public:
    CMosaicDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass);

    BOOL GetDocString(CString& rString, enum DocStringIndex index) const override;
};
