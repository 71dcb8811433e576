// The administrator password as the settings hold it. The stored form is a
// transposition: written in four interleaved quarters, padded with "+".
#ifndef TALOMA_ADMINPASSWORD_H
#define TALOMA_ADMINPASSWORD_H

#include <QString>

namespace AdminPassword {

// Reads the quarters back in order and drops the padding. Characters beyond
// the last whole group of four are ignored.
QString unscramble(const QString& stored);

// The password in force: "login"/"password" unscrambled, or, when nothing is
// stored, the installation's initial password "login"/"initialPassword".
QString load();

} // namespace AdminPassword

#endif
