#pragma once

#include "business/messages/INoticeWindows.h"
#include "business/services/PushMessage.h"
#include "platform/core/KXEventMessage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>

// What opening notices did, in one list of JSON objects so that tests can
// compare it with the expected list: {"code": n} for an empty UI event,
// {"code": n, "call": function, "arg": the parsed JSON argument} for a page
// script, {"window": ...} for a window of INoticeWindows. Installs itself as
// the notice windows while it lives.
class KXNoticeRecorder : public QObject, public INoticeWindows
{
    Q_OBJECT
public:
    // How the business-group dialogs made here behave.
    struct DialogScript
    {
        bool accept = true;
        int role = 2;
        bool agreementShown = false;
        std::function<void()> whileOpen; // runs inside the modal run
    };

    KXNoticeRecorder();
    ~KXNoticeRecorder() override;

    std::unique_ptr<IBusiGroupDialog> makeBusiGroupDialog(const PushMessage &notice, int mode, bool handled,
                                                          QWidget *parent) override;
    void showOrganDetails(int organId, QWidget *parent) override;
    void showServicePage(const QUrl &url) override;
    void openInDesktopBrowser(const QUrl &url) override;

    QJsonArray actions() const { return m_actions; }
    void clear() { m_actions = QJsonArray(); }
    void record(const QJsonObject &action) { m_actions.append(action); }
    DialogScript dialog;

    // A script as {"call", "arg"}; "arg" is the JSON the single string
    // argument holds, or the raw text when it is not one string of JSON.
    static QJsonObject parseScript(const QString &script);
    // A notice of the kind with the parameters (a JSON object text).
    static PushMessage notice(const QString &busiType, int noticeType, const QString &paramsJson = QString());

private slots:
    void onEvent(uint type, KXEventMessage event);

private:
    QJsonArray m_actions;
};
