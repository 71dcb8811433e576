// Reduction of a page by a whole factor for quick previews.
#ifndef TALOMA_PREVIEWREDUCE_H
#define TALOMA_PREVIEWREDUCE_H

#include "XMHandles.h"

#include <QSize>

namespace PreviewReduce {

// The smallest whole factor that brings width x height within bound (1 when
// it already fits or the bound is empty).
int factorFor(const QSize& image, const QSize& bound);

// A new image reduced by factorFor(); each pixel the mean of its block, a
// 1-bit page sampled. The resolution is divided by the factor too, so the
// copy still measures the same paper.
int reduce(XMImage source, const QSize& bound, xm::ImagePtr* result);

} // namespace PreviewReduce

#endif
