#pragma once

#include "platform/ChannelGrid.h"
#include "recorder/ScheduleFormat.h"
#include "support/MainWindowStandIn.h"

#include <QStringList>
#include <QWidget>

namespace solvenar::test {

// The main window as the schedule editor sees it: a settings section in the test's folder, the
// schedule box and the reloads it is asked for.
class ScheduleTestMain final : public MainWindowStandIn
{
public:
    explicit ScheduleTestMain(const QString &folder)
        : MainWindowStandIn(folder)
    {
    }

    QWidget *window() override { return &target; }
    int chkSchedule() const override { return scheduleBox; }
    void setChkSchedule(int value) override
    {
        scheduleBox = value;
        boxSettings << value;
    }
    void ReloadSchedule() override { ++reloads; }

    // Every key of the section as "key=value", in key order.
    QStringList keys() const
    {
        QStringList out;
        for (int n = 1; n <= 10; ++n)
            for (const QString &name : schedule::keyNames()) {
                const QString key = name + QString::number(n);
                const std::optional<QString> value = settings.value(key);
                out << key + (value ? QLatin1Char('=') + *value : QStringLiteral(" missing"));
            }
        return out;
    }

    QWidget target;
    int scheduleBox = 1;
    QList<int> boxSettings;
    int reloads = 0;
};

// A channel listing's grid: a header row and the channels in the order given.
inline void fillGrid(ChannelGrid &grid, const QList<std::pair<int, QString>> &channels)
{
    grid.setRows(int(channels.size()) + 1);
    grid.setTextMatrix(0, 0, QStringLiteral("CH"));
    grid.setTextMatrix(0, 1, QStringLiteral("Station Name"));
    for (int i = 0; i < int(channels.size()); ++i) {
        grid.setTextMatrix(i + 1, 0, QString::number(channels[i].first));
        grid.setTextMatrix(i + 1, 1, QLatin1Char(' ') + channels[i].second);
    }
}

} // namespace solvenar::test
