#include "PictureColours.h"

#include <stdint.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <vector>

namespace
{

// Cubes of 4 x 4 x 4 colours: a photograph fills some tens of thousands of them, and the
// pixels of one differ by less than the colours found lie apart.
const int kCubeBits = 6;
const int kCubeShift = 8 - kCubeBits;
const int kCubeSide = 1 << kCubeShift;
const int kCubeCount = 1 << (3 * kCubeBits);
// The clustering of the cubes looks for each one's nearest colour among those that can be
// nearest to any colour of a larger box, of 16 colour values a side.
const int kBoxShift = 4;

// Rounds of clustering on the cubes at most, and passes of the pixels to their nearest
// colour; before each pass but the first, the colours move to the mean of their pixels.
const int kCubeRounds = 60;
// The rounds stop once fewer than this share of the cubes change colour.
const int kSettledShare = 400;
const int kPixelPasses = 3;
const uint64_t kSeed = 0x5EED1E5;

// Rows of pixels, and cubes, handed to a thread at a time. Fixed, so that the work and its
// sums do not depend on how many threads there are.
const int kStripeRows = 16;
const int kCubesAtOnce = 512;
const int kSharedBlocks = 16;

// How far the work has come at the end of each step, in percent.
const int kProgressCounted = 10;
const int kProgressSeeded = 20;
const int kProgressClustered = 55;

inline int CubeOf(const uchar* p)
{
    return ((p[0] >> kCubeShift) << (2 * kCubeBits)) | ((p[1] >> kCubeShift) << kCubeBits) |
           (p[2] >> kCubeShift);
}

// The cube of each channel that a cube number stands for, the first channel's first.
inline void CubeParts(int cube, int part[3])
{
    const int mask = (1 << kCubeBits) - 1;
    part[0] = cube >> (2 * kCubeBits);
    part[1] = (cube >> kCubeBits) & mask;
    part[2] = cube & mask;
}

// The occupied cubes: the pixel count and the channel sums of each, and their mean colour.
struct Cubes
{
    std::vector<int> index;          // cube number
    std::vector<uint32_t> count;
    std::vector<uint64_t> sum;       // 3 per cube
    std::vector<float> mean;         // 3 per cube
    std::vector<int> ofCube;         // kCubeCount: occupied cube of a cube number, or -1

    int Size() const { return (int)index.size(); }
};

// Counts the pixels by cube. Each thread takes a range of the first channel and goes over
// the whole picture: no thread writes where another does, and no copy of the table is made.
void CountCubes(const cv::Mat& picture, Cubes& cubes)
{
    std::vector<uint32_t> counts(kCubeCount, 0);
    std::vector<uint64_t> sums((size_t)3 * kCubeCount, 0);
    const int kRanges = 8;
    const unsigned span = (1u << kCubeBits) / kRanges;
    cv::parallel_for_(cv::Range(0, kRanges), [&](const cv::Range& range) {
        for (int t = range.start; t < range.end; ++t)
        {
            const unsigned first = (unsigned)t * span;
            for (int y = 0; y < picture.rows; ++y)
            {
                const uchar* p = picture.ptr<uchar>(y);
                for (int x = 0; x < picture.cols; ++x, p += 3)
                {
                    if ((unsigned)(p[0] >> kCubeShift) - first >= span)
                        continue;
                    const int c = CubeOf(p);
                    counts[c]++;
                    sums[3 * (size_t)c] += p[0];
                    sums[3 * (size_t)c + 1] += p[1];
                    sums[3 * (size_t)c + 2] += p[2];
                }
            }
        }
    });
    cubes.ofCube.assign(kCubeCount, -1);
    for (int c = 0; c < kCubeCount; ++c)
    {
        if (counts[c] == 0)
            continue;
        cubes.ofCube[c] = cubes.Size();
        cubes.index.push_back(c);
        cubes.count.push_back(counts[c]);
        for (int k = 0; k < 3; ++k)
        {
            cubes.sum.push_back(sums[3 * (size_t)c + k]);
            cubes.mean.push_back((float)((double)sums[3 * (size_t)c + k] / counts[c]));
        }
    }
}

inline float SquaredDistance(const float* a, const float* b)
{
    const float d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return d0 * d0 + d1 * d1 + d2 * d2;
}

// The nearest to the point of the listed centres (3 floats each); the first of equals.
inline int NearestCentre(const float* point, const uchar* list, const uchar* end,
                         const std::vector<float>& centres, float& best)
{
    int nearest = *list;
    best = FLT_MAX;
    for (; list != end; ++list)
    {
        const float d = SquaredDistance(point, &centres[3 * (size_t)*list]);
        if (d < best)
        {
            best = d;
            nearest = *list;
        }
    }
    return nearest;
}

// Runs the body over blocks 0 to blocks - 1, on several threads when there are enough of
// them to share: every wait for the other threads costs, on a busy machine, the time the
// slowest of them waits for a core.
template <typename Body>
void ForBlocks(int blocks, const Body& body)
{
    if (blocks >= kSharedBlocks)
        cv::parallel_for_(cv::Range(0, blocks), body);
    else
        body(cv::Range(0, blocks));
}

// Boxes of colour side x side x side, each given by its lowest corner, and for each the
// colours that can be the nearest to a point inside it: those no farther from the box than
// the farthest point of the box lies from the colour that is nearest at worst. Listed in
// index order, so that the first of equals still wins.
struct Candidates
{
    std::vector<uint32_t> first;     // per box, and one past the last
    std::vector<uchar> colours;

