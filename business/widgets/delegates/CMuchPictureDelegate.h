#pragma once

#include <QRect>
#include <QStyledItemDelegate>
#include <QVector>

#include <functional>

// A list of pictures (file paths from one role), scaled down and laid out
// in lines in the value columns of a yellow-page table; the row grows to
// fit. A click on a picture of the last painted cell reports its position.
class CMuchPictureDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    CMuchPictureDelegate(int role, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void sg_pic_clicked(int nIndex);

private:
    int m_role;
    mutable QVector<QRect> m_rects;
};

// Shared by the picture delegates: reports a release over one of rects and
// switches the view's cursor over them.
void handlePictureEvent(QEvent *event, QWidget *view, const QVector<QRect> &rects,
                        const std::function<void(int)> &clicked);
