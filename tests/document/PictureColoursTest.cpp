// The colours of a large photograph: each pixel takes its nearest colour exactly, the colours
// stay as close as the image library's clustering of every pixel finds, and the result is the
// same whatever the number of threads.
#include "MosaicTest.h"

#include <climits>
#include <vector>

#include "OpenCv.h"
#include "PictureColours.h"

namespace
{

// Smooth light, patches of their own colours and noise: many more colours than are kept.
cv::Mat NoisyPicture(int nCols, int nRows, int nSeed)
{
    cv::RNG rng(nSeed);
    cv::Mat light(4, 5, CV_8UC3);
    rng.fill(light, cv::RNG::UNIFORM, cv::Scalar::all(20), cv::Scalar::all(235));
    cv::Mat picture;
    cv::resize(light, picture, cv::Size(nCols, nRows), 0, 0, cv::INTER_LINEAR);
    for (int i = 0; i < 12; i++)
        cv::circle(picture, cv::Point(rng.uniform(0, nCols), rng.uniform(0, nRows)),
                   rng.uniform(3, nCols / 4),
                   cv::Scalar(rng.uniform(0, 255), rng.uniform(0, 255), rng.uniform(0, 255)),
                   cv::FILLED);
    cv::Mat noise(nRows, nCols, CV_16SC3);
    rng.fill(noise, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(6));
    cv::Mat sum;
    picture.convertTo(sum, CV_16SC3);
    sum += noise;
    sum.convertTo(picture, CV_8UC3);
    return picture;
}

int SquaredDistance(const cv::Vec3b& pixel, const cv::Mat& centres, int k)
{
    int nSum = 0;
    for (int c = 0; c < 3; c++)
    {
        const int d = pixel[c] - (int)centres.at<float>(k, c);
        nSum += d * d;
    }
    return nSum;
}

// The sum of squared distances of the pixels to the colours they were given.
double SquaredError(const cv::Mat& picture, const cv::Mat& labels, const cv::Mat& centres)
{
    double dSum = 0;
    for (int y = 0; y < picture.rows; y++)
        for (int x = 0; x < picture.cols; x++)
            dSum += SquaredDistance(picture.at<cv::Vec3b>(y, x), centres, labels.at<uchar>(y, x));
    return dSum;
}

} // namespace

TEST(PictureColours, EveryPixelTakesItsNearestColourFirstOfEquals)
{
    const cv::Mat picture = NoisyPicture(160, 120, 7);
    cv::Mat labels, centres;
    ReducePictureColours(picture, 256, labels, centres, {});
    ASSERT_EQ(256, centres.rows);
    ASSERT_EQ(picture.size(), labels.size());
    for (int k = 0; k < centres.rows; k++)
        for (int c = 0; c < 3; c++)
        {
            const float v = centres.at<float>(k, c);
            ASSERT_EQ((float)(int)v, v);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 255.0f);
        }
    int nWrong = 0;
    for (int y = 0; y < picture.rows; y++)
        for (int x = 0; x < picture.cols; x++)
        {
            const cv::Vec3b pixel = picture.at<cv::Vec3b>(y, x);
            int nBest = INT_MAX, nNearest = -1;
            for (int k = 0; k < centres.rows; k++)
            {
                const int d = SquaredDistance(pixel, centres, k);
                if (d < nBest)
                {
                    nBest = d;
                    nNearest = k;
                }
            }
            nWrong += labels.at<uchar>(y, x) != nNearest;
        }
    EXPECT_EQ(0, nWrong);
}

