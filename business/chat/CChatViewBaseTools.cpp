// The send area's tools of the chat page: quick replies, stickers, the
// screenshot, the phone pop-up, the history and the stick request.
#include "business/chat/CChatViewBase.h"

#include "business/chat/CMsgExpression.h"
#include "business/chat/CScreenshotOption.h"
#include "business/chat/MsgPhoneWnd.h"
#include "business/chat/QuickReplyDlg.h"
#include "business/chat/QuickReplyItemWidget.h"
#include "business/constants/KXBusiConstants.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/RosterProvider.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/BeiJingTime.h"
#include "business/services/KXTools.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"
#include "support/kx_base/LaterAnswer.h"
#include "ui/CKXRichEdit.h"
#include "ui/KXModalDialog.h"
#include "ui/KXUiUtils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDateTime>
#include <QGroupBox>
#include <QPushButton>

#include <algorithm>

// Quick replies.

void CChatViewBase::OnSendQuickReply(QString text)
{
    // Sends the text as given and counts no use; the int overload is the one that counts.
    sendText(text);
}

// Looks the reply up by id and counts the use before returning its text. An unknown id returns
// early, so it leaves no entry in the frequency table.
QString CChatViewBase::useQuickReply(int id)
{
    const QList<QuickReply> &replies = DataContext::getQuickReplyList();
    const auto reply = std::find_if(replies.cbegin(), replies.cend(),
                                    [id](const QuickReply &candidate) { return candidate.id == id; });
    if (reply == replies.cend())
        return QString();
    // The subscript yields the entry to update, which may be new for a first use, so the id is
    // written each time before the count goes up.
    QuickReplyFrequency &frequency = DataContext::getQuickReplyFrequency()[id];
    frequency.id = id;
    ++frequency.count;
    return reply->content;
}

void CChatViewBase::OnSendQuickReply(int id)
{
    const QString text = useQuickReply(id);
    if (!text.isEmpty())
        sendText(text);
}

void CChatViewBase::OnSelQuickReply(int id)
{
    // The text replaces whatever the input box holds, and nothing is sent until the user does so.
    const QString text = useQuickReply(id);
    if (!text.isEmpty())
        ui.textEditSendMsg->setPlainText(text);
}

void CChatViewBase::on_pushButtonQuickReply_clicked(bool)
{
    KXModalDialog<QuickReplyDlg> dialog(new QuickReplyDlg(m_sessionId, this));
    // Connected before exec(), which blocks until the dialog closes, so replies picked while it is
    // open are sent. qOverload is needed because the slot also exists for QString.
    connect(dialog.get(), &QuickReplyDlg::sgSendQuickReply, this, qOverload<int>(&CChatViewBase::OnSendQuickReply));
    dialog.exec();
}

void CChatViewBase::updateQuickReplyRow()
{
    const QString text = ui.textEditSendMsg->toPlainText();
    bool found = false;
    // The text is tested first, so ordinary typing asks neither the session kind nor the shell.
    if (text.startsWith(QLatin1Char('\\')) && ChatSession::busiTypeOf(m_sessionId) == SessionService
        && IChatShell::current()->isServiceStaff()) {
        // The rest of the input must equal a shortcut exactly: with a shortcut "hi", typing "\hi"
        // shows the row, while "\h" or "\hi " hides it. The first match in list order wins.
        const QString code = text.mid(1);
        for (const QuickReply &reply : DataContext::getQuickReplyList()) {
            if (reply.shortcut == code) {
                m_quickReplyRow->setQuickReply(reply);
                found = true;
                break;
            }
        }
    }
    ui.widgetQuickReply->setVisible(found);
}

// Send-menu tools.

QPoint CChatViewBase::sendAreaTopLeft() const
{
    // The send box's y does not include the title, so the title's height is added before mapping:
    // a title 60 high and a box at y 400 give 460 within the page.
    const QWidget *title = findChild<QWidget *>(QStringLiteral("groupBoxTitle"));
    return mapToGlobal(QPoint(ui.groupBoxSendmsg->x(), title->height() + ui.groupBoxSendmsg->y()));
}

void CChatViewBase::on_pushButtonEmotion_clicked(bool)
{
    // Built on the first click and kept, so the connection is made once and later clicks only move
    // and show the window.
    if (!m_expressionWnd) {
        m_expressionWnd = new CMsgExpression;
        connect(m_expressionWnd->buttonGroup, &QButtonGroup::idClicked, this,
                &CChatViewBase::onExpressionSelected);
        m_expressionWnd->hide();
    }
    const QPoint top = sendAreaTopLeft();
    // Subtracting the window's own height puts its lower edge on the top of the send area: top 460
    // and height 200 give y 260.
    m_expressionWnd->move(top.x(), top.y() - m_expressionWnd->height());
    m_expressionWnd->show();
}

