// How long a big grab/kill list takes to read: by the recording engine, and by the list editor until
// its window shows the four sorted lists. Both run on the user-interface thread.
// Usage: grabkill_bench [megabytes, default 5]
#include "channels/frmRestrictList.h"
#include "receiver/AppState.h"
#include "recorder/Restrictions.h"
#include "support/BigRestrictionList.h"
#include "support/MainWindowStandIn.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace solvenar;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Any fraction is accepted: 0.5 asks for a list of 524288 bytes, and text that is not a number
    // reads as 0.
    const double megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 5.0;
    QTemporaryDir folder;
    // The data location is pointed into the temporary folder before the list's path is looked up
    // below.
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path() + QStringLiteral("/data")));
    const QString path = Restrictions::ListFilePath(QString());
    QDir().mkpath(QFileInfo(path).absolutePath());
    const test::BigRestrictionList big = test::makeBigRestrictionList(qsizetype(megabytes * 1024 * 1024));
    {
        QFile file(path);
        // A short write counts as failure, so the reads are never timed on a partial list.
        if (!file.open(QIODevice::WriteOnly) || file.write(big.content) != big.content.size())
            return 1;
    }
    // Labels each figure with the size as given, for example "5mb" or "0.5mb".
    const QString name = QStringLiteral("%1mb").arg(megabytes);

    QElapsedTimer timer;
    // The engine figure covers constructing Restrictions and reading the whole file.
    timer.start();
    Restrictions engine;
    engine.LoadFrom(path);
    std::printf("grabkill_engine_read_ms_%s: %lld\n", qPrintable(name), timer.elapsed());

    test::MainWindowStandIn main(folder.path() + QStringLiteral("/config"));
    AppState state;
    timer.restart();
    auto *editor = new frmRestrictList(state, main);
    editor->show();
    // Lets the pending show, layout and paint events run before the clock is read.
    QCoreApplication::processEvents();
    std::printf("grabkill_editor_open_ms_%s: %lld\n", qPrintable(name), timer.elapsed());
    // The sum over all lists shows how many entries the editor actually filled.
    int items = 0;
    for (int i = 0; i < Restrictions::ListCount; ++i)
        items += editor->lstRestrict(i)->count();
    std::printf("grabkill_editor_items_%s: %d\n", qPrintable(name), items);
    delete editor;
    return 0;
}
