#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace solvenar {

class MainWindow;

// "Solvenar Grab/Kill List Addition": asks whether an artist or a song goes on the grab list or the
// kill list. The answer is the main window's GrabMode: 0 none (Cancel, Escape, the close box),
// 1 Grab, 2 Kill.
class frmGrabKill : public QDialog
{
    Q_OBJECT
public:
    // The question before its texts are put in.
    static const QString QuestionTemplate;

    frmGrabKill(MainWindow &main, QWidget *parent = nullptr);
    ~frmGrabKill() override;

    // Puts the word ("Artist" or "Song") and the shown text into the question (shown as written).
    void setQuestion(const QString &word, const QString &shown);

    QLabel *lblQuestion() const { return m_question; }
    // Index 0 "Cancel", 1 "Grab", 2 "Kill".
    QPushButton *cmdResult(int index) const { return m_result[static_cast<size_t>(index)]; }

private:
    void cmdResultClick(int index);

    MainWindow &m_main;
    QLabel *m_question;
    std::array<QPushButton *, 3> m_result{};
};

} // namespace solvenar
