// The administrator password as the settings hold it.
//
// It is kept as a salted, deliberately slow one-way hash ("login"/
// "passwordHash", Argon2id), so a copied settings file does not give the
// password away. Older installations stored it under "login"/"password" in a
// reversible transposition (written in four interleaved quarters, padded
// with "+"); such a value is still honoured, and replaced by a hash as soon
// as the administrator signs in or changes the password.
#ifndef TALOMA_ADMINPASSWORD_H
#define TALOMA_ADMINPASSWORD_H

#include <QString>

namespace AdminPassword {

// The old stored form: pads with one to four "+" up to a multiple of four
// and writes the quarters one after another.
QString scramble(const QString& password);
// Reads the quarters back in order and drops the padding. Characters beyond
// the last whole group of four are ignored.
QString unscramble(const QString& stored);

// An Argon2id hash string (salted, interactive limits) of password; empty
// when the hashing library fails (out of memory).
QString hash(const QString& password);
// True when password is the one hashed in hashString.
bool verifyHash(const QString& hashString, const QString& password);

// The password in force when no hash is stored: "login"/"password"
// unscrambled, or, when nothing is stored, the installation's initial
// password "login"/"initialPassword".
QString load();

// True when a hash is stored (no reversible form left).
bool isHashed();
// True when typed is the administrator password in force.
bool matches(const QString& typed);
// Checks typed; a match against the old stored form or the initial password
// stores a hash in its place. False when typed is wrong.
bool signIn(const QString& typed);
// Stores password as the administrator password (its hash only) and
// empties the old form. False when it could not be hashed (nothing changes).
bool store(const QString& password);

} // namespace AdminPassword

#endif
