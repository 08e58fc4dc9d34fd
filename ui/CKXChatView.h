/*
 * Declares the abstract widget through which transcript entries reach their surroundings: they
 * read fonts from it and hand it their clicks. A press goes from the entry to doItemNotify, is
 * carried by CKXChatViewNotify as a signal and ends in a virtual handler that a derived view can
 * override. Layout runs the other way: the view has entries measure themselves, keeps the size in
 * each entry and places them, while two pending flags put off shifting entries and refreshing the
 * scroll range. Code that reads positions therefore depends on flushPending having run first.
 */
#pragma once

#include "ui/CKXChatViewConfiguration.h"
#include "ui/CKXChatViewNotify.h"

#include <QColor>
#include <QFont>
#include <QGraphicsView>
#include <QPointF>
#include <QSize>

// Pointers are enough for these types here; code that dereferences them includes their own
// headers. The configuration header is included whole because getViewMode returns its enum by
// value.
class CKXChatViewItem;
class CKXChatViewScene;
class IChatViewModelAccess;

// The transcript of one conversation: entries stacked top to bottom in a
// graphics scene that is exactly as tall as the entries (never shorter than
// the viewport). The view also runs rubber-band selection and copying, turns
// clicks and context actions into numbered notifications (all ending in
// OnItemNotify) and holds the theme the entries paint with. GUI thread only.
class CKXChatView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit CKXChatView(QWidget *parent);
    ~CKXChatView() override;

    // Pure virtual, so only a derived view can be created, and it must not be called while this
    // base is still being constructed.
    virtual void setMultiSelect(bool enable, bool includeObjectItems) = 0;

    // The configuration has to come from new, and deleting it also deletes its model access.
    void configure(CKXChatViewConfiguration *config); // takes ownership
    // The enum has no enumerators but a fixed int base, so it can hold every int value; compare
    // against numbers, not names.
    CKXChatViewMode getViewMode() const;               // 0 without configuration
    // A configuration may itself hold 0, so 0 does not prove that none was set.
    int getTwoSideWidth() const;                       // 0 without configuration
    int getTitleMode() const;                          // 1 without configuration
    // Borrowed: the pointer dies with the configuration, so don't delete it or keep it longer.
    IChatViewModelAccess *getModelAccess() const;      // null without configuration

    bool getCanCollect() const;
    void setCanCollect(bool value);
    const QString &getKeyword() const;
    void setKeyword(const QString &keyword);
    // Static, hence one value for all views, unlike getTwoSideWidth, which comes from each view's
    // own configuration.
    static bool getTwoSide();
    static void setTwoSide(bool value);

    int getCount() const;
    CKXChatViewItem *getItem(int index) const;
    bool hasMore() const;
    CKXChatViewScene *chatScene() const;

    // top 0 appends at the bottom; any other value inserts at the top (behind
    // a load-more entry). The scene owns the item from then on.
    void addItem(CKXChatViewItem *item, int top);
    void updateItems();
    void updateItem(CKXChatViewItem *item);
    void removeItem(CKXChatViewItem *item);
    void removeAllItems();
    void scrollToBottom();
    // The target depends on entry positions and on the scroll range, and both may still be pending
    // after entries were added.
    void scrollToItem(CKXChatViewItem *item);

    // Called from CKXChatViewItem::mousePressEvent with the lowest matching id, because the areas
    // sit in a QMap ordered by id and the search stops at the first hit: where enabled areas 3 and
    // 12 overlap, only 3 is reported.
    void doItemNotify(int id, CKXChatViewItem *item);
    void doLinkNotify(const QString &link);
    void doCollect();
    // The base copyToClipboard of an entry replaces the clipboard content, so calling it on one
    // entry after another would keep only the last. An entry without selected text leaves the
    // clipboard as it was.
    void doCopy();
    void doSelect();
    void unselectAll();
    // Entries carry two independent flags: setIsSelected changes m_bIsSelected, while selectedItem
    // and unselect change m_bSelected. Setting one does not touch the other.
    void modifySelectItem(CKXChatViewItem *item, bool value);

    QFont getInfoFont() const { return m_infoFont; }
    QFont getInfoHoverFont() const { return m_infoHoverFont; }
    QFont getTitleFont() const { return m_titleFont; }
    // Entries measure their text with this font by default, so painting with another one would not
    // fit the computed line breaks.
    QFont getTextFont() const { return m_textFont; }
    // Hovering only repaints an entry (updateHover calls update, not calcSize), so a hover font
    // wider than its base font can overrun the measured size.
    QFont getTextHoverFont() const { return m_textHoverFont; }
    QFont getSuppleFont() const { return m_suppleFont; }
    QFont getQuoteFont() const { return m_quoteFont; }
    QFont getInquiryFont() const { return m_inquiryFont; }
    QFont getFileFont() const { return m_fileFont; }
    QFont getOrderFont() const { return m_orderFont; }
    QFont getPriceFont() const { return m_priceFont; }
    QFont getAttributeFont() const { return m_attributeFont; }
    QFont getAttributeHoverFont() const { return m_attributeHoverFont; }
    QFont getDetailFont() const { return m_detailFont; }
    QFont getDetailHoverFont() const { return m_detailHoverFont; }
    QColor getAvatarBkColor() const { return m_avatarBkColor; }
    QColor getSelectedImageColor() const { return m_selectedImageColor; }
    QColor getInfoNormalBkColor() const { return m_infoNormalBkColor; }
    QColor getInfoNormalColor() const { return m_infoNormalColor; }
    QColor getInfoMoreColor() const { return m_infoMoreColor; }
    QColor getSelfTitleColor() const { return m_selfTitleColor; }
    QColor getOthersTitleColor() const { return m_othersTitleColor; }
    QColor getTitleHistorySelfColor() const { return m_titleHistorySelfColor; }
    QColor getTitleHistoryOtherColor() const { return m_titleHistoryOtherColor; }
    QColor getTextSelfColor() const { return m_textSelfColor; }
    QColor getTextOtherColor() const { return m_textOtherColor; }
    QColor getTextHistorySelfColor() const { return m_textHistorySelfColor; }
    QColor getTextHistoryOtherColor() const { return m_textHistoryOtherColor; }
    QColor getBubbleSelfBorderColor() const { return m_bubbleSelfBorderColor; }
    QColor getBubbleOtherBorderColor() const { return m_bubbleOtherBorderColor; }
    QColor getBubbleSelfBkColor() const { return m_bubbleSelfBkColor; }
    QColor getBubbleSelfHoverBkColor() const { return m_bubbleSelfHoverBkColor; }
    QColor getBubbleOtherBkColor() const { return m_bubbleOtherBkColor; }
    QColor getBubbleOtherHoverBkColor() const { return m_bubbleOtherHoverBkColor; }
    QColor getSelectedBkColor() const { return m_selectedBkColor; }
    QColor getSelectedTextColor() const { return m_selectedTextColor; }
    QColor getBubbleObjectBkColor() const { return m_bubbleObjectBkColor; }
    QColor getBubbleObjectBorderColor() const { return m_bubbleObjectBorderColor; }
    QColor getSuppleBkColor() const { return m_suppleBkColor; }
    QColor getSuppleBorderColor() const { return m_suppleBorderColor; }
    QColor getSuppleTextColor() const { return m_suppleTextColor; }
    QColor getQuoteBkColor() const { return m_quoteBkColor; }
    QColor getQuoteBorderColor() const { return m_quoteBorderColor; }
    QColor getQuoteTextColor() const { return m_quoteTextColor; }
    QColor getInquiryBkColor() const { return m_inquiryBkColor; }
    QColor getInquiryBorderColor() const { return m_inquiryBorderColor; }
    QColor getInquiryTextColor() const { return m_inquiryTextColor; }
    QColor getFileBkColor() const { return m_fileBkColor; }
    QColor getFileBorderColor() const { return m_fileBorderColor; }
    QColor getFileTextColor() const { return m_fileTextColor; }
    QColor getCardBkColor() const { return m_cardBkColor; }
    QColor getCardBorderColor() const { return m_cardBorderColor; }
    QColor getCardTextColor() const { return m_cardTextColor; }
    QColor getOrderBkColor() const { return m_orderBkColor; }
    QColor getOrderBorderColor() const { return m_orderBorderColor; }
    QColor getOrderTextColor() const { return m_orderTextColor; }
    QColor getPriceColor() const { return m_priceColor; }
    QColor getAudioErrorColor() const { return m_audioErrorColor; }
    QColor getSuppleAttributeColor() const { return m_suppleAttributeColor; }
    QColor getQuoteAttributeColor() const { return m_quoteAttributeColor; }
    QColor getInquiryAttributeColor() const { return m_inquiryAttributeColor; }
    QColor getFileAttributeColor() const { return m_fileAttributeColor; }
    QColor getOrderAttributeColor() const { return m_orderAttributeColor; }
    QColor getDetailColor() const { return m_detailColor; }
    QFont getMotTitleFont() const { return m_motTitleFont; }
    QFont getMotFont16() const { return m_motFont16; }
    QFont getMotFont14() const { return m_motFont14; }
    QFont getMotFont12() const { return m_motFont12; }
    QFont getMotFontHover12() const { return m_motFontHover12; }
    QFont getMotFont10() const { return m_motFont10; }
    QColor getTransferAgencyColor() const { return m_transferAgencyColor; }
    QColor getAgentOperateTextColor() const { return m_agentOperateTextColor; }
    QColor getAgentOperateBkColor() const { return m_agentOperateBkColor; }
    QColor getAgentOperateBorderColor() const { return m_agentOperateBorderColor; }
    QColor getSeparateLineColor() const { return m_separateLineColor; }
    QColor getMotInquiryBorderColor() const { return m_motInquiryBorderColor; }
    QColor getMotInquiryBkColor() const { return m_motInquiryBkColor; }
    QColor getMotInquiryTitleColor() const { return m_motInquiryTitleColor; }
    QColor getMotBubbleBorderColor() const { return m_motBubbleBorderColor; }
    QColor getMotBubbleBkColor() const { return m_motBubbleBkColor; }
    QColor getMotCarModelColor() const { return m_motCarModelColor; }
    QColor getMotVINColor() const { return m_motVINColor; }
    QColor getMotSuppleColor() const { return m_motSuppleColor; }
    QColor getMotAttributeColor() const { return m_motAttributeColor; }
    QColor getMotImportentTipColor() const { return m_motImportentTipColor; }
    QColor getMotPayrollBorderColor() const { return m_motPayrollBorderColor; }
    QColor getMotPayrollBkColor() const { return m_motPayrollBkColor; }

