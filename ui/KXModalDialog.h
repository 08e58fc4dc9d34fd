#pragma once

#include <QDialog>
#include <QPointer>

// A modal dialog made on the heap as a child of a widget that may be deleted
// while the dialog waits (a list refilled under it deletes its rows, a page
// reloads). The dialog then goes with its parent and exec() answers
// Rejected; one made on the stack would be freed by its parent instead.
// Whatever is left is deleted with this holder. After exec() the dialog may
// be gone: test the holder before reading anything from it, unless the
// answer was Accepted (a deleted dialog never answers that).
template<typename Dialog>
class KXModalDialog
{
public:
    explicit KXModalDialog(Dialog *dialog)
        : m_dialog(dialog)
    {
    }
    ~KXModalDialog() { delete m_dialog.data(); }
    KXModalDialog(const KXModalDialog &) = delete;
    KXModalDialog &operator=(const KXModalDialog &) = delete;

    int exec() { return m_dialog ? m_dialog->exec() : int(QDialog::Rejected); }
    Dialog *operator->() const { return m_dialog.data(); }
    Dialog *get() const { return m_dialog.data(); }
    explicit operator bool() const { return !m_dialog.isNull(); }

private:
    QPointer<Dialog> m_dialog;
};
