#include "business/contacts/CTagItemWidget.h"

#include "ui/KXUiUtils.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace CTagItemWidgetLocal {

constexpr int kNameMaxWidth = 100;
constexpr int kCountWidth = 30;
const QString kLabelStyle = QStringLiteral("QLabel{ font:14px; color:#282828; border:0px solid #D3DCE6;}");

QPushButton *iconButton(const QString &name, const QString &image, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFixedSize(16, 16);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-image:url(:/Resources/friendpage/%1.png);}"
                                         "QPushButton:hover,QPushButton:pressed{"
                                         "border-image:url(:/Resources/friendpage/%1_hover.png);}")
                                  .arg(image));
    return button;
}

} // namespace CTagItemWidgetLocal

CTagItemWidget::CTagItemWidget(int tagId, const QString &name, QWidget *parent)
    : QWidget(parent), m_tagId(tagId), m_tagName(name)
{
    using namespace CTagItemWidgetLocal;
    setFixedHeight(40);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(5);
    layout->setContentsMargins(10, 5, 10, 5);

    m_nameLabel = new QLabel(this);
    m_nameLabel->setStyleSheet(kLabelStyle);
    QFont font = m_nameLabel->font();
    font.setPixelSize(14);
    const int width = qMin(QFontMetrics(font).horizontalAdvance(name) + 8, kNameMaxWidth);
    SetPlainText(m_nameLabel, GetElidedText(name, font, width));
    m_nameLabel->setFixedWidth(width);
    m_nameLabel->setToolTip(PlainToolTip(name));

    m_countLabel = new QLabel(this);
    m_countLabel->setStyleSheet(kLabelStyle);
    m_countLabel->setFixedWidth(kCountWidth);
    m_countLabel->hide();

    m_edit = iconButton(QStringLiteral("btnEdit"), QStringLiteral("edit_tag"), this);
    m_delete = iconButton(QStringLiteral("btnDelete"), QStringLiteral("del_tag"), this);
    connect(m_edit, &QPushButton::clicked, this, &CTagItemWidget::on_btnEdit_clicked);
    connect(m_delete, &QPushButton::clicked, this, &CTagItemWidget::on_btnDelete_clicked);

    layout->addWidget(m_nameLabel);
    layout->addWidget(m_countLabel);
    layout->addStretch();
    layout->addWidget(m_edit);
    layout->addWidget(m_delete);
}

void CTagItemWidget::setCount(int count)
{
    const QString text = QStringLiteral("(%1)").arg(count);
    m_countLabel->setText(text);
    // Three digits and the brackets are wider than 30 pixels at 14 px.
    m_countLabel->ensurePolished();
    m_countLabel->setFixedWidth(
            qMax(CTagItemWidgetLocal::kCountWidth, m_countLabel->fontMetrics().horizontalAdvance(text)));
    m_countLabel->setVisible(count != 0);
}

void CTagItemWidget::on_btnEdit_clicked()
{
    emit sgItemClicked(this, TagItemEdit);
}

void CTagItemWidget::on_btnDelete_clicked()
{
    emit sgItemClicked(this, TagItemDelete);
}
