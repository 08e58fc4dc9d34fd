#include "business/conversation/SessionHistory.h"

#include "business/api/ApiService.h"
#include "business/api/records/MsgRecordsBody.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/SessionTexts.h"
#include "business/services/ReadAnswer.h"
#include "business/stores/ISessionHistoryStore.h"
#include "support/kx_base/GuiThreadCall.h"
#include "support/kx_base/LaterAnswer.h"
#include "business/context/ContextService.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/IKXCodec.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"

#include <QDate>
#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChatHistory, "kx.business.chat")

namespace {

// A history request, kept out of the application-wide report: a failed one
// leaves the history as it is, and its caller tells of it.
template<typename Call>
WriteVerdict fetchHistoryRecords(Call call, MsgRecordsBody &body)
{
    ApiResponse<MsgRecordsBody> reply;
    reply.setIgnoreErrors(true);
    call(&reply);
    const WriteVerdict verdict = WriteVerdict::of(reply);
    if (verdict.isAgreed())
        body = reply.getBody();
    return verdict;
}

// Messages filed at a time when nothing decides by what is filed already:
// each is filed while its data are still in the cache, and the list's nodes
// are used again from one group to the next.
constexpr int kFilingGroup = 256;

// A page holds thousands of messages that stay in memory. What they all
// start with (shown, session, status, sender, mates: kPageParamCount
// parameters) is stored once for the page; a text message with its sender's
// card sets exactly kOwnParamCount more, and is made with no spare room.
constexpr int kPageParamCount = 7;
constexpr int kOwnParamCount = 12;

} // namespace

void mergeServerMessages(ChatSession *session, const MsgRecordsBody &body, bool store, bool notify)
{
    if (!session)
        return;
    KXPlatform *platform = KXPlatform::instance();
    IContextService *context = platform->getContextService();
    IDataPersitenceService *persistence = platform->getDataPersistence();
    IKXCodec *codec = platform->getCodecImpl();
    const QString sessionId = session->getID();
    const bool known = context->GetSession(sessionId) != nullptr;
    if (known && !session->isLocalMsgLoad())
        context->LoadKXMessages(sessionId);

    const QString domain = KXConfiger::instance()->getDomain();
    // Whether a message is saved depends on whether the session held it before
    // this page, so a page that is saved is filed as a whole at the end.
    const bool saving = store && persistence;
    QList<KXMessage> collected;
    collected.reserve(saving ? body.msgList.size() : qMin(body.msgList.size(), kFilingGroup));
    // A page of history is saved in one transaction where the store offers
    // it; a transaction per message costs more than the rest of the merge.
    ISessionHistoryStore *historyStore = ISessionHistoryStore::current();
    QList<KXMessage> unsaved;
    // A page comes from a handful of senders: each address is cut once, and
    // the messages of one sender share the text of its id.
    QHash<QString, QString> senderIds;
    KXMessage page(kPageParamCount);
    page.setSessionId(sessionId);
    page.setSendStatus(KXMessage::Sent);
    bool pageSet = false;
    for (const MsgRecord &record : body.msgList) {
        auto sender = senderIds.constFind(record.sengderJid);
        if (sender == senderIds.cend()) {
            QString id = record.sengderJid;
            sender = senderIds.insert(record.sengderJid, id.remove(domain));
        }
        if (!pageSet) {
            page.setSenderId(sender.value());
            page.setRoommates(record.roommates);
            page.setReadmates(record.readmates);
            pageSet = true;
        }
        KXMessage message(page, kOwnParamCount);
        message.setSessionId(sessionId);
        message.setSendStatus(KXMessage::Sent);
        message.setSenderId(sender.value());
        message.setTime(quint64(record.timePeg));
        message.setRoommates(record.roommates);
        message.setReadmates(record.readmates);
        if (codec)
            codec->decode(&message, record.body);
        if (message.getID().isEmpty())
            continue; // a body the codec refused
        if (known) {
            if (saving && !session->getMessage(message.getID())) {
                if (historyStore)
                    unsaved << message;
                else
                    persistence->SaveMessage(message);
            }
            collected << message;
            if (!saving && collected.size() == kFilingGroup) {
                context->OnBatchAddMessage(collected);
                collected.clear();
            }
        } else {
            session->addMessage(message);
        }
    }
    if (!known)
        return;
    if (!unsaved.isEmpty() && !historyStore->saveMessages(unsaved))
        qCWarning(lcChatHistory).noquote() << "history of" << sessionId << "not stored";
    context->OnBatchAddMessage(collected);
    ChatSession *stored = ChatSession::getSession(sessionId);
    if (!stored)
        return;
    stored->setLastMsgDesc(SessionTexts::getLastMessageDesc(sessionId));
    if (notify)
        context->OnUpdateSession(*stored, KXSessionUpdate::DataEvent);
    else if (persistence)
        persistence->SaveSession(*stored);
}

