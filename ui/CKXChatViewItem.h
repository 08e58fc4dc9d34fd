#pragma once

#include <QGraphicsRectItem>
#include <QImage>
#include <QMap>
#include <QRectF>
#include <QSize>
#include <QString>

class CKXChatView;
class IChatViewItemData;

// Entry types. The library itself treats only 1 (copied as text) and 4
// (copied as an image); the client's entries use the others.
typedef int ITEMTYPE;

// One clickable area of an entry. Id 7 is never reported by a press (the view
// reports "open" under 7 itself); id 9 is a tooltip area.
struct CKXChatViewItemEventDef
{
    CKXChatViewItemEventDef() : id(0), enabled(false) {}

    unsigned int id;
    QRectF rect;   // item coordinates
    bool enabled;  // disabled areas ignore hover and press
};

// Base of every transcript entry. Derived classes measure (calcSize), place
// (setPosition) and paint themselves; the base keeps the clickable areas,
// selection flags, text measurement and copying. GUI thread only.
class CKXChatViewItem : public QGraphicsRectItem
{
public:
    // Takes ownership of data.
    CKXChatViewItem(const QString &msgId, IChatViewItemData *data, QGraphicsItem *parent);
    ~CKXChatViewItem() override;

    virtual void setPosition(double x, double y, double width, double height, double viewWidth);
    virtual QSize calcSize(const QSize &layoutSize) = 0;
    virtual QRectF getContentRect() = 0; // scene coordinates
    virtual QString getTime();
    virtual void setCanSelected(bool value);
    virtual void setIsSelected(bool value);
    virtual void setHasUnread(bool value);
    virtual void copyToClipboard();
    virtual QString getSelectedText();
    virtual bool isMore(); // true for the load-more entry kept first

    QString &getMsgID();
    ITEMTYPE getItemType();
    CKXChatView *getChatView();
    void setChatView(CKXChatView *view);

    void registerEvent(CKXChatViewItemEventDef &def); // replaces an area with the same id
    void cancelEvent(unsigned int id);

    // Measures text with the view's text font and a 20 px minimum line
    // height; the entry must already belong to a view. May insert carriage
    // returns into text where it wraps.
    QSize getTextMeasureSize(int maxWidth, QString &text);

    static QImage selectedImage(QImage &image); // tints a 32-bit image in place, returns a copy
    void selectedItem(bool value);
    void unselect();
    void resend();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

    QSize getTextMeasureSize(int maxWidth, QString &text, const QFont &font, int minLineHeight);

    bool m_bCanSelected;
    bool m_bIsSelected;
    QImage m_image1;
    QImage m_image2;
    bool m_bHasUnread;
    int m_hoverEventId;
    QMap<unsigned int, CKXChatViewItemEventDef> m_events;
    QString m_strToolTip;
    IChatViewItemData *m_pData;
    CKXChatView *m_pChatView;
    bool m_bSelected;
    ITEMTYPE m_itemType;
    QString m_strMsgId;

private:
    friend class CKXChatView;
    // The size calcSize last returned to the view, so that the view can
    // re-stack without measuring again.
    QSize m_measuredSize;

    bool updateHover(const QPointF &pos, bool onMove);
};
