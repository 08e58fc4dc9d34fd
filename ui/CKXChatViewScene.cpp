#include "ui/CKXChatViewScene.h"

#include <QGraphicsItem>

CKXChatViewScene::CKXChatViewScene(QObject *parent)
    : QGraphicsScene(parent)
{
    // Entries are as wide as the scene and stacked in one column. The tree
    // index splits the scene across as well as down, so every entry sits in
    // one cell per column, and the number of columns grows with the number
    // of entries: the time to show a transcript grew faster than its length,
    // and finding the entries to paint or under the pointer was slower than
    // looking at every entry in turn (measured with 4,000 entries).
    setItemIndexMethod(QGraphicsScene::NoIndex);
}

CKXChatViewScene::~CKXChatViewScene()
{
    removeAllItems();
}

void CKXChatViewScene::addItem(QGraphicsItem *item, int atTop, int afterFirst)
{
    QGraphicsScene::addItem(item);
    m_selectMap.insert(item, false);
    if (atTop == 0)
        m_itemList.append(item);
    else if (afterFirst != 0 && !m_itemList.isEmpty())
        m_itemList.insert(1, item);
    else
        m_itemList.prepend(item);
}

void CKXChatViewScene::removeItem(QGraphicsItem *item)
{
    QGraphicsScene::removeItem(item);
    m_selectMap.remove(item);
    m_itemList.removeOne(item);
    delete item;
}

void CKXChatViewScene::removeAllItems()
{
    // QGraphicsScene::clear() deletes the first item each time, and every
    // deletion renumbers the items after it: quadratic for a long history.
    // Deleting the last added first and without the index keeps it linear.
    const ItemIndexMethod indexMethod = itemIndexMethod();
    setItemIndexMethod(NoIndex);
    const QList<QGraphicsItem *> stacked = items(Qt::AscendingOrder);
    for (int i = stacked.size() - 1; i >= 0; --i) {
        if (!stacked.at(i)->parentItem())
            delete stacked.at(i);
    }
    clear();
    setItemIndexMethod(indexMethod);
    m_itemList.clear();
    m_selectMap.clear();
}

int CKXChatViewScene::getCount() const
{
    return m_itemList.size();
}

QGraphicsItem *CKXChatViewScene::getItem(int index) const
{
    return m_itemList.value(index, nullptr);
}

QList<QGraphicsItem *> CKXChatViewScene::getItems() const
{
    return m_itemList;
}

QGraphicsItem *CKXChatViewScene::getLastItem() const
{
    return m_itemList.isEmpty() ? nullptr : m_itemList.last();
}

QMap<QGraphicsItem *, bool> &CKXChatViewScene::ItemSelectMap()
{
    return m_selectMap;
}