    const uchar* Begin(int box) const { return colours.data() + first[box]; }
    const uchar* End(int box) const { return colours.data() + first[box + 1]; }
};

void ListCandidates(const std::vector<int>& lows, int side, const std::vector<float>& centres,
                    Candidates& result)
{
    const int n = (int)lows.size() / 3;
    const int count = (int)centres.size() / 3;
    const int blocks = (n + kCubesAtOnce - 1) / kCubesAtOnce;
    std::vector<std::vector<uchar>> lists(blocks);
    std::vector<std::vector<uint32_t>> lengths(blocks);
    ForBlocks(blocks, [&](const cv::Range& range) {
        std::vector<float> nearest(count);
        for (int b = range.start; b < range.end; ++b)
        {
            const int end = std::min(n, (b + 1) * kCubesAtOnce);
            for (int i = b * kCubesAtOnce; i < end; ++i)
            {
                const int* low = &lows[3 * (size_t)i];
                float bound = FLT_MAX;
                for (int k = 0; k < count; ++k)
                {
                    float inside = 0, outside = 0;
                    for (int c = 0; c < 3; ++c)
                    {
                        const float v = centres[3 * (size_t)k + c];
                        const float lo = (float)low[c], hi = (float)(low[c] + side - 1);
                        const float gap = v < lo ? lo - v : v > hi ? v - hi : 0.0f;
                        const float reach = std::max(v - lo, hi - v);
                        inside += gap * gap;
                        outside += reach * reach;
                    }
                    nearest[k] = inside;
                    bound = std::min(bound, outside);
                }
                uint32_t length = 0;
                for (int k = 0; k < count; ++k)
                    if (nearest[k] <= bound)
                    {
                        lists[b].push_back((uchar)k);
                        length++;
                    }
                lengths[b].push_back(length);
            }
        }
    });
    result.first.assign((size_t)n + 1, 0);
    result.colours.clear();
    int i = 0;
    for (int b = 0; b < blocks; ++b)
    {
        result.colours.insert(result.colours.end(), lists[b].begin(), lists[b].end());
        for (uint32_t length : lengths[b])
        {
            result.first[i + 1] = result.first[i] + length;
            ++i;
        }
    }
}

// The lowest corner of each occupied cube.
std::vector<int> CubeLows(const Cubes& cubes)
{
    std::vector<int> lows;
    lows.reserve((size_t)cubes.Size() * 3);
    for (int cube : cubes.index)
    {
        int part[3];
        CubeParts(cube, part);
        for (int c = 0; c < 3; ++c)
            lows.push_back(part[c] << kCubeShift);
    }
    return lows;
}

// Starting centres spread over the colours as k-means++ spreads them: each next one drawn
// among the cubes with odds in proportion to their pixels times their squared distance to
// the nearest centre so far.
std::vector<float> SeedCentres(const Cubes& cubes, int count)
{
    const int n = cubes.Size();
    std::vector<float> centres;
    std::vector<float> nearest(n, FLT_MAX);
    cv::RNG rng(kSeed);
    double total = 0;
    for (int i = 0; i < n; ++i)
        total += cubes.count[i];
    int chosen = 0;
    double target = rng.uniform(0.0, total);
    for (; chosen < n - 1 && target >= cubes.count[chosen]; ++chosen)
        target -= cubes.count[chosen];
    for (int k = 0; k < count; ++k)
    {
        const float* centre = &cubes.mean[3 * (size_t)chosen];
        centres.insert(centres.end(), centre, centre + 3);
        if (k == count - 1)
            break;
        // On this thread: a wait for other threads at each of the centres would cost more,
        // on a busy machine, than the work.
        total = 0;
        for (int i = 0; i < n; ++i)
        {
            nearest[i] = std::min(nearest[i], SquaredDistance(&cubes.mean[3 * (size_t)i], centre));
            total += (double)cubes.count[i] * nearest[i];
        }
        if (total <= 0)
            break;
        target = rng.uniform(0.0, total);
        chosen = n - 1;
        for (int i = 0; i < n; ++i)
        {
            const double weight = (double)cubes.count[i] * nearest[i];
            if (target < weight)
            {
                chosen = i;
                break;
            }
            target -= weight;
        }
    }
    return centres;
}

// Lloyd's rounds on the cubes, each weighted by its pixels. The centres move by whole sums of
// pixels, added as integers: the same whatever the order.
void ClusterCubes(const Cubes& cubes, std::vector<float>& centres,
                  const std::function<void(int)>& progress)
{
    const int n = cubes.Size();
    const int count = (int)centres.size() / 3;
    // The nearest centre of a cube's colour is searched among those of its box.
    std::vector<int> boxOf(n), boxLows;
    std::vector<int> boxOfKey((size_t)1 << (3 * (8 - kBoxShift)), -1);
    for (int i = 0; i < n; ++i)
    {
        int part[3];
        CubeParts(cubes.index[i], part);
        int key = 0;
        for (int c = 0; c < 3; ++c)
            key = (key << (8 - kBoxShift)) | (part[c] >> (kBoxShift - kCubeShift));
        if (boxOfKey[key] < 0)
        {
            boxOfKey[key] = (int)boxLows.size() / 3;
            for (int c = 0; c < 3; ++c)
                boxLows.push_back((part[c] >> (kBoxShift - kCubeShift)) << kBoxShift);
        }
        boxOf[i] = boxOfKey[key];
    }
    Candidates candidates;
    std::vector<int> label(n, -1);
    std::vector<float> distance(n, 0);
    const int blocks = (n + kCubesAtOnce - 1) / kCubesAtOnce;
    std::vector<int> changes(blocks, 0);
    for (int round = 0; round < kCubeRounds; ++round)
    {
        ListCandidates(boxLows, 1 << kBoxShift, centres, candidates);
        ForBlocks(blocks, [&](const cv::Range& range) {
            for (int b = range.start; b < range.end; ++b)
            {
                int changed = 0;
                const int end = std::min(n, (b + 1) * kCubesAtOnce);
                for (int i = b * kCubesAtOnce; i < end; ++i)
                {
                    const int k = NearestCentre(&cubes.mean[3 * (size_t)i],
                                                candidates.Begin(boxOf[i]),
                                                candidates.End(boxOf[i]), centres, distance[i]);
                    changed += k != label[i];
                    label[i] = k;
                }
                changes[b] = changed;
            }
        });
        int changed = 0;
        for (int c : changes)
            changed += c;
        // The last rounds move few cubes; the passes over the pixels settle the colours.
        if (changed <= n / kSettledShare)
            break;

        std::vector<uint64_t> sums((size_t)count * 3, 0);
        std::vector<uint64_t> pixels(count, 0);
        std::vector<int> members(count, 0);
        for (int i = 0; i < n; ++i)
        {
            const int k = label[i];
            pixels[k] += cubes.count[i];
            members[k]++;
            for (int c = 0; c < 3; ++c)
                sums[3 * (size_t)k + c] += cubes.sum[3 * (size_t)i + c];
        }
        for (int k = 0; k < count; ++k)
        {
            if (pixels[k] != 0)
            {
                for (int c = 0; c < 3; ++c)
                    centres[3 * (size_t)k + c] =
                        (float)((double)sums[3 * (size_t)k + c] / (double)pixels[k]);
                continue;
            }
            // A colour left without pixels takes the cube that lies farthest from its own
            // colour, weighted by its pixels, among colours of more than one cube.
            int farthest = -1;
            double worst = -1;
            for (int i = 0; i < n; ++i)
            {
                const double weight = (double)cubes.count[i] * distance[i];
                if (members[label[i]] > 1 && weight > worst)
                {
                    worst = weight;
                    farthest = i;
                }
            }
            if (farthest < 0)
                continue;
            members[label[farthest]]--;
            label[farthest] = k;
            members[k] = 1;
            distance[farthest] = 0;
            for (int c = 0; c < 3; ++c)
                centres[3 * (size_t)k + c] = cubes.mean[3 * (size_t)farthest + c];
        }
        if (progress)
            progress(kProgressSeeded +
                     (round + 1) * (kProgressClustered - kProgressSeeded) / kCubeRounds);
    }
}

// Every pixel to its nearest colour (exact squared distance, the first of equals), and the
// sums of the pixels of each colour: 4 per colour, the count last.
void AssignPixels(const cv::Mat& picture, const Cubes& cubes, const std::vector<int>& lows,
                  const std::vector<int>& colours, cv::Mat& labels, std::vector<uint64_t>& sums)
{
    Candidates candidates;
    ListCandidates(lows, kCubeSide, std::vector<float>(colours.begin(), colours.end()),
                   candidates);
    const int count = (int)colours.size() / 3;
    const int stripes = (picture.rows + kStripeRows - 1) / kStripeRows;
    std::vector<uint64_t> stripeSums((size_t)stripes * count * 4, 0);
    cv::parallel_for_(cv::Range(0, stripes), [&](const cv::Range& range) {
        for (int s = range.start; s < range.end; ++s)
        {
            uint64_t* local = &stripeSums[(size_t)s * count * 4];
            const int end = std::min(picture.rows, (s + 1) * kStripeRows);
            for (int y = s * kStripeRows; y < end; ++y)
            {
                const uchar* p = picture.ptr<uchar>(y);
                uchar* out = labels.ptr<uchar>(y);
                for (int x = 0; x < picture.cols; ++x, p += 3)
                {
                    const int cube = cubes.ofCube[CubeOf(p)];
                    const uchar* list = candidates.Begin(cube);
                    const uchar* listEnd = candidates.End(cube);
                    int best = INT_MAX;
                    int label = *list;
                    for (; list != listEnd; ++list)
                    {
                        const int* colour = &colours[3 * (size_t)*list];
                        const int d0 = p[0] - colour[0], d1 = p[1] - colour[1],
                                  d2 = p[2] - colour[2];
                        const int d = d0 * d0 + d1 * d1 + d2 * d2;
                        if (d < best)
                        {
                            best = d;
                            label = *list;
                        }
                    }
                    out[x] = (uchar)label;
                    uint64_t* sum = local + 4 * (size_t)label;
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    sum[3]++;
                }
            }
        }
    });
    sums.assign((size_t)count * 4, 0);
    for (int s = 0; s < stripes; ++s)
        for (size_t k = 0; k < sums.size(); ++k)
            sums[k] += stripeSums[(size_t)s * count * 4 + k];
}

// Moves each colour to the rounded mean of its pixels; TRUE when one moved.
bool MoveColoursToTheirPixels(const std::vector<uint64_t>& sums, std::vector<int>& colours)
{
    bool moved = false;
    for (size_t k = 0; k < colours.size() / 3; ++k)
    {
        const uint64_t pixels = sums[4 * k + 3];
        if (pixels == 0)
            continue;
        for (int c = 0; c < 3; ++c)
        {
            const int mean = (int)((2 * sums[4 * k + c] + pixels) / (2 * pixels));
            moved = moved || mean != colours[3 * k + c];
            colours[3 * k + c] = mean;
        }
    }
    return moved;
}

} // namespace

