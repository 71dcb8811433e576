// Comparison of dotted version texts such as "1.10.2".
#ifndef TALOMA_VERSIONNUMBER_H
#define TALOMA_VERSIONNUMBER_H

// Part by part as numbers, so 1.10 is newer than 1.9; missing parts count as
// 0 (1.2 equals 1.2.0). A leading "v" and surrounding blanks are ignored; a
// part counts by its leading digits ("3-beta" is 3, "x" is 0); huge parts
// saturate. Returns -1, 0 or 1.
int compareVersionTexts(const char* a, const char* b);

#endif
