#include "business/chat/PackMessageDlg.h"

#include "business/api/ApiService.h"
#include "business/api/records/TransferOrderMsgRecordsBody.h"
#include "business/chat/CTRVGraphicsView.h"
#include "business/chat/transcript/MyChatViewModelAccess.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/core/IContextService.h"
#include "platform/core/IKXCodec.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "ui/CKXChatViewConfiguration.h"
#include "ui/CKXChatViewItem.h"
#include "ui/CKXChatViewScene.h"

#include <QGridLayout>

PackMessageDlg::PackMessageDlg(QWidget *parent)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent)
{
    initView();
}

PackMessageDlg::~PackMessageDlg()
{
    // The view's items point at the messages this dialog may hold; a session
    // frees its messages only when told to.
    delete m_view;
    if (m_outsideRoom)
        m_outsideRoom->clearMessages();
}

void PackMessageDlg::initView()
{
    setFixedSize(540, 540);
    m_view = new CTRVGraphicsView(getParent());
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setStyleSheet(QStringLiteral("QGraphicsView{background-color:#f9fafc;border:0px;}"));
    m_readFailed = new CReadFailedLine(getParent());
    m_readFailed->hide();
    connect(m_readFailed, &CReadFailedLine::sgRetry, this, [this] { loadPack(m_roomId, m_packText); });
    auto *layout = new QGridLayout(getParent());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_readFailed, 0, 0);
    layout->addWidget(m_view, 1, 0);
}

void PackMessageDlg::loadPack(const QString &roomId, const QString &text)
{
    m_roomId = roomId;
    m_packText = text;
    if (!m_view)
        return;
    m_readFailed->hide();
    m_view->configure(new CKXChatViewConfiguration(CKXChatViewMode(0), 1000, new MyChatViewModelAccess(m_roomId), 5));
    // Only the records of the room loaded last are shown; a read that fails
    // says so above the transcript, whose link reads again.
    ReadAnswer::inPlace(this, m_readFailed->shows(QStringLiteral("聊天记录")))
            .about(m_packGeneration.next())
            .fetch(
                    [text, roomId] {
                        auto reply = std::make_shared<ApiResponse<TransferOrderMsgRecordsBody>>();
                        ApiService::instance()->getTransferOrderMessages(text, roomId, reply.get());
                        return reply;
                    },
                    [this](const std::shared_ptr<ApiResponse<TransferOrderMsgRecordsBody>> &reply) {
                        showPackRecords(*reply);
                    });
}

void PackMessageDlg::showPackRecords(const ApiResponse<TransferOrderMsgRecordsBody> &response)
{
    KXPlatform *platform = KXPlatform::instance();
    IContextService *context = platform->getContextService();
    IKXCodec *codec = platform->getCodecImpl();
    const QString domain = KXConfiger::instance()->getDomain();
    // Filing a message in a room the user is not in would create that room's
    // conversation locally: such messages stay with the dialog.
    const bool member = context->GetSession(m_roomId) != nullptr;
    if (!member && !m_outsideRoom) {
        m_outsideRoom = std::make_unique<ChatSession>();
        m_outsideRoom->setID(m_roomId);
    }
    const QList<TransferOrderMsgRecord> records = response.getBody().msgList;
    for (const TransferOrderMsgRecord &record : records) {
        KXMessage message;
        message.setSessionId(m_roomId);
        message.setSendStatus(KXMessage::Sent);
        QString sender = record.sengderJid;
        message.setSenderId(sender.remove(domain));
        message.setTime(record.ts.toULongLong());
        if (codec)
            codec->decode(&message, record.body);
        if (message.getID().isEmpty())
            continue; // a body the codec refused
        // The record belongs to the packed room whatever its body says.
        message.setSessionId(m_roomId);
        if (member) {
            context->OnAddMessage(message, false);
            m_view->addMessageItem(ChatSession::getMessage(m_roomId, message.getID()), 0);
        } else {
            if (!m_outsideRoom->getMessage(message.getID()))
                m_outsideRoom->addMessage(message);
            m_view->addMessageItem(m_outsideRoom->getMessage(message.getID()), 0);
        }
    }
    for (QGraphicsItem *graphicsItem : m_view->chatScene()->getItems()) {
        if (auto *item = dynamic_cast<CKXChatViewItem *>(graphicsItem))
            item->setHasUnread(false);
    }
    m_view->updateItems();
    m_view->setShowAllMessages(member ? ChatSession::getSession(m_roomId) : m_outsideRoom.get());
}
