/*
 * Lays out three combo boxes in a row and leaves them for the delegate to fill. The loop goes
 * through the addresses of the member pointers, so it sets the members themselves, and the order
 * in its list is the order on screen from left to right.
 */
#include "business/widgets/editors/CComboBoxFrame.h"

#include <QHBoxLayout>

namespace {
const char kComboStyle[] =
    "QComboBox{background:#ffffff;border:1px solid #d3dce6;color:#222222;font:14px;}"
    "QComboBox:on{border:1px solid #20a0ff;}"
    "QComboBox::drop-down{width:24px;margin:3px 0px 3px 0px;border:none;"
    "border-image:url(:/Resources/login/drop-down_nor.png);}"
    "QComboBox::drop-down:hover{border-image:url(:/Resources/login/drop-down_hover.png);}"
    "QComboBox::drop-down:pressed{border-image:url(:/Resources/login/drop-down_press.png);}";
} // namespace

CComboBoxFrame::CComboBoxFrame(QWidget *parent) : QFrame(parent)
{
    // An editor sits on top of its cell; without a filled background the cell's own content would
    // show through.
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("CComboBoxFrame{background:#ffffff;border:0px;}"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 3);
    row->setSpacing(2);
    for (auto **combo : {&m_provinceCombo, &m_cityCombo, &m_regionCombo}) {
        *combo = new CComboBoxStyle<qss_combobox_ffffff>(this);
        (*combo)->setFixedHeight(30);
        (*combo)->setStyleSheet(QString::fromLatin1(kComboStyle));
        row->addWidget(*combo);
    }
}
