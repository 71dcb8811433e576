// The operator's words for a scanner layer result: the scanner's own codes
// (paper jam, cover open...) here, every other code through resultCodeText().
#ifndef TALOMA_DEVICERESULTTEXT_H
#define TALOMA_DEVICERESULTTEXT_H

#include <QString>

QString deviceResultText(int code);

#endif
