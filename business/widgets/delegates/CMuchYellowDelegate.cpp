/*
 * Draws each row from its own role and chooses between text and pictures by the type of the value.
 * Heights, images and rectangles are kept by row number, so paint can tell a settled row from one
 * that still has to be resized, and editorEvent can test clicks by row. A timer clears the loaded
 * flags and repaints, which makes the next paint of each picture row read its files again.
 */
#include "business/widgets/delegates/CMuchYellowDelegate.h"

#include "business/widgets/delegates/CMuchPictureDelegate.h"
#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/delegates/KXAvatarPicture.h"
#include "business/widgets/delegates/KXPictureLayout.h"

#include <QPainter>
#include <QTableView>
#include <QTimer>

CMuchYellowDelegate::CMuchYellowDelegate(QAbstractItemModel *model, QObject *parent)
    : QStyledItemDelegate(parent), m_textOption(Qt::AlignTop | Qt::AlignLeft)
{
    m_view = qobject_cast<QTableView *>(parent);
    // With another kind of model this stays null, and paint then gives every cell the standard
    // look.
    m_model = ContactRoles::isYellowPageModel(model) ? model : nullptr;
    m_textOption.setWrapMode(QTextOption::NoWrap);
    for (int r = 0; r < kRows; ++r) {
        // Row 3, for example, reads role kYellowPageFirstRowRole + 3.
        m_rowRoles[r] = ContactRoles::kYellowPageFirstRowRole + r;
        m_rowHeights[r] = 40;
        m_picturesLoaded[r] = false;
    }
    // A child of the delegate, so it is deleted along with it.
    m_reloadTimer = new QTimer(this);
    m_reloadTimer->setInterval(1000);
    connect(m_reloadTimer, &QTimer::timeout, this, &CMuchYellowDelegate::on_reloadimage);
    m_reloadTimer->start();
}

void CMuchYellowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int r = index.row();
    // Rows past the ninth have no slot of their own: painted plainly.
    if (index.column() == 0 || !m_model || !m_view || r < 0 || r >= kRows) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QVariant value = index.data(m_rowRoles[r]);
    if (value.type() == QVariant::String) {
        QString text = value.toString();
        // A wrapped height of 20 gives 50, which differs from the initial 40, so the first paint
        // only resizes the row; a height of 10 gives 40 and is drawn at once.
        const int wanted = calcWrappedTextSize(option.rect.width() - 2, text, m_view->font(), 16).height() + 30;
        if (m_rowHeights[r] != wanted) {
            m_rowHeights[r] = wanted;
            m_view->setRowHeight(r, wanted);
            return;
        }
        const QPen pen = painter->pen();
        painter->setPen(QColor(index.data(Qt::ForegroundRole).toString()));
        painter->drawText(option.rect, text, m_textOption);
        painter->setPen(pen);
        return;
    }
    // Any other type, including a role without data, leaves the cell blank.
    if (value.type() != QVariant::StringList)
        return;
    const QStringList files = value.toStringList();
    if (files.isEmpty()) {
        m_rowHeights[r] = 40;
        m_view->setRowHeight(r, 40);
        return;
    }
    if (!m_picturesLoaded[r]) {
        // Set before loading, so a file that fails is not tried again at every paint but only
        // after the timer has cleared the flag.
        m_picturesLoaded[r] = true;
        QVector<QImage> images;
        QVector<QSize> sizes;
        for (const QString &file : files) {
            const QImage image = KXPictureLayout::load(file);
            // Left out of both lists, so images and rectangles keep matching positions.
            if (image.isNull())
                continue;
            images.append(image);
            sizes.append(image.size());
        }
        int total = 0;
        m_pictureRects[r] = KXPictureLayout::layOut(option.rect, sizes, &total);
        m_pictures[r] = images;
        // The flag is already set when this returns, so the paint after the resize skips loading
        // and draws the kept images.
        if (m_view->rowHeight(r) != total + 10) {
            m_rowHeights[r] = total + 10;
            m_view->setRowHeight(r, total + 10);
            return;
        }
    }
    const QVector<QImage> &images = m_pictures[r];
    const QVector<QRect> &rects = m_pictureRects[r];
    for (int i = 0; i < images.size() && i < rects.size(); ++i)
        painter->drawImage(rects[i].topLeft(), images[i]);
}

void CMuchYellowDelegate::on_reloadimage()
{
    // Only the flags are cleared; the old images and rectangles stay until a paint replaces them.
    for (bool &loaded : m_picturesLoaded)
        loaded = false;
    if (m_view)
        m_view->viewport()->repaint();
}

bool CMuchYellowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    // value() gives an empty list for a row without laid-out pictures, so nothing is reported
    // there.
    handlePictureEvent(event, m_view, m_pictureRects.value(index.row()), [this](int i) { emit sg_pic_clicked(i); });
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