// The library's clustering of every pixel, as small pictures are opened, with its three
// attempts: the counted colours are no farther from the picture.
TEST(PictureColours, AsCloseAsClusteringEveryPixel)
{
    const cv::Mat picture = NoisyPicture(120, 90, 11);
    for (int nColours : {16, 64})
    {
        SCOPED_TRACE(nColours);
        cv::Mat labels, centres;
        ReducePictureColours(picture, nColours, labels, centres, {});
        ASSERT_EQ(nColours, centres.rows);

        cv::Mat floats;
        picture.convertTo(floats, CV_32F);
        cv::Mat libraryLabels, libraryCentres;
        cv::setRNGSeed(3);
        cv::kmeans(floats.reshape(1, picture.rows * picture.cols), nColours, libraryLabels,
                   cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 10, 1.0),
                   3, 0, libraryCentres);
        // Whole colours, as the palette keeps them.
        libraryCentres.convertTo(libraryCentres, CV_32S);
        libraryCentres.convertTo(libraryCentres, CV_32F);
        cv::Mat libraryPlane;
        libraryLabels.reshape(1, picture.rows).convertTo(libraryPlane, CV_8U);
        EXPECT_LE(SquaredError(picture, labels, centres),
                  SquaredError(picture, libraryPlane, libraryCentres));
    }
}

TEST(PictureColours, SameResultWhateverTheThreads)
{
    const cv::Mat picture = NoisyPicture(300, 200, 5);
    const int nThreads = cv::getNumThreads();
    cv::Mat labels[3], centres[3];
    for (int i = 0; i < 3; i++)
    {
        cv::setNumThreads(i == 1 ? 1 : i == 2 ? 3 : nThreads);
        ReducePictureColours(picture, 256, labels[i], centres[i], {});
    }
    cv::setNumThreads(nThreads);
    for (int i = 1; i < 3; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(0, cv::norm(centres[0], centres[i], cv::NORM_INF));
        EXPECT_EQ(0, cv::countNonZero(labels[0] != labels[i]));
    }
}

TEST(PictureColours, FewColoursAreKeptExactly)
{
    const cv::Scalar kColours[] = {cv::Scalar(10, 20, 30), cv::Scalar(11, 20, 30),
                                   cv::Scalar(200, 0, 90), cv::Scalar(255, 255, 255)};
    cv::Mat picture(40, 40, CV_8UC3, kColours[0]);
    picture(cv::Rect(20, 0, 20, 20)).setTo(kColours[1]);
    picture(cv::Rect(0, 20, 20, 20)).setTo(kColours[2]);
    picture(cv::Rect(20, 20, 20, 20)).setTo(kColours[3]);
    cv::Mat labels, centres;
    ReducePictureColours(picture, 256, labels, centres, {});
    // The first two share a cube and so one colour; the others keep theirs.
    ASSERT_EQ(3, centres.rows);
    const cv::Vec3b corners[] = {picture.at<cv::Vec3b>(0, 0), picture.at<cv::Vec3b>(0, 39),
                                 picture.at<cv::Vec3b>(39, 0), picture.at<cv::Vec3b>(39, 39)};
    const cv::Point places[] = {cv::Point(0, 0), cv::Point(39, 0), cv::Point(0, 39),
                                cv::Point(39, 39)};
    EXPECT_EQ(labels.at<uchar>(places[0]), labels.at<uchar>(places[1]));
    for (int i = 2; i < 4; i++)
        EXPECT_EQ(0, SquaredDistance(corners[i], centres, labels.at<uchar>(places[i])));
    // The shared colour is the mean of the two, rounded.
    const int k = labels.at<uchar>(places[0]);
    EXPECT_EQ(11, (int)centres.at<float>(k, 0));
    EXPECT_EQ(20, (int)centres.at<float>(k, 1));
    EXPECT_EQ(30, (int)centres.at<float>(k, 2));
}

TEST(PictureColours, GreyPictureGivesGreyColours)
{
    cv::Mat grey = NoisyPicture(100, 80, 3);
    cv::cvtColor(grey, grey, cv::COLOR_BGR2GRAY);
    cv::cvtColor(grey, grey, cv::COLOR_GRAY2BGR);
    cv::Mat labels, centres;
    ReducePictureColours(grey, 256, labels, centres, {});
    ASSERT_GT(centres.rows, 0);
    for (int k = 0; k < centres.rows; k++)
    {
        EXPECT_EQ(centres.at<float>(k, 0), centres.at<float>(k, 1));
        EXPECT_EQ(centres.at<float>(k, 0), centres.at<float>(k, 2));
    }
}
