#include "platform/SerialPort.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPort>

#include <poll.h>
#include <sys/stat.h>

namespace solvenar {

SerialPort::SerialPort(QObject *parent) : QObject(parent), m_port(std::make_unique<QSerialPort>())
{
    connect(m_port.get(), &QSerialPort::readyRead, this, &SerialPort::received);
    // A device that went away, a line that hung up (its reads return end-of-file from then on, which
    // the port reports as a failed read), or a read that failed.
    connect(m_port.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError)
            lose(hungUp() ? QStringLiteral("The line hung up") : m_port->errorString());
    });
}

SerialPort::~SerialPort()
{
    if (m_port->isOpen())
        m_port->close();
}

QString SerialPort::devicePath(int comPort)
{
    if (comPort < 1 || comPort > 255)
        return {};
    const QString folder = qEnvironmentVariable("SOLVENAR_SERIAL_DIR");
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return QDir(folder).filePath(QStringLiteral("COM%1").arg(comPort));
    if (comPort <= 4)
        return QStringLiteral("/dev/ttyS%1").arg(comPort - 1);
    if (comPort <= 12)
        return QStringLiteral("/dev/ttyUSB%1").arg(comPort - 5);
    if (comPort <= 16)
        return QStringLiteral("/dev/ttyACM%1").arg(comPort - 13);
    return QStringLiteral("/dev/ttyUSB%1").arg(comPort - 17 + 8);
}

bool SerialPort::open()
{
    close();
    const QString path = devicePath(m_commPort);
    if (path.isEmpty()) {
        m_lastError = QStringLiteral("Invalid port number");
        return false;
    }
    // Only a character device is a port: a plain file or a folder planted under a port's name is not.
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &info) != 0) {
        m_lastError = QStringLiteral("Invalid port number");
        return false;
    }
    if (!S_ISCHR(info.st_mode)) {
        m_lastError = QStringLiteral("Not a serial port");
        return false;
    }
    // The device itself, not the link: the port's lock file is named after it, and two folders of
    // links (two units, two test runs) must not lock each other out through the same COM<n> name.
    m_port->setPortName(QFileInfo(path).canonicalFilePath());
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_lastError = m_port->errorString();
        m_port->clearError();
        return false;
    }
    m_port->clearError();
    return true;
}

void SerialPort::close()
{
    if (m_port->isOpen())
        m_port->close();
    m_port->clearError();
}

bool SerialPort::hungUp() const
{
    if (!m_port->isOpen())
        return false;
    pollfd line{static_cast<int>(m_port->handle()), POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & POLLHUP) != 0;
}

void SerialPort::lose(const QString &reason)
{
    if (!m_port->isOpen())
        return;
    close();
    emit lost(reason);
}

bool SerialPort::isOpen() const
{
    return m_port->isOpen();
}

bool SerialPort::setModemLines(bool on)
{
    if (!m_port->isOpen())
        return false;
    const bool dtr = m_port->setDataTerminalReady(on);
    const bool rts = m_port->setRequestToSend(on);
    m_port->clearError();
    return dtr && rts;
}

bool SerialPort::write(const QByteArray &bytes)
{
    if (!m_port->isOpen())
        return false;
    const bool ok = m_port->write(bytes) == bytes.size();
    // The bytes leave now: the callers sleep on this thread right after sending.
    if (m_port->isOpen())
        m_port->flush();
    m_port->clearError();
    return ok && m_port->isOpen();
}

QByteArray SerialPort::readAvailable()
{
    if (!m_port->isOpen())
        return {};
    pullWaiting();
    if (!m_port->isOpen())
        return {};
    QByteArray bytes = m_port->readAll();
    m_port->clearError();
    return bytes;
}

qint64 SerialPort::bytesWaiting() const
{
    if (!m_port->isOpen())
        return 0;
    pullWaiting();
    return m_port->isOpen() ? m_port->bytesAvailable() : 0;
}

void SerialPort::pullWaiting() const
{
    // What the line delivered but the event loop has not fetched yet is waiting too.
    m_port->waitForReadyRead(0);
    m_port->clearError();
}

} // namespace solvenar
