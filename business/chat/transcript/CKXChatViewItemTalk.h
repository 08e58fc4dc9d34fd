#pragma once

#include "ui/CKXChatViewItem.h"

#include <QBasicTimer>
#include <QObject>
#include <QPolygonF>
#include <QRectF>
#include <QSize>

class IChatViewTalkItemData;
class KXMessage;
class QPainter;
class QStyleOptionGraphicsItem;
class QWidget;

// Base of every message bubble: lays out one transcript row (selection
// check box, avatar, title, bubble, send status or collect link, read
// state), paints all but the content and reports clicks on its areas to the
// view. Subclasses measure and paint the content only.
//
// The message is not owned and must outlive the item. A sending animation
// repaints every 500 ms until its message is painted as sent (its timer
// ticks only once the bubble has been painted: a long transcript holds
// thousands of bubbles that are never on screen); 10 s after
// construction (or restartSending) a message that is not file-like reports
// the send time-out (event 11) whatever its status, and the view decides.
// GUI thread only.
class CKXChatViewItemTalk : public QObject, public CKXChatViewItem
{
    Q_OBJECT
public:
    // Takes ownership of data.
    CKXChatViewItemTalk(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent);
    ~CKXChatViewItemTalk() override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void setPosition(double x, double y, double width, double height, double viewWidth) override;
    QSize calcSize(const QSize &layoutSize) override;
    QRectF getContentRect() override;
    QString getTime() override;
    void setCanSelected(bool value) override;

    void restartSending(); // before the view sends a failed message again
    void toggleSelected();  // the check box of selection mode

    KXMessage *message() const { return m_message; }
    bool isMine() const;
    bool isLeftLayout() const { return m_leftLayout; }
    QString titleText() const;
    bool isSendingActive() const;
    bool isFailureTimerActive() const;
    int sendingFrame() const { return m_sendingFrame; }

public slots:
    void on_sendingMsg();
    void on_sendedfailed();

protected:
    virtual QSize measureContent(int maxWidth) = 0;
    virtual void paintSelection(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget);
    virtual void paintAvatar(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget);
    virtual void paintTitle(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget);
    virtual void paintBubble(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget);
    virtual void paintSendStatus(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget);
    virtual void paintReadState(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget);
    virtual void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) = 0;

    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

    int viewMode() const;   // 0 without a view
    int innerMargin() const; // 6 in chat mode, else 0
    int sendStatus();        // the model access's answer, -1 without one
    void storeContentSize(const QSize &size) { m_contentSize = size; }
    QSize rowSize(const QSize &layoutSize, const QSize &contentSize) const;
    void addArea(int id, const QRectF &rect);
    QPolygonF pointerTriangle() const;
    // The pointer triangle in the given colours, with the border under it hidden.
    void drawPointer(QPainter *painter, const QColor &border, const QColor &background);
    // Rounded bubble and pointer; the painter is left as it was.
    void drawBubble(QPainter *painter, const QColor &border, const QColor &background);
    void drawStatusIcon(QPainter *painter, const QString &path);

    IChatViewTalkItemData *m_talkData;
    KXMessage *m_message;
    QSize m_contentSize;
    QRectF m_checkRect;
    QRectF m_avatarRect;
    QRectF m_titleRect;
    QRectF m_contentRect;
    QRectF m_statusRect;
    QRectF m_collectRect;
    bool m_leftLayout;
    // A basic timer, not a QTimer: every bubble of a long transcript has one.
    QBasicTimer m_sendingTimer;
    bool m_sendingWanted; // the animation runs; its timer starts at a paint
    int m_sendingFrame;

private:
    void stopSending();
    void layoutChat(double x, double y, double width, double height, double viewWidth);
    void layoutHistory(double x, double y, double height, double viewWidth);
    void shiftForSelection(double dx);
    void paintCollect(QPainter *painter);
};
