/*
 * Builds one row of an inquiry list, with the title over the age on the left and the select button
 * on the right. The constructor does all the work: it creates and styles the children, lays them
 * out and finally fits the title to its width. After that the row only reacts to its button, whose
 * click leaves as a signal carrying the stored inquiry id.
 */
#include "business/chat/InquiryItemWidget.h"

#include "ui/KXUiUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

InquiryItemWidget::InquiryItemWidget(const QString &inquiryId, const QString &title, const QString &age,
                                     QWidget *parent)
    : QWidget(parent)
    , m_inquiryId(inquiryId)
    , m_title(title)
    , m_age(age)
{
    setFixedHeight(36);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("labelTitle"));
    // Titles are written by the inquiring company: never read as markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{color:#333333; background-color:transparent; font:14px;}"));
    m_ageLabel = new QLabel(m_age, this);
    m_ageLabel->setObjectName(QStringLiteral("labelAge"));
    m_ageLabel->setStyleSheet(QStringLiteral("QLabel{color:#99b1cf; background-color:transparent; font:12px;}"));
    m_selectButton = new QPushButton(QStringLiteral("选择"), this);
    m_selectButton->setObjectName(QStringLiteral("pushButtonSelect"));
    m_selectButton->setFixedSize(40, 24);
    m_selectButton->setCursor(Qt::PointingHandCursor);
    m_selectButton->setStyleSheet(QStringLiteral(
            "QPushButton{color:#ffffff; background-color:#20a0ff; border:0px; border-radius:2px;}"
            "QPushButton:hover{background-color:#4AB0FB;}QPushButton:pressed{background-color:#2087D3;}"));
    connect(m_selectButton, &QPushButton::clicked, this, &InquiryItemWidget::onSelInquiry);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_titleLabel);
    column->addWidget(m_ageLabel);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(5, 3, 5, 3);
    row->setSpacing(0);
    row->addLayout(column);
    // Takes up the spare width, so the button stays at the right edge however short the title is.
    row->addStretch();
    row->addWidget(m_selectButton);

    const QString full = m_title.isEmpty() ? m_inquiryId : m_title;
    const QString shown = GetElidedText(full, m_titleLabel->font(), kTitleWidth);
    m_titleLabel->setText(shown);
    // A trailing ellipsis (U+2026) is the sign that the title was cut, and only then is a tooltip
    // needed. A title that itself ends in that character gets one too.
    if (shown.endsWith(QChar(0x2026)))
        m_titleLabel->setToolTip(PlainToolTip(full));
}

// Adds the id to the bare click, so a receiver connected to several rows can tell which was
// picked.
void InquiryItemWidget::onSelInquiry()
{
    emit sgSelInquiry(m_inquiryId);
}
