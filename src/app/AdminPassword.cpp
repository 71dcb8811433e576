#include "AdminPassword.h"

#include "ConfigStore.h"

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

QString AdminPassword::load()
{
    const QString stored = getConfigString("login", "password", QString());
    if (!stored.isEmpty())
        return unscramble(stored);
    // The initial password lives in the settings, not in the program, so an
    // installation can be delivered with its own.
    return getConfigString("login", "initialPassword", QStringLiteral("razedurizu"));
}
