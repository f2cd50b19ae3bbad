/*
 * Sends the view's questions about the main frame through the function pointers given to
 * InstallViewFrameHooks. Each call falls back to a default (mode 3, no bar, nothing done) while
 * its pointer is NULL.
 */
#include "ViewFrameHooks.h"

namespace
{

// Value-initialised, so every pointer is NULL until InstallViewFrameHooks copies the program's
// hooks in.
ViewFrameHooks g_hooks = ViewFrameHooks();

} // namespace

void InstallViewFrameHooks(const ViewFrameHooks& hooks)
{
    g_hooks = hooks;
}

void TranslateFrameMenu(CMenu* pPopup, int nBarPosition)
{
    if (g_hooks.pfnTranslateMenu != NULL)
        g_hooks.pfnTranslateMenu(pPopup, nBarPosition);
}

int FramePaletteBarMode()
{
    // Mode 3 means no bar is shown, so ClickColour finds no colour.
    return g_hooks.pfnPaletteBarMode != NULL ? g_hooks.pfnPaletteBarMode() : 3;
}

CPaletteBarState* FrameImageBar()
{
    return g_hooks.pfnImageBar != NULL ? g_hooks.pfnImageBar() : NULL;
}

CPaletteBarState* FrameTileBar()
{
    return g_hooks.pfnTileBar != NULL ? g_hooks.pfnTileBar() : NULL;
}

BarSelection SelectionOfBar(const CPaletteBarState* pBar)
{
    // A missing bar gives NULL flags on page 0.
    BarSelection selection = {NULL, 0};
    if (pBar != NULL)
    {
        selection.pressed = pBar->m_pressed;
        selection.page = pBar->m_nPage;
    }
    return selection;
}

void InvalidateBar(CPaletteBarState* pBar)
{
    if (pBar != NULL)
        pBar->Repaint();
}

void RefreshBar(CPaletteBarState* pBar)
{
    if (pBar != NULL)
        pBar->Refresh();
}
