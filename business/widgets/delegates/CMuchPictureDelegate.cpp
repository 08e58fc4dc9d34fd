/*
 * Loads and draws the pictures named by a cell's role value and resizes the row to the laid-out
 * height. Painting leaves the rectangles in m_rects, and editorEvent tests the mouse position
 * against them, so a cell has to be painted before a click can hit its pictures. Column 0 keeps
 * the standard painting.
 */
#include "business/widgets/delegates/CMuchPictureDelegate.h"

#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/delegates/KXPictureLayout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

#include <functional>

void handlePictureEvent(QEvent *event, QWidget *view, const QVector<QRect> &rects,
                        const std::function<void(int)> &clicked)
{
    // The cast to QMouseEvent below is valid only for mouse events, so other types must leave
    // here.
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseMove)
        return;
    const QPoint pos = static_cast<QMouseEvent *>(event)->pos();
    int hit = -1;
    // Stops at the first rectangle that contains the point, so at most one picture is reported.
    for (int i = 0; i < rects.size() && hit < 0; ++i) {
        if (rects[i].contains(pos))
            hit = i;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (hit >= 0)
            clicked(hit);
        return;
    }
    if (!view)
        return;
    // Switches only between the arrow and the pointing hand; any other cursor shape on the view is
    // left alone.
    if (hit >= 0 && view->cursor().shape() == Qt::ArrowCursor)
        view->setCursor(Qt::PointingHandCursor);
    else if (hit < 0 && view->cursor().shape() == Qt::PointingHandCursor)
        view->setCursor(Qt::ArrowCursor);
}

CMuchPictureDelegate::CMuchPictureDelegate(int role, QObject *parent) : QStyledItemDelegate(parent), m_role(role) {}

void CMuchPictureDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() == 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    auto *view = qobject_cast<QTableView *>(parent());
    if (!ContactRoles::isYellowPageModel(index.model()) || !view)
        return;
    const QStringList files = index.data(m_role).toStringList();
    if (files.isEmpty()) {
        view->setRowHeight(index.row(), 40);
        return;
    }
    QVector<QImage> images;
    QVector<QSize> sizes;
    for (const QString &file : files) {
        images.append(KXPictureLayout::load(file));
        // A picture that fails to load still takes a place with zero size, so image i, rectangle i
        // and file i stay in step and the clicked position is an index into the role's list.
        sizes.append(images.last().isNull() ? QSize(0, 0) : images.last().size());
    }
    int total = 0;
    m_rects = KXPictureLayout::layOut(option.rect, sizes, &total);
    for (int i = 0; i < images.size(); ++i) {
        if (!images[i].isNull())
            painter->drawImage(m_rects[i].topLeft(), images[i]);
    }
    // Compared with the height it sets, so that a settled row stops resizing.
    if (view->rowHeight(index.row()) != total + 10)
        view->setRowHeight(index.row(), total + 10);
}

bool CMuchPictureDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    // The picture handling comes first and does not consume the event: the standard handling still
    // runs and decides the return value.
    handlePictureEvent(event, qobject_cast<QWidget *>(parent()), m_rects, [this](int i) { emit sg_pic_clicked(i); });
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
