/*
 * Tests SerialPort's mapping of COM numbers to devices, and its opening, writing and reading, with
 * ReceiverEmulator as the far end. When SOLVENAR_SERIAL_DIR names an existing folder, COM n is the
 * entry "COMn" inside it; otherwise it maps to fixed /dev ranges. open fails on anything but a
 * character device and leaves an error string. The variable is set before each open, and changing
 * it between two ports sends them to different folders.
 */
#include "platform/SerialPort.h"

#include "emulator/ReceiverEmulator.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace solvenar;
using solvenar::emulator::ReceiverEmulator;

class TestSerialPort : public QObject
{
    Q_OBJECT
private slots:
    void comPortsMapToDevices_data();
    void comPortsMapToDevices();
    void serialFolderHoldsTheLinks();
    void onlyCharacterDevicesOpen_data();
    void onlyCharacterDevicesOpen();
    void pseudoTerminalOpensWithoutModemLinesAndCarriesBytes();
    void closedPortWritesAndReadsNothing();
    void sameComNameInTwoFoldersOpensTwice();
};

void TestSerialPort::comPortsMapToDevices_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("device");
    // The rows fix the ranges: COM1-4 map to ttyS0-3, COM5-12 to ttyUSB0-7, COM13-16 to ttyACM0-3,
    // and COM17 and up to ttyUSB(n-9), so COM255 is ttyUSB246.
    QTest::newRow("COM1") << 1 << QStringLiteral("/dev/ttyS0");
    QTest::newRow("COM4") << 4 << QStringLiteral("/dev/ttyS3");
    QTest::newRow("COM5") << 5 << QStringLiteral("/dev/ttyUSB0");
    QTest::newRow("COM12") << 12 << QStringLiteral("/dev/ttyUSB7");
    QTest::newRow("COM13") << 13 << QStringLiteral("/dev/ttyACM0");
    QTest::newRow("COM16") << 16 << QStringLiteral("/dev/ttyACM3");
    QTest::newRow("COM17") << 17 << QStringLiteral("/dev/ttyUSB8");
    QTest::newRow("COM255") << 255 << QStringLiteral("/dev/ttyUSB246");
    // Outside 1..255 no device is named.
    QTest::newRow("COM0") << 0 << QString();
    QTest::newRow("COM256") << 256 << QString();
}

void TestSerialPort::comPortsMapToDevices()
{
    QFETCH(int, port);
    QFETCH(QString, device);
    // The variable stays set in the process, so it is removed to keep other tests from changing
    // the /dev mapping.
    qunsetenv("SOLVENAR_SERIAL_DIR");
    QCOMPARE(SerialPort::devicePath(port), device);
    // A variable that names no folder changes nothing.
    qputenv("SOLVENAR_SERIAL_DIR", "/nonexistent/serial");
    QCOMPARE(SerialPort::devicePath(port), device);
}

void TestSerialPort::serialFolderHoldsTheLinks()
{
    QTemporaryDir dir;
    qputenv("SOLVENAR_SERIAL_DIR", QFile::encodeName(dir.path()));
    // In folder mode the name is "COM" plus the number, with no /dev range applied.
    QCOMPARE(SerialPort::devicePath(3), dir.path() + QStringLiteral("/COM3"));
    QCOMPARE(SerialPort::devicePath(200), dir.path() + QStringLiteral("/COM200"));
}

void TestSerialPort::onlyCharacterDevicesOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("plain file") << QStringLiteral("file");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("link to a plain file") << QStringLiteral("link");
}

void TestSerialPort::onlyCharacterDevicesOpen()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    qputenv("SOLVENAR_SERIAL_DIR", QFile::encodeName(dir.path()));
    const QString com = dir.path() + QStringLiteral("/COM1");
    const QString plain = dir.path() + QStringLiteral("/plain");
    QFile file(plain);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file is always made under another name. Each kind then puts something that is no
    // character device at COM1, or leaves COM1 missing.
    if (kind == QLatin1String("file"))
        QVERIFY(QFile::copy(plain, com));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(com));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(plain, com));
    SerialPort port;
    port.setCommPort(1);
    QVERIFY(!port.open());
    QVERIFY(!port.isOpen());
    // A failed open must leave the port closed and explain why.
    QVERIFY(!port.lastErrorString().isEmpty());
}

void TestSerialPort::pseudoTerminalOpensWithoutModemLinesAndCarriesBytes()
{
    QTemporaryDir dir;
    qputenv("SOLVENAR_SERIAL_DIR", QFile::encodeName(dir.path()));
    ReceiverEmulator receiver;
    // The emulator is started in the folder for COM2, where devicePath(2) then finds it.
    QVERIFY(receiver.start(dir.path(), 2));
    SerialPort port;
    port.setCommPort(2);
    QVERIFY(port.open());
    port.setModemLines(true); // refused by a pseudo-terminal; the port stays usable
    QVERIFY(port.isOpen());
    QSignalSpy received(&port, &SerialPort::received);
    QVERIFY(port.write(QByteArray::fromHex("5AA5000131EDED")));
    // Waits up to 20 seconds for the emulator to receive one frame.
    QVERIFY(receiver.waitForFrames(1, 20000));
    QByteArray reply;
    // Bytes may arrive in pieces, so each poll adds to reply until at least 8 bytes are there.
    QTRY_VERIFY_WITH_TIMEOUT((reply += port.readAvailable()).size() >= 8, 20000);
    QCOMPARE(reply, ReceiverEmulator::powerIsOffReply());
    QVERIFY(received.size() >= 1);
    // readAvailable drains what it returns: a second call is empty and nothing is left waiting.
    QCOMPARE(port.readAvailable(), QByteArray());
    QCOMPARE(port.bytesWaiting(), 0);
    port.close();
    QVERIFY(!port.isOpen());
    // A closed port opens again.
    QVERIFY(port.open());
}

void TestSerialPort::closedPortWritesAndReadsNothing()
{
    SerialPort port;
    // On a port never opened, write fails and reads return nothing.
    QVERIFY(!port.write(QByteArrayLiteral("x")));
    QCOMPARE(port.readAvailable(), QByteArray());
    QCOMPARE(port.bytesWaiting(), 0);
}

void TestSerialPort::sameComNameInTwoFoldersOpensTwice()
{
    QTemporaryDir first;
    QTemporaryDir second;
    ReceiverEmulator one;
    ReceiverEmulator two;
    QVERIFY(one.start(first.path(), 1));
    QVERIFY(two.start(second.path(), 1));
    SerialPort a;
    SerialPort b;
    a.setCommPort(1);
    b.setCommPort(1);
    // Each port resolves COM1 in the folder named when it opens. Both succeed, since the same name
    // leads to two different devices.
    qputenv("SOLVENAR_SERIAL_DIR", QFile::encodeName(first.path()));
    QVERIFY(a.open());
    qputenv("SOLVENAR_SERIAL_DIR", QFile::encodeName(second.path()));
    QVERIFY2(b.open(), qPrintable(b.lastErrorString()));
}

QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_serialport.moc"
