/*
 * Shows the user-selection page in a fixed-size dialog and hands its answer back to the opener.
 * loadPage() passes the request to the browser frame; when that frame signals that it closes, the
 * OK slot copies the title, users and targets out of it and accepts. Until then the result members
 * keep their earlier values. chooseForwardTargets() runs this whole sequence for a forward.
 */
#include "business/chat/SelectUsersDlg.h"

#include "business/cef3/UserSelectBrowser.h"
#include "business/conversation/ChatSession.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXModalDialog.h"

#include <QFrame>
#include <QGridLayout>

SelectUsersDlg::SelectUsersDlg(QWidget *parent) : CTRVDialogTemplate(parent)
{
    QWidget *content = getParent();
    auto *outer = new QGridLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *frame = new QFrame(content);
    frame->setObjectName(QStringLiteral("frame"));
    outer->addWidget(frame);
    auto *inner = new QGridLayout(frame);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(6);
    frameSelUsers = new UserSelectBrowser(frame);
    frameSelUsers->setObjectName(QStringLiteral("frameSelUsers"));
    inner->addWidget(frameSelUsers);

    setTitle(QStringLiteral("选择聊天成员"));
    setFixedSize(800, 550);
    connect(frameSelUsers, &KXBrowserFrame::closeBrowser, this, &SelectUsersDlg::on_pushButtonOk_clicked);
}

void SelectUsersDlg::loadPage(int type, int grpId, const QString &defaultTitle)
{
    if (!defaultTitle.isEmpty())
        m_titleRequired = true;
    frameSelUsers->loadPage(defaultTitle, type, grpId);
}

void SelectUsersDlg::on_pushButtonOk_clicked()
{
    // Trimmed first, so a title of spaces counts as blank. The early return below leaves both
    // result lists as they were.
    m_title = frameSelUsers->getTitle().trimmed();
    if (m_titleRequired && m_title.isEmpty()) {
        CKXMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("聊天主题不能空！"), CKXMessageBox::Ok,
                                   CKXMessageBox::NoButton, true);
        return;
    }
    m_selectedUserIds = frameSelUsers->getSelectedUsers();
    m_selectedTargets = frameSelUsers->getSelectedTargets();
    accept();
}

void SelectUsersDlg::on_pushButtonCancel_clicked()
{
    close();
}

bool SelectUsersDlg::chooseForwardTargets(QWidget *parent, const QString &sessionId, QList<ForwardTarget> &targets)
{
    KXModalDialog<SelectUsersDlg> dialog(new SelectUsersDlg(parent));
    // The dialog draws its own title bar: the window title would not show.
    dialog->setTitle(QStringLiteral("选择转发对象"));
    const ChatSession *session = ChatSession::getSession(sessionId);
    // A session the context does not have, or a union id that is not a number, gives group 0.
    dialog->loadPage(10, session ? session->unionId().toInt() : 0, QString());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Overwritten even by an empty answer, which then returns false; a cancelled dialog leaves the
    // caller's list untouched.
    targets = dialog->selectedTargets();
    return !targets.isEmpty();
}
