#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QListWidget>

class CKXContentWidget;
class CKXListItem;
class IListItemWidgetData;

// A list of custom row widgets in two orders: stuck rows on top (fixed ranks
// 1-9, then rows stuck by the user, most recently stuck first), all others
// below by last activity. Every row used with the ordering operations must be
// a CKXListItem. The theme getters return the list's own objects, which is
// how the client changes them. GUI thread only.
class CKXList : public QListWidget
{
    Q_OBJECT
public:
    explicit CKXList(QWidget *parent = nullptr);
    ~CKXList() override;

    // The list owns the object; setting another does not delete the previous one.
    void setItemData(IListItemWidgetData *data) { m_itemData = data; }
    IListItemWidgetData *getItemData() const { return m_itemData; }
    void setDrawExtraMark(bool on) { m_drawExtraMark = on; }
    bool getDrawExtraMark() const { return m_drawExtraMark; }

    // Appends a row last in the activity order; the list is not re-sorted.
    CKXListItem *addListItem(CKXContentWidget *widget);
    // A plain row for lists that are never ordered.
    QListWidgetItem *addListItem(QWidget *widget);
    void delListItem(CKXListItem *item);
    void delListRow(int row);
    QWidget *getItemWidget(QListWidgetItem *item) const;
    // The widget a row shows: one set with setItemWidget, else the one a
    // QtListItemWidgetSharedManager of this list lent it. Hides the base
    // version, which knows only the first kind.
    QWidget *itemWidget(QListWidgetItem *item) const;

    void setListItemStick(int row, bool stick);
    void setListItemFixedStick(int row, int rank);
    void setListItemFixedStick(QListWidgetItem *item, int rank);
    void setListItemMsgTop(int row);
    void setListItem2Top(int unused);

    QFont &getMsgNumFont() { return m_msgNumFont; }
    QFont &getNickFont() { return m_nickFont; }
    QFont &getTimeFont() { return m_timeFont; }
    QFont &getCarModelFont() { return m_carModelFont; }
    QFont &getOrgnameDetialFont() { return m_orgnameDetialFont; }
    QFont &getDealStatusFont() { return m_dealStatusFont; }
    QColor &getMsgNumTxtColor() { return m_msgNumTxtColor; }
    QColor &getNickColor() { return m_nickColor; }
    QColor &getTimeColor() { return m_timeColor; }
    QColor &getCarModelColor() { return m_carModelColor; }
    QColor &getOrgnameDetialColor() { return m_orgnameDetialColor; }
    QColor &getDealStatusColor() { return m_dealStatusColor; }
    QColor &getDealStatusRequireBkColor() { return m_dealStatusRequireBkColor; }
    QColor &getDealStatusQuoteBkColor() { return m_dealStatusQuoteBkColor; }
    QColor &getDealStatusConsultBkColor() { return m_dealStatusConsultBkColor; }
    QColor &getDealStatusTimeoutBkColor() { return m_dealStatusTimeoutBkColor; }
    QImage &getMsgNumBkImage() { return m_msgNumBkImage; }
    QImage &getMotUserLevelImage() { return m_motUserLevelImage; }
    QImage &getMotUserMarkImage() { return m_motUserMarkImage; }
    QImage &getAllianceImage() { return m_allianceImage; }
    QImage &getGroupImage() { return m_groupImage; }
    QImage &getSynergyImage() { return m_synergyImage; }
    QImage &getCarModelAvatarBk() { return m_carModelAvatarBk; }

signals:
    // 1 just before the first row is added, 0 after the last row was removed.
    void sg_countchange(int count);

protected:
    // Up and Down go to the parent; the list never moves its row by keyboard.
    void keyPressEvent(QKeyEvent *event) override;

private:
    CKXListItem *listItem(int row) const;
    void sortRows();
    bool moveToUnstuckTop(CKXListItem *target, int rowIndex); // false: sort instead

    bool m_drawExtraMark = false;
    IListItemWidgetData *m_itemData = nullptr;
    QList<CKXListItem *> m_stickList;

    QFont m_msgNumFont;
    QFont m_nickFont;
    QFont m_timeFont;
    QFont m_carModelFont;
    QFont m_orgnameDetialFont;
    QFont m_dealStatusFont;
    QColor m_msgNumTxtColor;
    QColor m_nickColor;
    QColor m_timeColor;
    QColor m_carModelColor;
    QColor m_orgnameDetialColor;
    QColor m_dealStatusColor;
    QColor m_dealStatusRequireBkColor;
    QColor m_dealStatusQuoteBkColor;
    QColor m_dealStatusConsultBkColor;
    QColor m_dealStatusTimeoutBkColor;
    QImage m_msgNumBkImage;
    QImage m_motUserLevelImage;
    QImage m_motUserMarkImage;
    QImage m_allianceImage;
    QImage m_groupImage;
    QImage m_synergyImage;
    QImage m_carModelAvatarBk;
};
