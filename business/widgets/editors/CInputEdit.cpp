/*
 * Puts a clear button inside a line edit and ties it to the text. Each textChanged shows or hides
 * the button, and a click empties the edit through onClear. The border setting swaps the whole
 * style sheet.
 */
#include "business/widgets/editors/CInputEdit.h"

#include <QGridLayout>
#include <QPushButton>

namespace {
QString inputStyle(int border)
{
    // The 20px right padding keeps text off the button: 16px of button plus the 4px layout margin.
    // arg fills both %1 places, so 0 removes the normal and disabled borders while the focus
    // border stays 1px.
    return QStringLiteral("QLineEdit{background:white;border:%1px solid #d3dce6;padding-right:20px;padding-left:4px;"
                          "color:#222222;font:14px;}"
                          "QLineEdit:focus{background:#ffffff;border:1px solid #20a0ff;}"
                          "QLineEdit:disabled{background:#e3e5e7;border:%1px solid #d3dce6;padding-left:4px;"
                          "padding-right:4px;}")
        .arg(border);
}
} // namespace

CInputEdit::CInputEdit(QWidget *parent) : QLineEdit(parent)
{
    setFixedHeight(30);
    setStyleSheet(inputStyle(1));
    m_clearButton = new QPushButton(this);
    m_clearButton->setFixedSize(16, 16);
    m_clearButton->setFocusProxy(this);
    m_clearButton->setCursor(Qt::PointingHandCursor);
    m_clearButton->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/Resources/delete.png);}"
                                                "QPushButton:hover{border-image:url(:/Resources/delete_on.png);}"));
    // The edit starts empty and no textChanged has come yet, so the first state is set by hand.
    m_clearButton->hide();
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 4, 0);
    grid->addWidget(m_clearButton, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    connect(m_clearButton, &QPushButton::clicked, this, &CInputEdit::onClear);
    connect(this, &QLineEdit::textChanged, this, &CInputEdit::onTextChanged);
}

void CInputEdit::setBorderVisible(bool visible)
{
    setStyleSheet(inputStyle(visible ? 1 : 0));
}

void CInputEdit::onTextChanged(const QString &text)
{
    m_clearButton->setVisible(!text.isEmpty());
}

void CInputEdit::onClear()
{
    if (text().isEmpty())
        return;
    // setText emits textChanged, so the button is already hidden when sgClear goes out.
    setText(QString());
    emit sgClear();
}
