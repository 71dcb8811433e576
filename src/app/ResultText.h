// The one place where a platform result code becomes a message for the user.
#ifndef TALOMA_RESULTTEXT_H
#define TALOMA_RESULTTEXT_H

#include <QString>

QString resultCodeText(int code);

#endif
