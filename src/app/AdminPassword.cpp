/*
 * Keeps the administrator password in the settings, either as a libsodium password-hash string
 * under "passwordHash" or in the older transposed form under "password". matches() uses the hash
 * when one exists; otherwise it compares with load(), which unscrambles the old form or reads the
 * initial password. A successful signIn() without a hash calls store(), which writes the hash
 * before clearing the old key. sodiumReady() initialises the library once for every hashing call.
 */
#include "AdminPassword.h"

#include "ConfigStore.h"

#include <sodium.h>

namespace {

const char* const kSection = "login";
const char* const kHashKey = "passwordHash";
const char* const kLegacyKey = "password";

bool sodiumReady()
{
    // A function-local static, so sodium_init() runs once; a failure stays remembered, and then
    // hash() returns empty and verifyHash() false.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString storedHash()
{
    return getConfigString(kSection, kHashKey, QString());
}

} // namespace

QString AdminPassword::scramble(const QString& password)
{
    QString padded = password;
    // Always one to four "+": "abcde" (5) gets three, to 8; "abcd" gets four, to 8.
    padded += QString(4 - password.size() % 4, QLatin1Char('+'));
    const int n = padded.size() / 4;
    QString stored;
    stored.reserve(padded.size());
    for (int quarter = 0; quarter < 4; ++quarter)
        for (int i = 0; i < n; ++i)
            stored += padded.at(4 * i + quarter);
    return stored;
}

QString AdminPassword::unscramble(const QString& stored)
{
    const int n = stored.size() / 4;
    QString plain;
    plain.reserve(4 * n);
    for (int i = 0; i < n; ++i)
        for (int quarter = 0; quarter < 4; ++quarter)
            plain += stored.at(i + quarter * n);
    plain.remove(QLatin1Char('+'));
    return plain;
}

QString AdminPassword::hash(const QString& password)
{
    if (!sodiumReady())
        return QString();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES] = {};
    // On success out holds a NUL-terminated ASCII string that carries its own salt and limits, so
    // Latin-1 conversion keeps it whole.
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool AdminPassword::verifyHash(const QString& hashString, const QString& password)
{
    if (hashString.isEmpty() || !sodiumReady())
        return false;
    const QByteArray stored = hashString.toLatin1();
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

QString AdminPassword::load()
{
    const QString stored = getConfigString(kSection, kLegacyKey, QString());
    // A stored old-form value wins over the initial password.
    if (!stored.isEmpty())
        return unscramble(stored);
    // The initial password lives in the settings, not in the program, so an
    // installation can be delivered with its own.
    return getConfigString(kSection, "initialPassword", QStringLiteral("razedurizu"));
}

bool AdminPassword::isHashed()
{
    return !storedHash().isEmpty();
}

bool AdminPassword::matches(const QString& typed)
{
    const QString hashString = storedHash();
    // Once a hash exists, the old form and the initial password are no longer consulted.
    if (!hashString.isEmpty())
        return verifyHash(hashString, typed);
    // An empty typed text never matches, whatever load() returns.
    return !typed.isEmpty() && typed == load();
}

bool AdminPassword::signIn(const QString& typed)
{
    if (!matches(typed))
        return false;
    // A failed upgrade leaves the old form in force; the next sign-in tries
    // again, and signing in still works.
    if (!isHashed())
        store(typed);
    return true;
}

bool AdminPassword::store(const QString& password)
{
    const QString hashString = hash(password);
    if (hashString.isEmpty())
        return false;
    // The hash is written before the old form is cleared, so a stop in between still leaves a
    // usable password.
    setConfigString(kSection, kHashKey, hashString);
    if (!getConfigString(kSection, kLegacyKey, QString()).isEmpty())
        setConfigString(kSection, kLegacyKey, QString());
    // Reads the value back, so a write the settings store did not keep whole reports false.
    return getConfigString(kSection, kHashKey, QString()) == hashString;
}
