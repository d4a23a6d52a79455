#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace solvenar {

// The splash: the program's picture with its name and version; it closes itself three seconds after
// it opens. A click on the web-site line opens the program's web site. Shown during start-up and as
// the About box; it deletes itself when it closes.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PictureWidth = 423;
    static constexpr int PictureHeight = 171;
    static constexpr int DelayMs = 3000;

    explicit frmSplash(QWidget *parent = nullptr);

    // The picture's size: its design size, or larger where the font needs more room to show the
    // program's name, its version line and the web site whole.
    static QSize pictureSize();

    // Where the splash shows: the middle of the primary screen's free area, a little above centre,
    // so that the please-wait window has room below it.
    static QRect placement();

    QLabel *lblURL = nullptr;
    QTimer &tmrDelay() { return m_tmrDelay; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lblURL_Click();

    QTimer m_tmrDelay;
};

} // namespace solvenar
