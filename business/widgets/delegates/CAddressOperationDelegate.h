#pragma once

#include "business/widgets/delegates/CStyledItemDelegate.h"

#include <QTextOption>

// Address links: 0 "修改" or 1 "保存" (while editing), 2 "删除", and
// 3 "设置默认" or the text "默认地址". Laid out for a cell 160 px wide.
class CAddressOperationDelegate : public CStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CAddressOperationDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    void paintButton(QPainter *painter, QStyleOptionButton *button, const QTextOption &option) const;
};