bool trimStoredHistory(ChatSession *session)
{
    if (!session)
        return false;
    const QList<KXMessage *> sorted = session->getSortedMessages();
    if (sorted.size() <= kHistoryTrimThreshold)
        return false;
    ISessionHistoryStore *store = ISessionHistoryStore::current();
    if (!store) {
        qCWarning(lcChatHistory).noquote() << "no history store: stored history of" << session->getID() << "not bounded";
        return false;
    }
    QList<KXMessage> keep;
    const int first = qMax(0, sorted.size() - kHistoryKeep);
    keep.reserve(sorted.size() - first);
    for (int i = sorted.size() - 1; i >= first; --i)
        keep << *sorted.at(i);
    return store->replaceSessionMessages(session->getID(), keep);
}

namespace {

// A history request's answer, taken on the pool.
struct HistoryFetch
{
    WriteVerdict verdict = WriteVerdict::noAnswer();
    MsgRecordsBody body;
};

} // namespace

void loadServerHistoryAsync(ChatSession *session, int count, std::function<void(const WriteVerdict &answer)> done)
{
    if (!session || session->isHistoryLoad())
        return;
    session->setIsHistoryLoad(true);
    const QString sessionId = session->getID();
    fetchServerHistory(sessionId, count, [sessionId, done](const WriteVerdict &answer) {
        // Not loaded after all: the conversation opened again asks again.
        if (!answer.isAgreed()) {
            if (ChatSession *stored = ChatSession::getSession(sessionId))
                stored->setIsHistoryLoad(false);
        }
        if (done)
            done(answer);
    });
}

void fetchServerHistory(const QString &sessionId, int count, std::function<void(const WriteVerdict &answer)> done)
{
    // The own id is read here, on the window thread; the fetch has its copy.
    const KXUser *self = contextService()->GetMySelf();
    // Whatever the read brought, the stored history is trimmed and the
    // session redrawn; the caller says a failure where its user looks.
    const auto settled = [sessionId, done](const MsgRecordsBody *body, const WriteVerdict &verdict) {
        ChatSession *stored = ChatSession::getSession(sessionId);
        if (!stored)
            return;
        if (body)
            mergeServerMessages(stored, *body, true, false);
        trimStoredHistory(stored);
        contextService()->OnUpdateSession(*stored, KXSessionUpdate::DataEvent);
        if (done)
            done(verdict);
    };
    ReadAnswer::handedOn([settled](const WriteVerdict &verdict) { settled(nullptr, verdict); })
            .fetch(
                    [sessionId, count, ownerBuId = self ? self->getID() : QString()] {
                        HistoryFetch fetched;
                        fetched.verdict = fetchHistoryRecords(
                                [&](ApiResponse<MsgRecordsBody> *reply) {
                                    ApiService::instance()->getChatRoomMessages(sessionId, ownerBuId, count, false,
                                                                                reply);
                                },
                                fetched.body);
                        return fetched;
                    },
                    [settled](const HistoryFetch &fetched) { settled(&fetched.body, fetched.verdict); },
                    [](const HistoryFetch &) {});
}

void fetchServerHistoryPage(const QString &roomId, const QDate &day, bool store, std::function<ChatSession *()> target,
                            std::function<void(const WriteVerdict &answer)> done)
{
    ReadAnswer::handedOn([target, done](const WriteVerdict &verdict) {
        if (done && target && target())
            done(verdict);
    })
            .fetch(
                    [roomId, day] {
                        HistoryFetch fetched;
                        fetched.verdict = fetchHistoryRecords(
                                [&](ApiResponse<MsgRecordsBody> *reply) {
                                    ApiService::instance()->getChatRoomMessages(roomId, day, reply);
                                },
                                fetched.body);
                        return fetched;
                    },
                    [store, target, done](const HistoryFetch &fetched) {
                        ChatSession *session = target ? target() : nullptr;
                        if (!session)
                            return;
                        mergeServerMessages(session, fetched.body, store, false);
                        if (done)
                            done(fetched.verdict);
                    },
                    [](const HistoryFetch &) {});
}
