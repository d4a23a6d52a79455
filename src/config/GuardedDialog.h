#pragma once

#include <QPointer>

namespace solvenar {

// A modal dialog made on the heap over a window that the program may close, and so destroy, while the
// dialog runs (a close request is handled inside the dialog's own event loop). The window then takes
// the dialog down with it; this holder deletes the dialog only while it is still there, and tells
// whether it went.
template <typename Dialog>
class GuardedDialog
{
public:
    explicit GuardedDialog(Dialog *dialog) : m_dialog(dialog) {}
    ~GuardedDialog() { delete m_dialog.data(); }
    GuardedDialog(const GuardedDialog &) = delete;
    GuardedDialog &operator=(const GuardedDialog &) = delete;

    Dialog *operator->() const { return m_dialog.data(); }
    // True once the dialog was destroyed with the window it stood over.
    bool gone() const { return m_dialog.isNull(); }

private:
    QPointer<Dialog> m_dialog;
};

} // namespace solvenar
