/*
 * Sets the two table pictures that the inherited paint chooses from by the row's checked flag.
 */
#include "business/widgets/delegates/CRadioItemDelegate.h"

CRadioItemDelegate::CRadioItemDelegate(QObject *parent) : CSelectItemDelegate(parent)
{
    m_uncheckedPicture = QStringLiteral(":/Resources/mine/table_uncheck.png");
    m_checkedPicture = QStringLiteral(":/Resources/mine/table_check.png");
}
