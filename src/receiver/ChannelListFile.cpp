#include "receiver/ChannelListFile.h"

#include "platform/AnsiText.h"
#include "platform/ChannelGrid.h"
#include "platform/Paths.h"
#include "receiver/AppState.h"
#include "receiver/ChannelListing.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <utility>
#include <vector>

namespace solvenar {

namespace {

// The leading decimal number of a field (blanks before it skipped, a fraction allowed), rounded to
// the nearest whole number with halves going to the even neighbour; 0 when the field holds none.
double numberField(const QByteArray &field)
{
    qsizetype i = 0;
    while (i < field.size() && (field.at(i) == ' ' || field.at(i) == '\t'))
        ++i;
    qsizetype end = i;
    if (end < field.size() && (field.at(end) == '-' || field.at(end) == '+'))
        ++end;
    bool digits = false;
    while (end < field.size() && field.at(end) >= '0' && field.at(end) <= '9') {
        ++end;
        digits = true;
    }
    if (end < field.size() && field.at(end) == '.') {
        ++end;
        while (end < field.size() && field.at(end) >= '0' && field.at(end) <= '9') {
            ++end;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double value = field.mid(i, end - i).toDouble(&ok);
    return ok ? std::nearbyint(value) : 0;
}

// The file's lines; CR LF ends a line, and so does a lone CR or LF.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != '\r' && bytes.at(i) != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        if (bytes.at(i) == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines << bytes.mid(start);
    return lines;
}

} // namespace

ChannelListFile::ChannelListFile(AppState &state, ChannelListing *listing) : m_state(state), m_listing(listing) {}

QString ChannelListFile::filePath() const
{
    return paths::dataFolder() + QStringLiteral("/ChannelList") + m_multiUnit + QStringLiteral(".txt");
}

QString ChannelListFile::lineOf(int number, const QString &name, const QString &genre)
{
    // A tab or line end in a garbled reply's text would split the line's fields or the line itself.
    const auto field = [](QString text) {
        for (QChar &c : text)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
        return text;
    };
    return QString::number(number) + QLatin1Char('\t') + field(name) + QStringLiteral("\t\t\t") + field(genre);
}

void ChannelListFile::LoadChannels()
{
    QFile file(filePath());
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        if (m_listing)
            m_listing->setIgnoreMove(true);
        return;
    }
    // A read that breaks off leaves the lines read so far.
    const QByteArray bytes = file.readAll();
    file.close();

    ChannelTable &table = m_state.table;
    table.ChannelCount = 0;
    table.Loaded = true;
    if (m_listing) {
        ChannelGrid &grid = m_listing->grdChannels();
        grid.Clear();
        grid.setRows(1);
        m_listing->FormSetup();
    }

    for (const QByteArray &line : linesOf(bytes)) {
        if (table.ChannelCount >= ChannelTable::MaxRows)
            break;
        const QList<QByteArray> fields = line.split('\t');
        const double number = numberField(fields.value(0));
        // Only a damaged file holds such numbers; they would index outside the table.
        if (number < 0 || number > ChannelTable::MaxRows)
            continue;

        const int row = ++table.ChannelCount;
        ChannelRecord &record = table.Channels[static_cast<size_t>(row)];
        record = ChannelRecord{};
        record.Number = static_cast<int>(number);
        record.Name = ansi::decode(fields.value(1));
        if (record.Number != 1)
            record.Genre = ansi::decode(fields.value(4));
        table.ChannelIndex[static_cast<size_t>(record.Number)] = row;

        if (!m_listing)
            continue;
        ChannelGrid &grid = m_listing->grdChannels();
        m_listing->setIgnoreMove(true);
        grid.AddItem(QString::number(record.Number) + QStringLiteral("\t ") + record.Name + QStringLiteral("\t \t \t ")
                     + record.Genre);
        m_listing->setIgnoreMove(false);
        if (grid.FixedRows() == 0)
            grid.setFixedRows(1);
        if (record.Number >= 1 && record.Number == m_state.CurrentChannel) {
            grid.selectChannelRow(grid.Rows() - 1);
        }
    }
}

void ChannelListFile::SaveChannels()
{
    const QString path = filePath();
    if (m_state.ReloadChannels) {
        QFile::remove(path);
        return;
    }

    const ChannelTable &table = m_state.table;
    // An early end (no input, no receiver, a close during the search) has read nothing to keep.
    if (!table.Loaded)
        return;
    const int count = std::min(table.ChannelCount, ChannelTable::MaxRows);
    std::vector<std::pair<int, QString>> entries;
    entries.reserve(static_cast<size_t>(count));
    for (int row = 1; row <= count; ++row) {
        const ChannelRecord &record = table.Channels[static_cast<size_t>(row)];
        entries.emplace_back(record.Number,
                             record.Number == 0 ? QString() : lineOf(record.Number, record.Name, record.Genre));
    }

    // Cocktail shaker sort: equal numbers keep their order, and window events run once per round.
    const auto n = entries.size();
    bool swapped = true;
    while (swapped && n > 1) {
        swapped = false;
        for (size_t i = 0; i + 1 < n; ++i) {
            if (entries[i].first > entries[i + 1].first) {
                std::swap(entries[i], entries[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
        swapped = false;
        for (size_t i = n - 1; i > 0; --i) {
            if (entries[i].first < entries[i - 1].first) {
                std::swap(entries[i], entries[i - 1]);
                swapped = true;
            }
        }
        QCoreApplication::processEvents();
    }

    QByteArray bytes;
    for (const auto &entry : entries)
        bytes += ansi::encode(entry.second) + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(bytes);
    file.commit();
}

} // namespace solvenar
