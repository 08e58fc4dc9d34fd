#pragma once

#include "business/services/PushMessage.h"

#include <QWidget>

class KXAvatar;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The shape shared by the system, payment and fifth-family notice cards: a
// grey box with the title, the time of day (the view's row shows the date),
// the content and a detail button; a close button replaces the time while
// the pointer is over the card. With an icon the box also shows the
// notice's organisation picture and leaves the right of the content to a
// button row (fold, detail and, on system cards, answer buttons).
//
// A card never deletes itself: its close button hides it and emits sgClose
// once per press; the view owns and removes it. Server texts are shown as
// plain text. GUI thread.
class NoticeCardBase : public QWidget
{
    Q_OBJECT
public:
    ~NoticeCardBase() override;

    PushMessage getPushMessage() const { return m_notice; }

    QLabel *labelTitle() const { return m_title; }
    QLabel *labelTime() const { return m_time; }
    QLabel *labelContent() const { return m_content; }
    KXAvatar *labelIcon() const { return m_icon; } // null on cards without an icon
    QPushButton *pushButtonClose() const { return m_close; }
    QPushButton *pushButtonDetail() const { return m_detail; }
    QPushButton *pushButtonMore() const { return m_more; } // null on cards without one

signals:
    void sgClose(QWidget *card, QString seq);

protected:
    struct DetailLook
    {
        QString text;
        QString styleSheet;
        QSize minimum;
        QSize maximum;
    };
    static DetailLook outlinedDetail(const QString &text, int width);
    static DetailLook linkDetail(const QString &text, int width);

    // withIcon: the icon and button-row form; else the one-line payment form.
    NoticeCardBase(const PushMessage &notice, bool withIcon, const DetailLook &detail, QWidget *parent);

    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

    QHBoxLayout *buttonRow() const { return m_buttonRow; }
    // Time ("hh:mm" of the create time), icon, title and content.
    void setLabelTexts(const QString &content);
    void setMoreVisible(bool visible);
    void setDetailVisible(bool visible);
    void OnButtonDetailClicked();
    void OnPushButtonCloseClicked();

    PushMessage m_notice;

private:
    QGroupBox *m_box = nullptr;
    KXAvatar *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_content = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_more = nullptr;
    QPushButton *m_detail = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
};
