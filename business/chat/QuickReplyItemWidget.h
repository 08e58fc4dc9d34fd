#pragma once

#include "business/api/records/QuickReply.h"

#include <QWidget>

class QLabel;
class QPushButton;

// One quick reply as a 30 px row: its code, its text and an action button
// ("发送" unless the owner sets another text). Only the button reports the
// reply; a click elsewhere on the row does nothing.
class QuickReplyItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QuickReplyItemWidget(QWidget *parent = nullptr); // an empty reply
    QuickReplyItemWidget(const QuickReply &reply, QWidget *parent);

    void setButtonText(const QString &text);
    void setQuickReply(const QuickReply &reply);
    const QuickReply &quickReply() const { return m_reply; }

signals:
    void sgSendQuickReply(int id);

public slots:
    void OnButtonSendClicked();

private:
    void buildRow();

    QuickReply m_reply;
    QLabel *m_codeLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QPushButton *m_button = nullptr;
};
