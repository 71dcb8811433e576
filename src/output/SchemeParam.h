// The batch record a stored scheme gives: what the scheme dialog's
// getAquireIntoParam() returns right after loading that scheme, without a
// dialog. The main window's scan-with-the-current-scheme path, the
// taloma-scan tool and the dialog itself agree through it.
#ifndef TALOMA_SCHEMEPARAM_H
#define TALOMA_SCHEMEPARAM_H

#include "AquireIntoParam.h"
#include "StoredScheme.h"
#include "WriteSettings.h"

// Pure: applies the dialog's rules to the stored values (a stored format
// outside the list falls back to JPG without multi-page files, multi-page
// files only for the formats that gather pages, digit and odd/even indexes
// outside their lists take the form's defaults, numbers are held to the
// ranges of their spin boxes, "custom" wins over "all pages").
AquireIntoParam aquireIntoParamFromScheme(const StoredScheme& scheme, const WriteSettings& write);

// Reads the scheme's section and the write settings from the settings store
// (missing keys give their defaults): user-interface thread or a tool.
AquireIntoParam readSchemeParam(const QString& section);

#endif
