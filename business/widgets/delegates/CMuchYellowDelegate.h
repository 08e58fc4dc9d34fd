#pragma once

#include <QImage>
#include <QMap>
#include <QRect>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QVector>

class QTableView;
class QTimer;

// The yellow-page table's delegate: row r (at most nine rows) shows the
// value of role kYellowPageFirstRowRole + r, a text wrapped to the cell or a
// list of pictures, and is sized to it. Laid-out pictures are kept per row
// and forgotten every second, so pictures whose download finishes later
// appear without another trigger. A click on a picture reports its position.
class CMuchYellowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kRows = 9;

    CMuchYellowDelegate(QAbstractItemModel *model, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void sg_pic_clicked(int nIndex);

protected slots:
    void on_reloadimage();

private:
    QTimer *m_reloadTimer = nullptr;
    QTableView *m_view = nullptr;
    QAbstractItemModel *m_model = nullptr;
    QTextOption m_textOption;
    int m_rowRoles[kRows];
    mutable int m_rowHeights[kRows];
    mutable bool m_picturesLoaded[kRows];
    mutable QMap<int, QVector<QRect>> m_pictureRects;
    mutable QMap<int, QVector<QImage>> m_pictures;
};
