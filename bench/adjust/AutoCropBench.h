// Auto crop and deskew of a skewed A4 page against ImageMagick's
// "-deskew 40% -trim" on the same file; see README.md.
#ifndef TALOMA_AUTOCROPBENCH_H
#define TALOMA_AUTOCROPBENCH_H

// Prints the times of both and the sizes of their results; returns false
// when either side fails.
bool benchAutoCropDeskew();

#endif
