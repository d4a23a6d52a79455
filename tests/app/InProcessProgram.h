#pragma once

// The whole program in this process, for the tests that start it: the receiver emulator on a
// pseudo-terminal, settings seeded in a fresh folder, the prompts of start-up recorded instead of
// shown. The test sound card is the test's own (one per process).

#include "app/Program.h"
#include "app/ProgramRig.h"
#include "app/Prompts.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace solvenar::test {

inline constexpr int PeerTimeoutMs = 60000;

struct RecordedPrompts final : Prompts
{
    struct Box
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };
    QList<Box> boxes;
    int agreements = 0;
    bool accept = true;
    std::function<void()> whileAsking; // runs where the prompt would wait for the user
    void message(QMessageBox::Icon icon, const QString &title, const QString &text) override
    {
        boxes.append({icon, title, text});
        if (whileAsking)
            whileAsking();
    }
    bool agreement() override
    {
        ++agreements;
        if (whileAsking)
            whileAsking();
        return accept;
    }
};

// One run of the program in a fresh folder.
struct Run
{
    explicit Run(const QStringList &arguments = {})
    {
        QDir().mkpath(serial());
        QDir().mkpath(out());
        qputenv("SOLVENAR_SERIAL_DIR", QFile::encodeName(serial()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("config")));
        log = std::make_unique<AppLog>(clock);
        program = std::make_unique<Program>(*store, *log, clock, prompts, arguments);
    }
    ~Run()
    {
        program.reset();
        receiver.stop();
    }

    QString serial() const { return dir.filePath(QStringLiteral("serial")); }
    QString out() const { return dir.filePath(QStringLiteral("out")) + QStringLiteral("/"); }
    QString logFile() const { return dir.filePath(QStringLiteral("data/Solvenar/Solvenar.log")); }
    void seed(const QList<std::pair<QString, QString>> &settings)
    {
        for (const auto &[key, value] : settings)
            store->write(QStringLiteral("Halvering"), QStringLiteral("Solvenar"), key, value);
    }
    QString setting(const QString &key) const
    {
        return store->read(QStringLiteral("Halvering"), QStringLiteral("Solvenar"), key, QStringLiteral("<none>"));
    }
    QStringList messages() const { return test::logMessages(logFile()); }
    // Closes the program as the close box does and waits for the end.
    bool close()
    {
        QSignalSpy ended(program.get(), &Program::ended);
        program->requestClose();
        return ended.count() > 0 || ended.wait(PeerTimeoutMs);
    }

    QTemporaryDir dir;
    FastClock clock{2};
    RecordedPrompts prompts;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<AppLog> log;
    std::unique_ptr<Program> program;
    emulator::ReceiverEmulator receiver;
};

// Index of the first message that starts with prefix, -1 when none does.
inline int indexOf(const QStringList &messages, const QString &prefix)
{
    for (int i = 0; i < messages.size(); ++i)
        if (messages[i].startsWith(prefix))
            return i;
    return -1;
}


} // namespace solvenar::test
