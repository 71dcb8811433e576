// Blank-check errors on generated pages: blank scans with noise, texture,
// tint, dust, punched holes, show-through and scanner strips, and sparse pages
// with a single short line of text or a small signature.
#include "ImgProcBench.h"
#include "PageGenerator.h"
#include "XMImgProc.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

void blankBench(const Options& options)
{
    // The same count is printed twice because the loop below generates that many pages of each
    // kind.
    std::printf("== blank check on %d blank and %d sparse generated pages (A4, %.0f dpi)\n",
                options.blankPages, options.blankPages, options.dpi);
    const cv::Size size = pagegen::a4(options.dpi);
    int falseContent = 0, falseBlank = 0;
    std::vector<double> times;
    // Kind 0 makes blank pages, where reporting content is an error, and kind 1 makes sparse
    // pages, where reporting blank is an error; the generator also fills what with a description
    // that is printed for each miss.
    for (int kind = 0; kind < 2; ++kind)
        for (int i = 0; i < options.blankPages; ++i) {
            std::string what;
            const cv::Mat page = kind == 0 ? pagegen::makeBlankPage(size, options.dpi, i, &what)
                                           : pagegen::makeSparsePage(size, options.dpi, i, &what);
            xm::ImagePtr img = fromBgr(page, uint32_t(options.dpi));
            // The result starts at -1, which is nonzero, so if the check never writes it the page
            // reads as blank: no error on a blank page, a false blank on a sparse one.
            int blank = -1;
            // One run per page, so each entry is a single processor-time reading rather than a
            // median.
            times.push_back(
                timeRuns(1, [&] { XMImgProc_ImageBlankCheck(img.get(), 0, &blank); }).cpu);
            if (kind == 0 && !blank) {
                ++falseContent;
                std::printf("  blank page %d taken for content (%s)\n", i, what.c_str());
            } else if (kind == 1 && blank) {
                ++falseBlank;
                std::printf("  sparse page %d taken for blank (%s)\n", i, what.c_str());
            }
        }
    // Sorting gives the median as the middle entry and the slowest as the last; main keeps
    // blankPages at least 1, so times holds at least two entries.
    std::sort(times.begin(), times.end());
    std::printf("false positives (blank page said content): %d of %d\n", falseContent,
                options.blankPages);
    std::printf("false negatives (content page said blank): %d of %d\n", falseBlank,
                options.blankPages);
    std::printf("processor time per check: median %.1f ms, slowest %.1f ms\n\n",
                times[times.size() / 2], times.back());
}

} // namespace bench
