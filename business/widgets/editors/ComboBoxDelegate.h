#pragma once

#include <QItemDelegate>

// Makes list rows at least 30 px high.
class ComboBoxDelegate : public QItemDelegate
{
public:
    explicit ComboBoxDelegate(QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
