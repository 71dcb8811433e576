// The settings store: every persistent setting lives in "config.ini" in the
// base layer's configuration folder. No cache: each read opens the file,
// each write goes to the file at once. Called on the user-interface thread.
#ifndef TALOMA_CONFIGSTORE_H
#define TALOMA_CONFIGSTORE_H

#include <QString>

QString getConfigString(const char* section, const char* key, const QString& defaultValue);
int getConfigInt(const char* section, const char* key, int defaultValue);
bool getConfigBool(const char* section, const char* key, bool defaultValue);
void setConfigString(const char* section, const char* key, const QString& value);
void setConfigInt(const char* section, const char* key, int value);
void setConfigBool(const char* section, const char* key, bool value);

// Whole sections, for the batch-scan schemes.
void removeConfigSection(const QString& section);
void renameConfigSection(const QString& oldSection, const QString& newSection);

// The path of config.ini (for tests and diagnostics).
QString configFilePath();

#endif
