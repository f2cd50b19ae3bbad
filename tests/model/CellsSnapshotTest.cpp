// The snapshot that tells whether a map's cells are still those a result was worked out
// from: any change of a byte, of their order, of the size or of the figures is seen.
#include "MosaicTest.h"

#include <string.h>

#include "CellsSnapshot.h"
#include "OpenCv.h"

namespace
{

// A map of more than one digested piece, ending in a part of a word.
void FillMap(CRasterImage& map)
{
    map.Create(0, 4 * 1001, 4 * 300);
    for (UINT i = 0; i < map.size; i++)
        map.data[i] = (BYTE)(i * 37 + i / 251);
}

} // namespace

TEST(CellsSnapshot, SeesEveryChangeOfTheCells)
{
    CRasterImage map;
    FillMap(map);
    const int figures[2] = {3, 4};
    CCellsSnapshot snapshot;
    EXPECT_FALSE(snapshot.Holds(map, figures, sizeof(figures)));
    snapshot.Take(map, figures, sizeof(figures));
    EXPECT_TRUE(snapshot.Holds(map, figures, sizeof(figures)));

    for (size_t at : {(size_t)0, (size_t)(1 << 20) + 5, (size_t)map.size - 1})
    {
        SCOPED_TRACE(at);
        map.data[at] ^= 1;
        EXPECT_FALSE(snapshot.Holds(map, figures, sizeof(figures)));
        map.data[at] ^= 1;
        EXPECT_TRUE(snapshot.Holds(map, figures, sizeof(figures)));
    }
    // Two words exchanged: the same bytes in another order.
    BYTE word[8];
    memcpy(word, map.data + 64, 8);
    memcpy(map.data + 64, map.data + 4096, 8);
    memcpy(map.data + 4096, word, 8);
    EXPECT_FALSE(snapshot.Holds(map, figures, sizeof(figures)));
    memcpy(map.data + 4096, map.data + 64, 8);
    memcpy(map.data + 64, word, 8);
    EXPECT_TRUE(snapshot.Holds(map, figures, sizeof(figures)));

    const int otherFigures[2] = {3, 5};
    EXPECT_FALSE(snapshot.Holds(map, otherFigures, sizeof(otherFigures)));
    EXPECT_FALSE(snapshot.Holds(map, figures, sizeof(int)));
    map.width /= 2;   // the same bytes seen as a map of another size
    map.height *= 2;
    EXPECT_FALSE(snapshot.Holds(map, figures, sizeof(figures)));
    map.Free();
}

TEST(CellsSnapshot, DigestIsTheSameWhateverTheThreads)
{
    CRasterImage map;
    FillMap(map);
    const int nThreads = cv::getNumThreads();
    uint64_t many[2], one[2];
    CCellsSnapshot::Digest(map.data, map.size, many);
    cv::setNumThreads(1);
    CCellsSnapshot::Digest(map.data, map.size, one);
    cv::setNumThreads(nThreads);
    EXPECT_EQ(many[0], one[0]);
    EXPECT_EQ(many[1], one[1]);
    map.Free();
}
