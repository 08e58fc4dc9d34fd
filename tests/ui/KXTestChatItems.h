#pragma once

#include "ui/CKXChatView.h"
#include "ui/CKXChatViewItem.h"
#include "ui/IChatViewItemData.h"

#include <QFont>
#include <QGuiApplication>
#include <QList>
#include <QPair>
#include <QMetaType>

// A transcript entry of fixed size whose selected text is given: type 1
// stands for text entries, type 4 for images (the text is the file path).
class KXTestChatItem : public CKXChatViewItem
{
public:
    KXTestChatItem(int height, ITEMTYPE type = 1, const QString &selectedText = QString(), bool more = false)
        : CKXChatViewItem(QStringLiteral("msg"), new IChatViewItemData(QStringList()), nullptr)
        , m_height(height)
        , m_text(selectedText)
        , m_more(more)
    {
        m_itemType = type;
        setFlag(QGraphicsItem::ItemIsSelectable);
        setAcceptHoverEvents(true);
    }

    QSize calcSize(const QSize &layoutSize) override
    {
        ++calcCount;
        lastLayout = layoutSize;
        return QSize(layoutSize.width(), m_height);
    }
    QRectF getContentRect() override { return rect().adjusted(10, 0, -10, 0); }
    QString getSelectedText() override { return m_text; }
    bool isMore() override { return m_more; }

    using CKXChatViewItem::getTextMeasureSize;
    QString toolTipText() const { return toolTip(); }
    int hoverEventId() const { return m_hoverEventId; }
    void setToolTipText(const QString &text) { m_strToolTip = text; }

    int calcCount = 0;
    QSize lastLayout;

private:
    int m_height;
    QString m_text;
    bool m_more;
};

// A transcript view that records every notification it receives.
class KXTestChatView : public CKXChatView
{
public:
    explicit KXTestChatView(QWidget *parent = nullptr) : CKXChatView(parent) {}

    void setMultiSelect(bool, bool) override {}
    void setContextItem(QGraphicsItem *item) { m_pContextItem = item; }
    QSize layoutSize() const { return m_szLayout; }
    void setTextFontForTest(const QFont &font) { m_textFont = font; }

    QList<QPair<int, CKXChatViewItem *>> notifications;
    QStringList links;

protected:
    void OnItemNotify(int id, CKXChatViewItem *item) override { notifications.append(qMakePair(id, item)); }
    void OnLinkNotify(const QString &link) override { links.append(link); }
};

Q_DECLARE_METATYPE(CKXChatViewItemEventDef)

// The client installs this font as its fallback; text metrics in the tests
// are taken with it.
inline void useFallbackFont()
{
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    QGuiApplication::setFont(font);
}
