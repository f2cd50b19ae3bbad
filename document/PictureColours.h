// The colours of a large photograph: at most a given number of colours that lie close to its
// pixels, and each pixel's nearest one. The picture's pixels are first counted by small cubes
// of colour, so that the clustering works on tens of thousands of weighted colours rather than
// millions of pixels; the pixels then take their nearest colour exactly, searching only the
// colours that can be nearest to their cube.
//
// The result depends on the picture alone: not on the number of threads, nor on their timing.
#pragma once

#include <functional>

#include "OpenCv.h"

// picture   8-bit, three channels (blue, green, red)
// maxColours 1 to 256
// labels    out: the picture's size, CV_8U, each pixel's colour index; written in place
//           when it is already of that size and type
// centres   out: K x 3 CV_32F, blue, green, red, whole numbers; K <= maxColours
// progress  told how far the work has come, 0 to 100, between its steps; may be empty
void ReducePictureColours(const cv::Mat& picture, int maxColours, cv::Mat& labels,
                          cv::Mat& centres, const std::function<void(int)>& progress);
