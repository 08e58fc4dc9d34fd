#pragma once

#include <QGraphicsScene>
#include <QList>
#include <QMap>

// The transcript's scene. m_itemList, not the scene's own item list, gives
// the stacking order (top first).
class CKXChatViewScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit CKXChatViewScene(QObject *parent = nullptr);
    ~CKXChatViewScene() override;

    // atTop 0 appends; otherwise afterFirst non-zero inserts at index 1
    // (behind a load-more entry) and zero prepends.
    void addItem(QGraphicsItem *item, int atTop, int afterFirst);
    void removeItem(QGraphicsItem *item); // deletes the item
    void removeAllItems();

    int getCount() const;
    QGraphicsItem *getItem(int index) const; // null outside 0 .. count - 1
    QList<QGraphicsItem *> getItems() const;
    QGraphicsItem *getLastItem() const;      // null on an empty scene
    QMap<QGraphicsItem *, bool> &ItemSelectMap();

private:
    QList<QGraphicsItem *> m_itemList;
    QMap<QGraphicsItem *, bool> m_selectMap;
};
