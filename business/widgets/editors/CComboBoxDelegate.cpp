/*
 * Edits three address roles of one cell through three drop-downs. The view calls createEditor,
 * then setEditorData to load the roles, and setModelData on commit. The last two share the
 * combo-to-role pairs of addressCombos, so a level is written to the role it was read from. A
 * property on each combo carries an unlisted value from loading to commit.
 */
#include "business/widgets/editors/CComboBoxDelegate.h"

#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/delegates/CStyledItemDelegate.h"
#include "business/widgets/editors/CComboBoxFrame.h"

namespace {

// Set on a drop-down whose cell holds a value it does not list: the value,
// kept so that committing the untouched placeholder does not overwrite it.
const char kUnlistedValue[] = "kxUnlistedValue";

struct AddressCombo
{
    QComboBox *combo;
    int role;
};

// The pairs borrow the frame's combo pointers, so use them only while the editor lives.
QVector<AddressCombo> addressCombos(CComboBoxFrame *frame)
{
    return {{frame->m_provinceCombo, ContactRoles::Province},
            {frame->m_cityCombo, ContactRoles::City},
            {frame->m_regionCombo, ContactRoles::Region}};
}

} // namespace

CComboBoxDelegate::CComboBoxDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void CComboBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    paintWithoutFocus(this, painter, option, index);
}

QWidget *CComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *frame = new CComboBoxFrame(parent);
    // Row 0 of each list must stay the placeholder: setEditorData falls back to it, and
    // setModelData takes index 0 to mean that nothing was picked.
    frame->m_provinceCombo->addItems({QStringLiteral("省"), QStringLiteral("湖北省")});
    frame->m_cityCombo->addItems({QStringLiteral("市"), QStringLiteral("武汉市")});
    frame->m_regionCombo->addItems({QStringLiteral("区/县"), QStringLiteral("洪山区"), QStringLiteral("东西湖区")});
    return frame;
}

void CComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *frame = qobject_cast<CComboBoxFrame *>(editor);
    if (!frame)
        return;
    for (const AddressCombo &part : addressCombos(frame)) {
        const QString value = index.data(part.role).toString();
        const int found = part.combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        part.combo->setCurrentIndex(found >= 0 ? found : 0);
        // An invalid QVariant removes the property, so a value left by an earlier load of the same
        // editor cannot be committed later. Example: a stored city 宜昌市 gives found = -1, so row 0
        // is shown and the property keeps 宜昌市; committing then writes it back, while picking row 1
        // writes 武汉市.
        part.combo->setProperty(kUnlistedValue, found < 0 && !value.isEmpty() ? QVariant(value) : QVariant());
    }
}

void CComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *frame = qobject_cast<CComboBoxFrame *>(editor);
    if (!frame)
        return;
    for (const AddressCombo &part : addressCombos(frame)) {
        const QVariant unlisted = part.combo->property(kUnlistedValue);
        if (unlisted.isValid() && part.combo->currentIndex() == 0) {
            // The placeholder never replaces a value the drop-down cannot show.
            model->setData(index, unlisted, part.role);
            continue;
        }
        model->setData(index, part.combo->currentText(), part.role);
    }
}