void CChatViewBase::on_pushButtonCapOption_clicked(bool)
{
    if (!m_screenshotOption) {
        m_screenshotOption = new CScreenshotOption;
        connect(m_screenshotOption, &CScreenshotOption::sgChecked, this, &CChatViewBase::onScreenshotHideWindow);
        m_screenshotOption->hide();
    }
    const QWidget *capFrame = findChild<QWidget *>(QStringLiteral("frameCap"));
    const QWidget *option = findChild<QWidget *>(QStringLiteral("pushButtonCapOption"));
    const QWidget *menu = findChild<QWidget *>(QStringLiteral("groupBoxSendMenu"));
    const QPoint top = sendAreaTopLeft();
    // The button's x is relative to its frame, so both offsets are added: 100 + 30 + 20 gives 150.
    // The menu's height puts the pop-up just below the tool row.
    m_screenshotOption->move(top.x() + capFrame->x() + option->x(), top.y() + menu->height());
    m_screenshotOption->show();
}

void CChatViewBase::onScreenshotHideWindow(bool hide)
{
    m_hideOnCapture = hide;
}

void CChatViewBase::on_pushButtonCap_clicked(bool)
{
    QWidget *web = IChatShell::current()->webMainWindow();
    // Read before anything is hidden; afterwards isVisible() would be false and the web window
    // would not be brought back.
    const bool webVisible = web && web->isVisible();
    QWidget *main = getMainWindow();
    if (m_hideOnCapture) {
        if (main)
            main->hide();
        if (web)
            web->hide();
    }
    // Without a picture both the clipboard and the input box stay untouched. With one, the picture
    // replaces the clipboard's content, because it reaches the input box by a paste.
    if (const std::shared_ptr<QPixmap> picture = KXTools::snapshot()) {
        QApplication::clipboard()->setPixmap(*picture);
        ui.textEditSendMsg->doPaste();
    }
    if (m_hideOnCapture) {
        if (main)
            main->show();
        if (web && webVisible)
            web->show();
    }
}

void CChatViewBase::on_pushButtonPhone_clicked(bool)
{
    if (!m_phoneWnd) {
        m_phoneWnd = new MsgPhoneWnd;
        m_phoneWnd->hide();
    }
    const QWidget *button = findChild<QWidget *>(QStringLiteral("pushButtonPhone"));
    // Maps the middle of the button's top edge to the screen, to centre the pop-up over it with a
    // gap of 5. A button 40 wide at x 300 gives 320, and a pop-up 200 wide then starts at 220.
    const QPoint top = button->mapToGlobal(QPoint(button->width() / 2, 0));
    m_phoneWnd->move(top.x() - m_phoneWnd->width() / 2, top.y() - m_phoneWnd->height() - 5);
    m_phoneWnd->show();
    // Comes after the window is created, since updatePhoneWnd() does nothing without one.
    updatePhoneWnd(m_sessionId);
}

void CChatViewBase::updatePhoneWnd(const QString &sessionId)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session || !m_phoneWnd)
        return;
    const SessionBusiType kind = session->busiType();
    const bool staff = IChatShell::current()->isServiceStaff();
    // Organ and union sessions show the peer's number to everyone. In the two service kinds only
    // staff see the peer's; other users get the service number from the branches below. A kind
    // that fits no branch leaves the window as it was.
    const bool peerNumber = kind == SessionOrgan || kind == SessionUnion
                            || ((kind == SessionService || kind == SessionGroupService) && staff);
    if (peerNumber) {
        // A peer the context lacks is asked of the server on the pool; its
        // number is fetched once it is in.
        const int dbId = session->userDBId().toInt();
        // Holds copies of the window pointer and the id rather than the session, because the
        // answer may come after this method has returned. A user still unknown by then loads
        // nothing.
        const auto fetchPhone = [phoneWnd = m_phoneWnd, dbId] {
            if (KXUser *user = RosterProvider::instance()->knownUserByDbId(dbId))
                phoneWnd->loadTradeUserPhone(user->getExtID());
        };
        RosterProvider::instance()->resolveUsers({}, {dbId}, LaterAnswer(m_phoneWnd).answer<>([] {}, fetchPhone));
    } else if (kind == SessionService) {
        m_phoneWnd->setPhone(IChatShell::current()->servicePhone());
    } else if (kind == SessionGroupService) {
        // A configured single group takes precedence over the session's own union: "12" loads the
        // number of 12, an empty setting that of unionId().
        const QString single = KXConfiger::instance()->getSingleGroup();
        m_phoneWnd->loadUnionServicePhone(single.isEmpty() ? session->unionId().toInt() : single.toInt());
    }
}

void CChatViewBase::on_pushButtonMsgRecord_clicked(bool)
{
    KXSession *session = findSession(m_sessionId);
    if (!session)
        return;
    // The history opens on the day of the last message, or today when there is none: a
    // conversation last used on the 3rd opens on the 3rd, even on the 10th.
    QDate day = BeiJingTime::today();
    const QList<KXMessage *> messages = static_cast<ChatSession *>(session)->getSortedMessages();
    if (!messages.isEmpty())
        day = BeiJingTime::fromMSecs(qint64(messages.last()->getTime())).date();
    showHistoryRecord(m_sessionId, day, QString());
}

void CChatViewBase::on_pushButtonApplyStick_clicked(bool)
{
    KXUser *self = contextService()->GetMySelf();
    // The nick is left empty when the context has no own user.
    m_sender.sendStickRequest(IChatShell::current()->myself().buId, self ? self->getNick() : QString());
}
