#pragma once

#include "business/services/PushMessage.h"

#include <QWidget>

#include <functional>

class KXAvatar;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The card of one business-group notice: the group's picture, the title,
// the time of day, the content (one line, or whole while expanded), and the
// buttons to expand, open the detail, agree to an invitation and close.
// Every notice value is shown as plain text. The card keeps its notice
// unchanged; the view removes or resizes its row on sgClose and sgResize.
//
// Threads: GUI thread.
class BusiGroupMsgItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BusiGroupMsgItemWidget(const PushMessage &notice, QWidget *parent = nullptr);

    void setUnread(bool unread);
    // The agree button reads "已同意" and is disabled.
    void setAgreed();
    PushMessage getNotice() const { return m_notice; }

    QLabel *titleLabel() const { return m_labelTitle; }
    QLabel *timeLabel() const { return m_labelTime; }
    QLabel *contentLabel() const { return m_labelContent; }
    QLabel *unreadDot() const { return m_unread; } // null until first shown
    QPushButton *expandButton() const { return m_pushButtonExpand; }
    QPushButton *detailButton() const { return m_pushButtonDetail; }
    QPushButton *agreeButton() const { return m_pushButtonAgree; }
    QPushButton *closeButton() const { return m_pushButtonClose; }
    QGroupBox *frame() const { return m_groupBox; }

    // What fetches the picture a notice's icon names; the client installs
    // the notice-icon download. Without one no picture is fetched.
    static void setIconFetch(std::function<void(const PushMessage &)> fetch);

signals:
    void sgClose(QWidget *card, QString seq);
    void sgResize(QWidget *card);

public slots:
    void OnButtonMoreChecked(bool checked);
    void OnButtonDetailClicked();
    void OnButtonAgreeClicked();
    void OnPushButtonCloseClicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setupForm();
    void setNotice(const PushMessage &notice);
    void setTexts(const QStringList &texts);
    QString collapsedContent() const;

    QGridLayout *m_gridLayout2 = nullptr;
    QGroupBox *m_groupBox = nullptr;
    KXAvatar *m_labelIcon = nullptr;
    QLabel *m_labelTitle = nullptr;
    QLabel *m_labelTime = nullptr;
    QPushButton *m_pushButtonClose = nullptr;
    QLabel *m_labelContent = nullptr;
    QPushButton *m_pushButtonExpand = nullptr;
    QPushButton *m_pushButtonDetail = nullptr;
    QPushButton *m_pushButtonAgree = nullptr;
    QLabel *m_unread = nullptr;
    PushMessage m_notice;
};
