#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QSerialPort;

namespace solvenar {

// The serial port the receiver hangs on, with the program's fixed line settings "9600,n,8,1" and no
// handshaking. Data travel as bytes; reading never blocks. A numbered COM port maps to a device:
// $SOLVENAR_SERIAL_DIR/COM<n> when that variable names a folder, otherwise COM1-4 /dev/ttyS0-3,
// COM5-12 /dev/ttyUSB0-7, COM13-16 /dev/ttyACM0-3, COM17 and up /dev/ttyUSB8 onwards.
class SerialPort : public QObject
{
    Q_OBJECT
public:
    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    // The device of COM port n (1 to 255); empty for a number outside that range.
    static QString devicePath(int comPort);

    // The number used by the next open; an open port is not moved.
    void setCommPort(int comPort) { m_commPort = comPort; }
    int commPort() const { return m_commPort; }

    // Opens the port's device at 9600 baud, no parity, 8 data bits, 1 stop bit, no handshaking.
    // Only character devices are opened. On failure returns false and sets lastErrorString().
    bool open();
    void close();
    bool isOpen() const;

    // Data terminal ready and request to send. A device without modem lines (a pseudo-terminal)
    // refuses them; that is reported by the result and otherwise harmless.
    bool setModemLines(bool on);

    // Writes the bytes; false when the port is closed or the write fails.
    bool write(const QByteArray &bytes);
    // The bytes received and not yet read (reading removes them); empty when none wait. Never blocks.
    QByteArray readAvailable();
    qint64 bytesWaiting() const;

    QString lastErrorString() const { return m_lastError; }

signals:
    // Bytes arrived.
    void received();
    // The line hung up (the adapter was unplugged, the peer closed its side) or reading failed: the
    // port has been closed.
    void lost(const QString &reason);

private:
    void pullWaiting() const;
    bool hungUp() const;
    // Closes the port and reports it lost; the port's read notification would otherwise fire on
    // every pass of the event loop.
    void lose(const QString &reason);

    std::unique_ptr<QSerialPort> m_port;
    int m_commPort = 0;
    QString m_lastError;
};

} // namespace solvenar
