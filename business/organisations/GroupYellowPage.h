#pragma once

#include "business/api/records/BusinessGroupInfo.h"

#include <QWidget>

#include <memory>

class CReadFailedLine;
class CSanitizedTextView;
class KXAvatar;
class QFrame;
class QIconPushButton;
class QLabel;
class QScrollArea;
template<typename T>
class ApiResponse;
struct BusinessGroupDetailBody;

// The yellow page of one business group: name, service telephone, picture,
// trading mode, secretary-general unit and the introduction. The holder
// hands in a group id; the page fetches the group in the background, fills
// itself and emits sgInitFinish. Only the reply to the latest request is
// applied: a late reply for a group asked for earlier is dropped. A read
// that failed says so below what was shown, with a link that reads again. The
// introduction, written by the group, is shown as cleaned rich text, never
// as a page. GUI thread only.
class GroupYellowPage : public QWidget
{
    Q_OBJECT
public:
    explicit GroupYellowPage(QWidget *parent = nullptr);
    ~GroupYellowPage() override;

    // Both start the request and return at once.
    void loadGroupYellowPage(int grpId);
    void getGroupYellowPage(int grpId);

    // The last group loaded; the empty record before any.
    BusinessGroupInfo getGroupInfo() const { return m_groupInfo; }
    void showGroupInfo();

    CSanitizedTextView *introductionView() const { return m_details; }
    CReadFailedLine *readFailedLine() const { return m_readFailed; }

signals:
    void sgInitFinish();

public slots:

private:
    void on_getgroupyellowpage(std::unique_ptr<ApiResponse<BusinessGroupDetailBody>> response);
    void buildForm();

    BusinessGroupInfo m_groupInfo;
    quint64 m_requestSeq = 0;
    int m_requestedId = 0;
    CReadFailedLine *m_readFailed = nullptr;
    QLabel *m_groupName = nullptr;
    QLabel *m_telephone = nullptr;
    QLabel *m_tradingMode = nullptr;
    QLabel *m_unit = nullptr;
    KXAvatar *m_logo = nullptr;
    QIconPushButton *m_question = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    CSanitizedTextView *m_details = nullptr;
};
