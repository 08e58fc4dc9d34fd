#pragma once

#include "business/widgets/delegates/CMoreOperationDelegate.h"

// The links "设置" "删除", or "保存" "取消" while the row is being edited;
// a click reports 0 or 1 in both cases. Paints nothing without a contact
// table model.
class CChangeOperationTxtDelegate : public CMoreOperationDelegate
{
    Q_OBJECT
public:
    explicit CChangeOperationTxtDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QStringList m_normalNames;
    QStringList m_editingNames;
};