signals:
    // Carries neither position nor entry, and contextItem is protected, so an outside receiver
    // cannot learn from it which entry was meant.
    void sgRightClick();

public slots:
    // These slots get no entry as an argument, so what they act on has to come from the view's own
    // state.
    void on_copy();
    void on_collect();
    void on_transmit();
    void on_open();
    void on_play();
    void on_saveAs();
    void on_view();
    void on_contact();
    void on_timeout();
    // Has the same parameters as CKXChatViewNotify::itemNotify. It is not virtual; derived views
    // override OnItemNotify instead.
    void OnItemNotifyIn(int id, CKXChatViewItem *item);
    void OnLinkNotifyIn(const QString &link);

protected:
    // With direct signal delivery, Qt's default within one thread, this runs inside the entry's
    // mousePressEvent. An override that deletes the entry here destroys an object whose handler is
    // still on the stack, so put such a removal off.
    virtual void OnItemNotify(int id, CKXChatViewItem *item);
    virtual void OnLinkNotify(const QString &link);

    bool eventFilter(QObject *watched, QEvent *event) override;
    // An entry accepts a press without the standard handling, so the scene selects nothing by
    // click; the rubber band depends on these view handlers.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Text wraps by width, so a new width can make the sizes stored in the entries wrong, and
    // re-stacking without calcSize is then not enough. Height counts too, because the scene is at
    // least as tall as the viewport.
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

    CKXChatViewItem *contextItem() const;

    // Not owned. Graphics items are not QObjects, so QPointer cannot guard this, and it dangles if
    // the item is deleted without a reset here.
    QGraphicsItem *m_pContextItem;
    bool m_bCanCollect;
    bool m_bScrollOnTimeout;
    bool m_bSelecting;
    QPointF m_ptPress;
    QPointF m_ptMove;
    QSize m_szLayout;
    // Null until configure is called, hence the fallback values of the getters.
    CKXChatViewConfiguration *m_pConfig;
    // Held by value, so it already exists when the constructor body runs and goes away with the
    // view.
    CKXChatViewNotify m_notify;
    QString m_strKeyword;

    // AdvanceCache in CKXChatViewItem.cpp stores widths per font key, so fields with equal fonts
    // share one record. Once it holds 16 keys the next lookup empties it, which costs time but not
    // correctness; keep the number of distinct measuring fonts low.
    QFont m_infoFont;
    QFont m_infoHoverFont;
    QFont m_titleFont;
    QFont m_textFont;
    QFont m_textHoverFont;
    QFont m_suppleFont;
    QFont m_quoteFont;
    QFont m_inquiryFont;
    QFont m_fileFont;
    QFont m_orderFont;
    QFont m_priceFont;
    QFont m_attributeFont;
    QFont m_attributeHoverFont;
    QFont m_detailFont;
    QFont m_detailHoverFont;
    // A default-constructed QColor is invalid, not transparent, so a colour added here needs a
    // value before an entry paints with it.
    QColor m_avatarBkColor;
    QColor m_selectedImageColor;
    QColor m_infoNormalBkColor;
    QColor m_infoNormalColor;
    QColor m_infoMoreColor;
    QColor m_selfTitleColor;
    QColor m_othersTitleColor;
    QColor m_titleHistorySelfColor;
    QColor m_titleHistoryOtherColor;
    QColor m_textSelfColor;
    QColor m_textOtherColor;
    QColor m_textHistorySelfColor;
    QColor m_textHistoryOtherColor;
    QColor m_bubbleSelfBorderColor;
    QColor m_bubbleOtherBorderColor;
    QColor m_bubbleSelfBkColor;
    QColor m_bubbleSelfHoverBkColor;
    QColor m_bubbleOtherBkColor;
    QColor m_bubbleOtherHoverBkColor;
    QColor m_selectedBkColor;
    QColor m_selectedTextColor;
    QColor m_bubbleObjectBkColor;
    QColor m_bubbleObjectBorderColor;
    QColor m_suppleBkColor;
    QColor m_suppleBorderColor;
    QColor m_suppleTextColor;
    QColor m_quoteBkColor;
    QColor m_quoteBorderColor;
    QColor m_quoteTextColor;
    QColor m_inquiryBkColor;
    QColor m_inquiryBorderColor;
    QColor m_inquiryTextColor;
    QColor m_fileBkColor;
    QColor m_fileBorderColor;
    QColor m_fileTextColor;
    QColor m_cardBkColor;
    QColor m_cardBorderColor;
    QColor m_cardTextColor;
    QColor m_orderBkColor;
    QColor m_orderBorderColor;
    QColor m_orderTextColor;
    QColor m_priceColor;
    QColor m_audioErrorColor;
    QColor m_suppleAttributeColor;
    QColor m_quoteAttributeColor;
    QColor m_inquiryAttributeColor;
    QColor m_fileAttributeColor;
    QColor m_orderAttributeColor;
    QColor m_detailColor;
    QFont m_motTitleFont;
    QFont m_motFont16;
    QFont m_motFont14;
    QFont m_motFont12;
    QFont m_motFontHover12;
    QFont m_motFont10;
    QColor m_transferAgencyColor;
    QColor m_agentOperateTextColor;
    QColor m_agentOperateBkColor;
    QColor m_agentOperateBorderColor;
    QColor m_separateLineColor;
    QColor m_motInquiryBorderColor;
    QColor m_motInquiryBkColor;
    QColor m_motInquiryTitleColor;
    QColor m_motBubbleBorderColor;
    QColor m_motBubbleBkColor;
    QColor m_motCarModelColor;
    QColor m_motVINColor;
    QColor m_motSuppleColor;
    QColor m_motAttributeColor;
    QColor m_motImportentTipColor;
    QColor m_motPayrollBorderColor;
    QColor m_motPayrollBkColor;

    static bool m_bTwoSide;

