/*
 * Stands in for the windows that notices open and writes down the calls instead of showing
 * anything. Window calls, calls on the dialogs it makes and UI events all end in one list, in the
 * order they happen, so a test can check the sequence across them.
 */
#include "tests/business/messages/KXNoticeRecorder.h"

#include "business/hubs/EventMessageReceiver.h"

#include <QDialog>
#include <QJsonDocument>

namespace {

// Keeps a plain pointer to the recorder, which must outlive it, and its own copy of the script, so
// later changes to the recorder's dialog member do not reach it.
class KXRecordedDialog : public IBusiGroupDialog
{
public:
    KXRecordedDialog(KXNoticeRecorder *recorder, KXNoticeRecorder::DialogScript script)
        : m_recorder(recorder), m_script(script)
    {
    }
    void setAgreementId(int id) override { m_recorder->record({{"dialog", "agreementId"}, {"id", id}}); }
    void loadAgreement() override { m_recorder->record({{"dialog", "loadAgreement"}}); }
    void showAnnouncement(const BusiGroupAd &announcement) override
    {
        m_recorder->record({{"dialog", "showAnnouncement"}, {"title", announcement.title}});
    }
    int getSelectedRole() const override { return m_script.role; }
    bool agreementRowShown() const override { return m_script.agreementShown; }
    int exec() override
    {
        // Recorded first, so whatever whileOpen triggers follows "exec" in the list. No event loop
        // runs here.
        m_recorder->record({{"dialog", "exec"}});
        if (m_script.whileOpen)
            m_script.whileOpen();
        return m_script.accept ? QDialog::Accepted : QDialog::Rejected;
    }

private:
    KXNoticeRecorder *m_recorder;
    KXNoticeRecorder::DialogScript m_script;
};

} // namespace

KXNoticeRecorder::KXNoticeRecorder()
{
    INoticeWindows::install(this);
    connect(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived, this, &KXNoticeRecorder::onEvent);
}

KXNoticeRecorder::~KXNoticeRecorder()
{
    // Leaves no windows installed, whatever was there before, so two recorders should not overlap.
    INoticeWindows::install(nullptr);
}

std::unique_ptr<IBusiGroupDialog> KXNoticeRecorder::makeBusiGroupDialog(const PushMessage &notice, int mode,
                                                                        bool handled, QWidget *)
{
    record({{"window", "busiGroupDialog"}, {"seq", notice.seq}, {"mode", mode}, {"handled", handled}});
    return std::make_unique<KXRecordedDialog>(this, dialog);
}

void KXNoticeRecorder::showOrganDetails(int organId, QWidget *)
{
    record({{"window", "organDetails"}, {"organId", organId}});
}

void KXNoticeRecorder::showServicePage(const QUrl &url)
{
    record({{"window", "servicePage"}, {"url", url.toString()}});
}

void KXNoticeRecorder::openInDesktopBrowser(const QUrl &url)
{
    record({{"window", "desktopBrowser"}, {"url", url.toString()}});
}

void KXNoticeRecorder::onEvent(uint type, KXEventMessage event)
{
    // Lower codes are dropped and never appear in the list.
    if (type < 1000)
        return;
    QJsonObject action{{"code", int(type)}};
    if (!event.getInfoString().isEmpty()) {
        const QJsonObject script = parseScript(event.getInfoString());
        action.insert("call", script.value("call"));
        // A script without parentheses has no "arg". Inserting the undefined value then adds no
        // key.
        action.insert("arg", script.value("arg"));
    }
    m_actions.append(action);
}

// For f("{\"a\":1}") the text between the parentheses is wrapped in [ ] to make it a JSON
// document, its one string is parsed again, and arg becomes {"a":1}. Two arguments, or a string
// that holds no JSON object, stay raw text.
QJsonObject KXNoticeRecorder::parseScript(const QString &script)
{
    const int open = script.indexOf(QLatin1Char('('));
    if (open < 0 || !script.endsWith(QLatin1Char(')')))
        return {{"call", script}};
    const QString literal = script.mid(open + 1, script.size() - open - 2);
    const QJsonDocument argument = QJsonDocument::fromJson((QLatin1Char('[') + literal + QLatin1Char(']')).toUtf8());
    QJsonValue arg = literal;
    if (argument.isArray() && argument.array().size() == 1 && argument.array().at(0).isString()) {
        const QJsonDocument inner = QJsonDocument::fromJson(argument.array().at(0).toString().toUtf8());
        if (inner.isObject())
            arg = inner.object();
    }
    return {{"call", script.left(open)}, {"arg", arg}};
}

// The seq comes from the kind alone, so two notices of one kind share it. Empty or invalid JSON
// gives no parameters, and a kind that is not a number gives busiTypeNo 0.
PushMessage KXNoticeRecorder::notice(const QString &busiType, int noticeType, const QString &paramsJson)
{
    PushMessage notice;
    notice.seq = QStringLiteral("seq-") + busiType;
    notice.busiType = busiType;
    notice.busiTypeNo = busiType.toInt();
    notice.noticeType = noticeType;
    notice.title = QStringLiteral("群通知");
    notice.params = QJsonDocument::fromJson(paramsJson.toUtf8()).object().toVariantMap();
    notice.distinct = notice.params.value(QStringLiteral("distinct")).toString();
    return notice;
}
