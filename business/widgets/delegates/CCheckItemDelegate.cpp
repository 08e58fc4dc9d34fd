/*
 * Sets the two picture paths that the inherited paint chooses from by the row's checked flag.
 */
#include "business/widgets/delegates/CCheckItemDelegate.h"

CCheckItemDelegate::CCheckItemDelegate(QObject *parent) : CSelectItemDelegate(parent)
{
    m_uncheckedPicture = QStringLiteral(":/Resources/login/opt_nor1.png");
    m_checkedPicture = QStringLiteral(":/Resources/login/opt_set.png");
}
