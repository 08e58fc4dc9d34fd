/*
 * Runs one modal box per call and returns how it was closed. The public functions differ in the
 * type they pass and the options they fix; all end in showMsgBox(), which builds the dialog,
 * applies the shared size and style, waits in exec() and reads the answer. Events are handled
 * during that wait, so the caller's own widgets may have changed when the call returns.
 */
#include "ui/CKXMessageBox.h"

#include "ui/CKXMessageBoxPri.h"

#include <QPointer>

int CKXMessageBox::m_gWidth = 0;
int CKXMessageBox::m_gHeight = 0;
QString CKXMessageBox::g_strMsgBoxStyleSheet;

CKXMessageBox::CKXMessageBox()
    : QObject(nullptr)
{
}

CKXMessageBox::~CKXMessageBox() = default;

int CKXMessageBox::showMsgBox(QWidget *parent, MessageType type, const QString &title, const QString &text,
                              int buttons, StandardButton defaultButton, bool showClose, bool showCheckBox,
                              bool *remind)
{
    // The box is a child of parent, which may go while the box waits (a list
    // refilled under it deletes its rows): made on the heap, the box then
    // goes with it and counts as closed, where one on the stack would be
    // freed by its parent.
    QPointer<CKXMessageBoxPri> box = new CKXMessageBoxPri(parent, type, title, text, buttons, defaultButton, showClose, showCheckBox);
    box->setFixedSize(m_gWidth, m_gHeight);
    box->setStyleSheet(g_strMsgBoxStyleSheet);
    box->exec();
    // The pointer turns null when the box was deleted during exec(); remind then keeps the
    // caller's value.
    if (!box)
        return NoButton;
    // The tick lives in the box, so it is read before the delete below.
    if (showCheckBox && remind)
        *remind = !box->isChecked();
    // The button slots store their answer in the box, so it is taken from there and not from what
    // exec() returned.
    const int result = box->result();
    delete box;
    return result;
}

int CKXMessageBox::common(QWidget *parent, const QString &title, const QString &text, int buttons,
                          StandardButton defaultButton, bool showClose, bool showCheckBox, bool *remind)
{
    return showMsgBox(parent, Common, title, text, buttons, defaultButton, showClose, showCheckBox, remind);
}

int CKXMessageBox::information(QWidget *parent, const QString &title, const QString &text, int buttons,
                               StandardButton defaultButton, bool showClose)
{
    return showMsgBox(parent, Information, title, text, buttons, defaultButton, showClose, false, nullptr);
}

int CKXMessageBox::question(QWidget *parent, const QString &title, const QString &text, int buttons,
                            StandardButton defaultButton, bool showClose, bool showCheckBox, bool *remind)
{
    return showMsgBox(parent, Question, title, text, buttons, defaultButton, showClose, showCheckBox, remind);
}

int CKXMessageBox::warning(QWidget *parent, const QString &title, const QString &text, int buttons,
                           StandardButton defaultButton, bool showClose)
{
    return showMsgBox(parent, Warning, title, text, buttons, defaultButton, showClose, false, nullptr);
}

int CKXMessageBox::error(QWidget *parent, const QString &title, const QString &text)
{
    return showMsgBox(parent, Error, title, text, Ok, Ok, true, false, nullptr);
}

// A click on the single button returns Cancel (8), so comparing the result with Close (64) does
// not match.
int CKXMessageBox::success(QWidget *parent, const QString &title, const QString &text)
{
    return showMsgBox(parent, Success, title, text, Close, Close, true, false, nullptr);
}
