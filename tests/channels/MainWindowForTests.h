#pragma once

#include "support/MainWindowStandIn.h"

#include <QKeyEvent>
#include <QList>
#include <QWidget>

namespace solvenar::test {

// The main window as a companion window sees it: the tuning, recording and check-box state a test
// sets and reads, a settings section in a folder of the test's, and a window that records the keys
// it is sent.
class MainWindowForTests : public MainWindowStandIn
{
public:
    // The window the keys are forwarded to: it keeps every key event it is sent, in order.
    class KeyTarget : public QWidget
    {
    public:
        struct Key
        {
            QEvent::Type type;
            int key;
            Qt::KeyboardModifiers modifiers;
            bool hadFocus;
        };
        QList<Key> keys;

    protected:
        bool event(QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
                const auto *k = static_cast<QKeyEvent *>(e);
                keys.append({e->type(), k->key(), k->modifiers(), hasFocus() || isActiveWindow()});
                return true;
            }
            return QWidget::event(e);
        }
    };

    explicit MainWindowForTests(const QString &settingsFolder)
        : MainWindowStandIn(settingsFolder)
    {
        target.setFocusPolicy(Qt::StrongFocus);
    }

    QWidget *window() override { return &target; }
    int ChannelNumber() const override { return channel; }
    void setChannelNumber(int c) override
    {
        tunes << c;
        if (c >= 1 && c <= 255)
            channel = c;
    }
    bool GetRecordingStatus() const override { return recording; }
    bool UpdateTimerEnabled() const override { return updateTimer; }
    void setChkChannelListing(int value) override { channelListingBox = value; }
    int chkChannelListing() const override { return channelListingBox; }
    void windowLoaded(const QString &name, QObject *) override { loaded << name; }

    KeyTarget target;
    int channel = 0;
    QList<int> tunes;
    bool recording = false;
    bool updateTimer = true;
    int channelListingBox = 1;
    QStringList loaded;
};

} // namespace solvenar::test
