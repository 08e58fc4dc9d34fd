#pragma once

#include "platform/core/KXEventMessage.h"

#include <QDate>
#include <QFrame>

#include <memory>

class ChatSession;
class CLineEditClear;
class IHistoryTranscript;
class QButtonGroup;
class QCalendarWidget;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;

// The message history of one conversation: one chosen day in three tabs
// (all, files, pictures), a calendar for another day, and a keyword search
// over the conversation's text messages with its own result page. Choosing
// a day asks the server for that day first (on the global thread pool).
// GUI thread only.
class CHistoryRecord : public QFrame
{
    Q_OBJECT
public:
    enum Tab { TabAll = 0, TabFile = 1, TabPic = 2, PageSearch = 3 };

    CHistoryRecord(QString sessionId, QWidget *parent = nullptr);
    ~CHistoryRecord() override;

    // Shows the window in a page dialog and loads the day.
    static CHistoryRecord *showInDialog(const QString &sessionId, const QDate &day, const QString &title);

    // Shows one day once its messages are merged, delayMs after that;
    // returns at once. A later call supersedes an earlier one.
    void searchDateMsgs(QDate date, int delayMs);
    // A message that arrived in the conversation (id = session id, info
    // string = message id) joins the tabs.
    void appendMessage(KXEventMessage msg);

    IHistoryTranscript *transcript(int page) const; // TabAll .. PageSearch
    QStackedWidget *stack() const { return m_stack; }
    QCalendarWidget *calendar() const { return m_calendar; }
    ChatSession *session() const { return m_session; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

protected slots:
    void on_menuchange(int eViewIndex);
    void on_pushButtonPopupSearchShow_clicked(bool bCheck);
    void on_pushButtonPopUpSearch_clicked();
    void on_pushButtonWideSearch_clicked();
    void on_calendar_clicked(QDate date);
    void on_pushButtonReturn_clicked();
    void on_pushButtonCalendar_clicked();
    void on_pushButtonFirstPage_clicked();
    void on_pushButtonPageup_clicked();
    void on_pushButtonPagedown_clicked();
    void on_pushButtonLastPage_clicked();
    void on_searchDateMsgsComplete();

private:
    void setupForm();
    void initWindow();
    void searchKeyMsgs(const QString &keyword);
    void runSearch(const QString &keyword);
    void reloadTab(int (IHistoryTranscript::*pageStart)() const, bool fromStart);

    QCalendarWidget *m_calendar = nullptr;
    unsigned m_dayStart = 0;
    unsigned m_dayEnd = 0;
    QButtonGroup *m_tabGroup = nullptr;
    QString m_sessionId;
    ChatSession *m_session = nullptr;
    // A session object of the window's own (the context has none of that
    // id).
    std::shared_ptr<ChatSession> m_ownSession;
    int m_daySearch = 0; // the latest day search; earlier results are dropped

    QStackedWidget *m_stack = nullptr;
    IHistoryTranscript *m_views[4] = {};
    QPushButton *m_tabButtons[3] = {};
    QLabel *m_labelCalendar = nullptr;
    QLabel *m_labelCalendarVal = nullptr;
    QLabel *m_labelSearchNum = nullptr;
    QGroupBox *m_groupBoxPopupSearch = nullptr;
    QFrame *m_frameWideSearch = nullptr;
    QFrame *m_framePageOperator = nullptr;
    CLineEditClear *m_lineEditPopUpSearchKey = nullptr;
    CLineEditClear *m_lineEditWideSearchKey = nullptr;
    QPushButton *m_pushButtonPopupSearchShow = nullptr;
};