void ReducePictureColours(const cv::Mat& picture, int maxColours, cv::Mat& labels,
                          cv::Mat& centres, const std::function<void(int)>& progress)
{
    CV_Assert(picture.type() == CV_8UC3 && maxColours >= 1 && maxColours <= 256);
    if (labels.rows != picture.rows || labels.cols != picture.cols || labels.type() != CV_8U)
        labels.create(picture.rows, picture.cols, CV_8U);
    centres.create(0, 3, CV_32F);
    if (picture.empty())
        return;

    Cubes cubes;
    CountCubes(picture, cubes);
    if (progress)
        progress(kProgressCounted);

    // A picture of few colours keeps one for each occupied cube.
    std::vector<float> found;
    if (cubes.Size() <= maxColours)
    {
        found = cubes.mean;
    }
    else
    {
        found = SeedCentres(cubes, maxColours);
        if (progress)
            progress(kProgressSeeded);
        ClusterCubes(cubes, found, progress);
    }
    if (progress)
        progress(kProgressClustered);

    // Whole colours from here on, as the palette keeps them: each pixel's nearest is then the
    // nearest the mosaic shows.
    std::vector<int> colours(found.size());
    for (size_t i = 0; i < found.size(); ++i)
        colours[i] = std::min(255, std::max(0, cvRound(found[i])));
    const std::vector<int> lows = CubeLows(cubes);
    std::vector<uint64_t> sums;
    for (int pass = 0; pass < kPixelPasses; ++pass)
    {
        if (pass > 0 && !MoveColoursToTheirPixels(sums, colours))
            break;
        AssignPixels(picture, cubes, lows, colours, labels, sums);
        if (progress)
            progress(kProgressClustered + (pass + 1) * (100 - kProgressClustered) / kPixelPasses);
    }

    const int count = (int)colours.size() / 3;
    centres.create(count, 3, CV_32F);
    for (int k = 0; k < count; ++k)
        for (int c = 0; c < 3; ++c)
            centres.at<float>(k, c) = (float)colours[3 * (size_t)k + c];
}
