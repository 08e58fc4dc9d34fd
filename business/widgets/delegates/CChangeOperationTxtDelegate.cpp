/*
 * Swaps the two button names by the row's edit state and leaves the drawing to the base class.
 * Both pairs have two entries, so a button keeps its index: 0 is "设置" or "保存", 1 is "删除" or "取消".
 */
#include "business/widgets/delegates/CChangeOperationTxtDelegate.h"

#include "business/widgets/delegates/ContactRoles.h"

CChangeOperationTxtDelegate::CChangeOperationTxtDelegate(QObject *parent)
    : CMoreOperationDelegate(parent),
      m_normalNames{QStringLiteral("设置"), QStringLiteral("删除")},
      m_editingNames{QStringLiteral("保存"), QStringLiteral("取消")}
{
    setButtonsName(m_normalNames);
}

void CChangeOperationTxtDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    if (!ContactRoles::isContactTableModel(index.model()))
        return;
    // The names are shared by all cells, so each paint sets the pair its row needs.
    auto *self = const_cast<CChangeOperationTxtDelegate *>(this);
    self->setButtonsName(index.data(ContactRoles::Checked).toBool() ? m_editingNames : m_normalNames);
    // Has to follow setButtonsName, or the row would be drawn with the pair of the row painted
    // before.
    CMoreOperationDelegate::paint(painter, option, index);
}
