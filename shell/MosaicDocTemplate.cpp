/*
 * Replaces the template's filter name with its interface-language text; every other document
 * string comes from the resource unchanged.
 */
#include "MosaicDocTemplate.h"

#include "LangText.h"
#include "TextIds.h"

CMosaicDocTemplate::CMosaicDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass,
                                       CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : CSingleDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

BOOL CMosaicDocTemplate::GetDocString(CString& rString, enum DocStringIndex index) const
{
    if (!CSingleDocTemplate::GetDocString(rString, index))
        return FALSE;
    // An empty resource filter stays empty, and an empty language text keeps the resource's.
    if (index == filterName && !rString.IsEmpty())
    {
        const CString strName = GetLangText(TXT_FILTER_MOSAIC);
        if (!strName.IsEmpty())
            rString = strName;
    }
    return TRUE;
}
