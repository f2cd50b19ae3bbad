#include "CellsSnapshot.h"

#include <string.h>

#include <algorithm>

#include "OpenCv.h"

namespace
{

size_t CellBytes(const CRasterImage& map)
{
    return map.data != NULL ? (size_t)map.width * map.height : 0;
}

// Bytes digested as one piece: the pieces of a large map are digested on several threads,
// and their digests then in order.
const size_t kPieceBytes = (size_t)1 << 20;

inline uint64_t Rotate(uint64_t v, int n)
{
    return (v << n) | (v >> (64 - n));
}

// The finishing mix of MurmurHash3: every bit of the input moves every bit of the result.
inline uint64_t Mix(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// Two lanes of different constants, each word folded into both in turn, so that each lane
// depends on the order of the words.
void DigestPiece(const BYTE* p, size_t n, uint64_t lanes[2])
{
    uint64_t a = 0x9e3779b97f4a7c15ULL ^ n, b = 0xc2b2ae3d27d4eb4fULL + n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        uint64_t w;
        memcpy(&w, p + i, 8);
        a = Rotate(a ^ w, 29) * 0xbf58476d1ce4e5b9ULL;
        b = Rotate(b + w, 31) * 0x94d049bb133111ebULL;
    }
    uint64_t tail = 0;
    memcpy(&tail, p + i, n - i);
    a = Mix(a ^ tail);
    b = Mix(b + Rotate(tail, 17));
    lanes[0] = a;
    lanes[1] = b;
}

}   // namespace

void CCellsSnapshot::Digest(const BYTE* pBytes, size_t nBytes, uint64_t digest[2])
{
    const size_t nPieces = (nBytes + kPieceBytes - 1) / kPieceBytes;
    std::vector<uint64_t> pieces(2 * nPieces);
    auto digestPieces = [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i)
        {
            const size_t nFrom = (size_t)i * kPieceBytes;
            DigestPiece(pBytes + nFrom, std::min(kPieceBytes, nBytes - nFrom), &pieces[2 * i]);
        }
    };
    if (nPieces > 1)
        cv::parallel_for_(cv::Range(0, (int)nPieces), digestPieces);
    else if (nPieces == 1)
        digestPieces(cv::Range(0, 1));
    uint64_t a = Mix(nBytes), b = Mix(~(uint64_t)nBytes);
    for (size_t i = 0; i < nPieces; ++i)
    {
        a = Mix(a ^ pieces[2 * i]) + Rotate(b, 7);
        b = Mix(b + pieces[2 * i + 1]) ^ Rotate(a, 13);
    }
    digest[0] = a;
    digest[1] = b;
}

bool CCellsSnapshot::Holds(const CRasterImage& map, const void* pFigures, size_t nFigures) const
{
    if (!m_bTaken || m_width != map.width || m_height != map.height ||
        m_figures.size() != nFigures ||
        (nFigures != 0 && memcmp(m_figures.data(), pFigures, nFigures) != 0))
        return false;
    uint64_t digest[2];
    Digest(map.data, CellBytes(map), digest);
    return digest[0] == m_digest[0] && digest[1] == m_digest[1];
}

void CCellsSnapshot::Take(const CRasterImage& map, const void* pFigures, size_t nFigures)
{
    const BYTE* pBytes = (const BYTE*)pFigures;
    m_figures.assign(pBytes, pBytes + nFigures);
    Digest(map.data, CellBytes(map), m_digest);
    m_width = map.width;
    m_height = map.height;
    m_bTaken = true;
}
