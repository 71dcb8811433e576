// The administrator password as stored: the old reversible form (still read),
// the one-way hash that replaces it, and the upgrade at sign-in.
#include "AdminPassword.h"
#include "ConfigStore.h"
#include "TestMain.h"

#include <QFile>

namespace {

// Reads the whole config file as raw bytes; if the file is missing or cannot be opened, the result
// is empty and no searched text is found in it.
QByteArray configText()
{
    QFile file(configFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestAdminPassword : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before each test function and before each data row, so every row of
    // signInUpgradesOldForms starts with an empty login section and no hash left by the previous
    // row.
    void init() { removeConfigSection("login"); }
    void scramble_data();
    void scramble();
    void hashIsSaltedAndOneWay();
    void signInUpgradesOldForms_data();
    void signInUpgradesOldForms();
    void changedPasswordIsStoredAsHashOnly();
};

void TestAdminPassword::scramble_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("stored");
    // The expected stored text for each row comes from the old scramble and is compared character
    // for character, so any change to the scramble breaks these rows.
    QTest::newRow("eight characters, four +") << "abcdefgh"
                                              << "ae+bf+cg+dh+";
    QTest::newRow("seven, one +") << "abcdefg"
                                  << "aebfcgd+";
    QTest::newRow("six, two +") << "secret"
                                << "seetc+r+";
    QTest::newRow("default") << "razedurizu"
                             << "rdzauuzr+ei+";
    QTest::newRow("twenty, specials") << "Ab1!@#%^&*()_xyz9876"
                                      << "A@&_9+b#*x8+1%(y7+!^)z6+";
}

void TestAdminPassword::scramble()
{
    QFETCH(QString, password);
    QFETCH(QString, stored);
    QCOMPARE(AdminPassword::scramble(password), stored);
    // The scramble adds 4 - size % 4 plus signs to those already in the password: 8 characters get
    // 4, 7 get 1, 6 get 2, 10 get 2 and 20 get 4, so a length that is a multiple of four still
    // gains a full four.
    QCOMPARE(stored.count('+') - password.count('+'), 4 - password.size() % 4);
    // The reverse mapping must give back the exact password, plus signs included, because old
    // stored forms are still read at sign-in.
    QCOMPARE(AdminPassword::unscramble(stored), password);
}

void TestAdminPassword::hashIsSaltedAndOneWay()
{
    const QString password = QStringLiteral("Secret_2024");
    const QString first = AdminPassword::hash(password);
    const QString second = AdminPassword::hash(password);
    // The hash is kept as a self-describing string whose prefix names the algorithm, which lets
    // isHashed and verifyHash tell it apart from the scrambled form.
    QVERIFY(first.startsWith("$argon2id$"));
    // A fresh random salt for each call makes two hashes of one password differ, yet each still
    // verifies.
    QVERIFY(first != second); // salted
    QVERIFY(!first.contains(password));
    QVERIFY(AdminPassword::verifyHash(first, password));
    QVERIFY(AdminPassword::verifyHash(second, password));
    QVERIFY(!AdminPassword::verifyHash(first, "Secret_2025"));
    // An empty password, an empty stored hash and a string that is not a hash are all refused
    // rather than treated as matches.
    QVERIFY(!AdminPassword::verifyHash(first, ""));
    QVERIFY(!AdminPassword::verifyHash("", password));
    QVERIFY(!AdminPassword::verifyHash("not a hash", password));
}

// Whatever form the password is in, the right one signs in and leaves only
// a hash behind; a wrong one changes nothing.
void TestAdminPassword::signInUpgradesOldForms_data()
{
    QTest::addColumn<QString>("legacy");  // stored under login/password
    QTest::addColumn<QString>("initial"); // login/initialPassword
    QTest::addColumn<QString>("password");
    // With nothing stored at all, only the built-in password in this row is accepted.
    QTest::newRow("nothing stored") << ""
                                    << ""
                                    << "razedurizu";
    QTest::newRow("installation's initial") << ""
                                            << "Site_Pass1"
                                            << "Site_Pass1";
    QTest::newRow("old scrambled form") << AdminPassword::scramble("Old_pass8") << ""
                                        << "Old_pass8";
}

void TestAdminPassword::signInUpgradesOldForms()
{
    QFETCH(QString, legacy);
    QFETCH(QString, initial);
    QFETCH(QString, password);
    if (!legacy.isEmpty())
        setConfigString("login", "password", legacy);
    if (!initial.isEmpty())
        setConfigString("login", "initialPassword", initial);
    // Stored data on its own must not count as hashed; the upgrade happens only at a successful
    // sign-in.
    QVERIFY(!AdminPassword::isHashed());

    // A wrong or empty password must fail and must leave the legacy value exactly as it was, with
    // no hash written.
    QVERIFY(!AdminPassword::signIn(password + "x"));
    QVERIFY(!AdminPassword::signIn(QString()));
    QVERIFY(!AdminPassword::isHashed());
    QCOMPARE(getConfigString("login", "password", QString()), legacy);

    QVERIFY(AdminPassword::signIn(password));
    QVERIFY(AdminPassword::isHashed());
    // After the right password, the hash is the only stored form, and login/password is emptied.
    QCOMPARE(getConfigString("login", "password", QString()), QString());
    // Searching for an empty array would find it in any text, so an empty legacy value is checked
    // as the byte 0x01 instead.
    QVERIFY(!configText().contains(legacy.toUtf8().isEmpty() ? "\x01" : legacy.toUtf8()));
    QVERIFY(AdminPassword::matches(password));
    QVERIFY(!AdminPassword::matches(password + "x"));
    // The initial password is a setting, and it stays one.
    QCOMPARE(getConfigString("login", "initialPassword", QString()), initial);
}

void TestAdminPassword::changedPasswordIsStoredAsHashOnly()
{
    // Starts from the old scrambled form, so store must replace it and not only add a hash beside
    // it.
    setConfigString("login", "password", AdminPassword::scramble("Old_pass8"));
    QVERIFY(AdminPassword::store("N3w_password"));
    QVERIFY(AdminPassword::matches("N3w_password"));
    QVERIFY(!AdminPassword::matches("Old_pass8"));
    // Once a password is stored, neither the previous legacy password nor the built-in default
    // signs in.
    QVERIFY(!AdminPassword::matches("razedurizu"));
    const QByteArray text = configText();
    QVERIFY(text.contains("passwordHash"));
    QVERIFY(!text.contains("N3w_password"));
    // Neither the new password nor its scrambled form may appear anywhere in the file; only the
    // hash key does.
    QVERIFY(!text.contains(AdminPassword::scramble("N3w_password").toUtf8()));
    QVERIFY(!text.contains(AdminPassword::scramble("Old_pass8").toUtf8()));
}

TALOMA_TEST_GUILESS_MAIN(TestAdminPassword)
#include "tst_adminpassword.moc"
