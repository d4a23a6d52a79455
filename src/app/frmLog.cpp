#include "app/frmLog.h"

#include "channels/KeyForwarding.h"
#include "config/Conversions.h"
#include "config/MainWindow.h"
#include "platform/AnsiText.h"
#include "platform/AppLog.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/WaitCursor.h"
#include "platform/WindowPlacement.h"
#include "receiver/AppState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace solvenar {

namespace {

int px(int twips)
{
    return placement::twipsToPixels(twips);
}

// The log's lines as bytes, without their line ends.
QList<QByteArray> fileLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

} // namespace

frmLog::frmLog(MainWindow &main, AppState &state, AppLog &log, MessageBoxes &boxes, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_main(main), m_state(state), m_boxes(boxes), m_list(new QListWidget(this)),
      m_clear(new QPushButton(QStringLiteral("Clear"), this)),
      m_keys(new KeyForwarder(this, [this] { return m_main.window(); })),
      m_opener([](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); })
{
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("Solvenar Recording Log"));
    m_list->setObjectName(QStringLiteral("lstLog"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    m_clear->setObjectName(QStringLiteral("cmdClear"));
    m_clear->setToolTip(QStringLiteral("Clear recording log"));
    m_clear->setMinimumSize(std::max(px(1275), m_clear->sizeHint().width()), std::max(px(315), m_clear->sizeHint().height()));
    m_keys->watch(m_list);
    m_keys->watch(m_clear);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, px(60), px(150), px(60));
    layout->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_clear);
    layout->addLayout(buttons);

    setMinimumSize(px(MinWidthTwips), px(MinHeightTwips));
    resize(px(DefaultWidthTwips), px(DefaultHeightTwips));

    connect(m_clear, &QPushButton::clicked, this, &frmLog::cmdClear_Click);
    m_list->viewport()->installEventFilter(this);

    restorePosition();
    paths::ensureDataFolder();
    m_logFile = log.logFilePath();
    m_main.windowLoaded(objectName(), this);
}

frmLog::~frmLog() = default;

void frmLog::DoLog(const QString &text)
{
    if (text == QLatin1String("Load")) {
        QFile file(m_logFile);
        if (file.open(QIODevice::ReadOnly)) {
            QList<QByteArray> lines = fileLines(file.readAll());
            // Each line is appended and the first removed once 5000 are reached: a long log leaves 4999.
            constexpr qsizetype kept = MaxLines - 1;
            if (m_list->count() + lines.size() >= MaxLines) {
                if (lines.size() >= kept) {
                    m_list->clear();
                    lines = lines.mid(lines.size() - kept);
                } else {
                    for (qsizetype extra = m_list->count() + lines.size() - kept; extra > 0; --extra)
                        delete m_list->takeItem(0);
                }
            }
            QStringList texts;
            texts.reserve(lines.size());
            for (const QByteArray &line : lines)
                texts << ansi::decodeUtf8OrAnsi(line);
            m_list->addItems(texts);
        }
    } else if (text == QLatin1String("Clear")) {
        m_list->clear();
        QFile file(m_logFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.close();
    } else {
        m_list->addItem(text);
        while (m_list->count() > MaxLines)
            delete m_list->takeItem(0);
    }
    selectLast();
}

void frmLog::selectLast()
{
    const int last = m_list->count() - 1;
    if (last < 0)
        return;
    m_list->setCurrentRow(last);
    m_list->scrollToItem(m_list->item(last));
}

void frmLog::cmdClear_Click()
{
    if (m_boxes.ask(this, QStringLiteral("Clear Log"), QStringLiteral("Are you sure you want to clear your log?"),
                    QMessageBox::Question))
        DoLog(QStringLiteral("Clear"));
}

QString frmLog::lstLog_DblClick()
{
    if (!QFile::exists(m_logFile))
        return {};
    WaitCursor hourglass;
    QFile log(m_logFile);
    const QString folder = paths::privateTempFolder();
    if (folder.isEmpty() || !log.open(QIODevice::ReadOnly))
        return {};
    QByteArray copy;
    for (const QByteArray &line : fileLines(log.readAll()))
        copy += line + "\r\n";
    log.close();

    const QString path = folder + QStringLiteral("/SolvenarLog.txt");
    QFile::remove(path);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(copy) != copy.size())
        return {};
    out.close();
    m_opener(path);
    return path;
}

bool frmLog::Form_QueryUnload(int)
{
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        savePosition();
    if (m_quitFlag || m_state.AppQuitting)
        return false;
    m_main.setChkRecordLog(0);
    return true;
}

void frmLog::closeEvent(QCloseEvent *event)
{
    if (Form_QueryUnload())
        event->ignore();
    else
        event->accept();
}

void frmLog::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

// A double-click anywhere on the list, on a line or below the last one.
bool frmLog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick)
        lstLog_DblClick();
    return QWidget::eventFilter(watched, event);
}

void frmLog::restorePosition()
{
    const SettingsSection *settings = m_main.Settings();
    if (!settings)
        return;
    // A key that is missing or holds no number keeps the window's current value.
    const auto twips = [settings](const char *key, int current) {
        const std::optional<QString> stored = settings->value(QLatin1String(key));
        const std::optional<double> number = stored ? conversions::toNumber(*stored) : std::nullopt;
        return number ? static_cast<int>(std::clamp(*number, -1.0e9, 1.0e9)) : current;
    };
    const int top = twips("LogTop", placement::pixelsToTwips(y()));
    const int left = twips("LogLeft", placement::pixelsToTwips(x()));
    const int height = twips("LogHeight", placement::pixelsToTwips(this->height()));
    const int width = twips("LogWidth", placement::pixelsToTwips(this->width()));
    resize(placement::withinDesktop(QSize(std::max(px(width), px(MinWidthTwips)), std::max(px(height), px(MinHeightTwips)))));
    if (settings->value(QStringLiteral("LogTop")) || settings->value(QStringLiteral("LogLeft")))
        placement::restorePosition(*this, top, left);
    else
        placement::placeUnstored(*this, m_main.window());
}

void frmLog::savePosition()
{
    SettingsSection *settings = m_main.Settings();
    if (!settings)
        return;
    const placement::TopLeft position = placement::savedPosition(*this);
    settings->write(QStringLiteral("LogTop"), QString::number(position.top));
    settings->write(QStringLiteral("LogLeft"), QString::number(position.left));
    settings->write(QStringLiteral("LogHeight"), QString::number(placement::pixelsToTwips(height())));
    settings->write(QStringLiteral("LogWidth"), QString::number(placement::pixelsToTwips(width())));
}

} // namespace solvenar
