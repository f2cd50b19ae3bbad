// The cells of a map and the figures that a result was worked out from, kept to tell whether
// the result still holds. A comparison of the bytes catches every way the cells change,
// however a caller writes them, where a change counter would depend on each writer. The
// cells are kept as a 128-bit digest of their bytes rather than a copy: the map of a large
// photograph is hundreds of megabytes, and two different maps give the same digest only by a
// chance no mosaic meets.
#pragma once

#include <stdint.h>

#include <vector>

#include "RasterImage.h"

class CCellsSnapshot
{
public:
    // Whether the map's cells and the figures are those of the last Take.
    bool Holds(const CRasterImage& map, const void* pFigures, size_t nFigures) const;
    void Take(const CRasterImage& map, const void* pFigures, size_t nFigures);

    // The digest of the bytes, the same whatever the number of threads that work it out.
    static void Digest(const BYTE* pBytes, size_t nBytes, uint64_t digest[2]);

private:
    bool m_bTaken = false;
    int m_width = 0;
    int m_height = 0;
    std::vector<BYTE> m_figures;
    uint64_t m_digest[2] = {0, 0};
};
