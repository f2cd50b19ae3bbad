// Rows and columns to add or delete (template 143): a heading, the four sides and a count
// for each, within the most rows and columns the command takes.
#pragma once

#include "AfxDialog.h"
#include "AfxString.h"
#include "GridSides.h"

class CLC : public CDialog
{
public:
    explicit CLC(CWnd* pParent = NULL);

    CString m_heading;
    // The checks, and the counts from 1 to the limit of their axis, read only for the sides
    // chosen. The sides of an axis whose limit is 0 cannot be chosen.
    GridSides m_sides;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