private:
    void setThemeDefaults();
    // The base setPosition moves an entry through its rectangle, not its pos(): y 120 and height
    // 40 give a rectangle from 120 to 160 while pos() stays unchanged. Clickable areas are in item
    // coordinates, so they do not follow such a move by themselves.
    void setItemPosition(CKXChatViewItem *item, int y, QSize &size);
    void setSceneSize();
    void scheduleRestack();
    void scheduleFlush();
    // Works from the size stored in each entry, without measuring again. Putting 50 entries one by
    // one above 200 others would otherwise mean up to 50 x 200 = 10,000 moves; a single pass
    // shifts each of the 200 once.
    void flushRestack();
    // Until this runs after a change, the view's scroll bars still reflect the old scene height.
    void publishSceneRect();
    void flushPending(); // both of the above; before anything shows or reads positions
    // Expects scene coordinates, so viewport positions go through mapToScene first. The result is
    // typed as a plain graphics item, not as an entry.
    QGraphicsItem *itemUnder(const QPointF &scenePos) const;

    // QGraphicsView does not take ownership of the scene it shows, so the scene's lifetime has to
    // be settled separately.
    CKXChatViewScene *m_pScene;
    // Set when entries were added at the top: the entries below are shifted
    // once, in flushRestack, rather than on every insertion.
    bool m_bRestackPending;
    // The scene always has its exact size; the view keeps its own copy of the
    // scene rect and takes the new one once per batch of changes, because
    // every change recalculates the scroll bars.
    bool m_bSceneRectPending;
    bool m_bSizingScene;
    // The two pending flags tell which work is due; this one tells whether a flush is already on
    // its way, so a batch needs just one.
    bool m_bFlushScheduled;
};
