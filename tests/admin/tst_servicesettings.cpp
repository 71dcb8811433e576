// The online service settings: which addresses are taken, and the stored
// values with their defaults.
#include "ConfigStore.h"
#include "Dialog_ServiceSettings.h"
#include "TestMain.h"

class TestServiceSettings : public QObject
{
    Q_OBJECT

private slots:
    void validAddress_data();
    void validAddress();
    void storedWithDefaults();
};

// Rows pair an address with whether validAddress should accept it: the empty and blank rows count
// as valid, and among the schemed rows only the http and https ones with a host are accepted.
void TestServiceSettings::validAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty keeps reports here") << "" << true;
    QTest::newRow("blank") << "   " << true;
    QTest::newRow("https") << "https://service.example.org/api" << true;
    QTest::newRow("http with port") << "http://10.0.0.5:8080/" << true;
    QTest::newRow("other scheme") << "ftp://example.org/" << false;
    QTest::newRow("no scheme") << "service.example.org" << false;
    QTest::newRow("no host") << "https://" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
}

void TestServiceSettings::validAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QString error;
    QCOMPARE(ServiceSettings::validAddress(address, &error), valid);
    // An error message is expected exactly when the address is refused, so an accepted address
    // must leave error empty.
    QCOMPARE(error.isEmpty(), valid);
}

void TestServiceSettings::storedWithDefaults()
{
    // Clearing the section first makes the defaults checked next independent of earlier runs: no
    // address and no consent.
    removeConfigSection("service");
    QCOMPARE(ServiceSettings::address(), QString());
    QVERIFY(!ServiceSettings::usageConsent());
    // The surrounding spaces must be trimmed before the address is written, as the stored value
    // compared below shows.
    ServiceSettings::store(" https://s.example.org/ ", true);
    QCOMPARE(getConfigString("service", "address", QString()),
             QStringLiteral("https://s.example.org/"));
    QVERIFY(ServiceSettings::usageConsent());
}

TALOMA_TEST_GUILESS_MAIN(TestServiceSettings)
#include "tst_servicesettings.moc"
