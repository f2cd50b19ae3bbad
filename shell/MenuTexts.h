// The language text of each item of the main menu. The frame translates its menus with these
// tables, and tools/make-help-pages.py reads them to name the commands on the commands help
// page as the menus name them: keep each entry a braced list of numbers or identifiers.
#pragma once

#include <windows.h>

#include "TextIds.h"
#include "resource.h"

// Positions in the menu bar.
const int kEditPopup = 1;
const int kPalettePopup = 3;
const int kMosaicPopup = 5;
const int kLanguagePopup = 6;

struct LanguageCommand
{
    UINT nID;
    int nLanguageId;
};

// A language item's text has its command's number. The Arabic item's value has always been
// 0x180; its texts come from the English file.
const LanguageCommand kLanguages[] = {
    {130, 1036}, {131, 1033}, {132, 1040}, {134, 1031}, {135, 1043}, {136, 1046},
    {137, 1030}, {138, 1035}, {139, 2068}, {140, 1053}, {141, 1045}, {142, 1032},
    {143, 384},  {144, 1081}, {145, 2052}, {146, 1042}, {147, 1054}, {148, 1041},
    {149, 1034}, {150, 2058}, {151, 1037}, {152, 1049},
};

struct TextOfCommand
{
    UINT nTextId;
    UINT nID;
};

const TextOfCommand kCommandTexts[] = {
    {30, ID_FILE_NEW}, {31, ID_FILE_OPEN}, {42, ID_FILE_IMPORT_IMAGE}, {40, ID_FILE_SAVE},
    {41, ID_FILE_SAVE_AS}, {34, ID_FILE_EXPORT_MOSAIC}, {35, ID_FILE_PRINT},
    {36, ID_FILE_PRINT_PREVIEW}, {37, ID_FILE_PRINT_SETUP}, {38, ID_FILE_PREFERENCES},
    {39, ID_APP_EXIT},
    {50, ID_UNDO}, {51, ID_EDIT_COPY}, {52, ID_EDIT_PASTE}, {54, ID_EDIT_MIRROR_HORIZONTAL},
    {55, ID_EDIT_MIRROR_VERTICAL}, {57, ID_EDIT_ADD_ROWS_COLUMNS},
    {58, ID_EDIT_DELETE_ROWS_COLUMNS},
    {70, ID_PROCESS_RESIZE}, {71, ID_PROCESS_REDUCE_COLOURS}, {72, ID_PROCESS_FILTER_CELLS},
    {73, ID_PROCESS_GENERATE_TRIANGLES},
    {81, ID_PALETTE_SHOW_TILES}, {82, ID_PALETTE_SHOW_IMAGE}, {83, ID_PALETTE_SHOW_NONE},
    {84, ID_PALETTE_OVERLAY_MARKS}, {85, ID_PALETTE_IMPORT}, {86, ID_PALETTE_TEXTURED_TILES},
    {170, ID_PALETTE_OPEN_FILE}, {171, ID_PALETTE_SAVE_FILE},
    {90, ID_PAVING_SQUARES}, {91, ID_PAVING_DIAMONDS}, {97, ID_PAVING_CROSSED_JOINTS},
    {92, ID_PAVING_TRIANGLES}, {93, ID_PAVING_HEXAGONS}, {94, ID_PAVING_CIRCLES},
    {95, ID_PAVING_SCALES_1}, {96, ID_PAVING_SCALES_2},
    {110, ID_MOSAIC_CONFIGURATION}, {111, ID_MOSAIC_INFORMATION}, {113, ID_VIEW_COLOURS},
    {114, ID_VIEW_SYMBOLS}, {115, ID_VIEW_COLOURS_SYMBOLS}, {117, ID_MOSAIC_LIBRARY},
    {118, ID_MOSAIC_PRINT_GRIDS},
    {160, ID_HELP_FINDER}, {161, ID_HELP_WEB_SITE}, {162, ID_APP_ABOUT},
    {163, ID_HELP_USERS_FORUM}, {164, ID_HELP_COMMANDS},
};

// The recent-file item while the list holds no file.
const TextOfCommand kEmptyRecentFileText[] = {
    {TXT_RECENT_FILE, ID_FILE_MRU_FILE1},
};

// The popup titles of the menu bar, by position.
const UINT kBarTexts[] = {10, 11, 12, 13, 15, 16, 17, 18};

struct PopupTitle
{
    int nPopup;
    UINT nItem;
    UINT nTextId;
};

// The titles of the sub-menus, by their popup's and their own position.
const PopupTitle kPopupTitles[] = {
    {kEditPopup, 4, 53}, {kEditPopup, 6, 56}, {kPalettePopup, 0, 80}, {kMosaicPopup, 2, 112},
};

// Commands not offered in this program.
const UINT kRemovedCommands[] = {ID_MOSAIC_EXPORT_TABLE, ID_LANGUAGE_RUSSIAN,
                                 ID_MOSAIC_EXPORT_PALETTE};
