/*
 * Lays out one suggestion row as a grid: the picture spans both lines in column 0 and the two
 * texts sit beside it in column 1. setRowData refills the same three labels, so a row can be given
 * new data at any time. The picture file is read again on each call.
 */
#include "business/widgets/editors/CCompanyNameItemWidget.h"

#include "business/constants/KXBusiStatics.h"
#include "ui/KXUiUtils.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>

CCompanyNameItemWidget::CCompanyNameItemWidget(QWidget *parent) : QFrame(parent)
{
    setFixedHeight(50);
    m_picture = new QLabel(this);
    m_picture->setFixedSize(30, 30);
    m_name = new QLabel(this);
    m_secondLine = new QLabel(this);
    // Names come from the server: shown as text, never as markup.
    m_name->setTextFormat(Qt::PlainText);
    m_secondLine->setTextFormat(Qt::PlainText);
    auto *grid = new QGridLayout(this);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    grid->addWidget(m_picture, 0, 0, 2, 1, left);
    grid->addWidget(m_name, 0, 1, left);
    grid->addWidget(m_secondLine, 1, 1, left);
    // Column 1 takes the spare width, so the picture's column does not grow.
    grid->setColumnStretch(1, 1);
}

void CCompanyNameItemWidget::setRowData(const QStringList &row)
{
    if (row.size() < 3)
        return;
    const QString path = row[0].isEmpty() ? ORGANIZATION_SMALL_AVATAR : row[0];
    QFile file(path);
    QImage image;
    // A file that cannot be opened or decoded leaves image null; rounded then stays empty and
    // clears the previous picture.
    if (file.open(QIODevice::ReadOnly))
        image.loadFromData(file.readAll());
    QPixmap rounded;
    if (!image.isNull())
        GetRundedRectImage(QPixmap::fromImage(image), rounded, QPixmap::fromImage(MASK_30));
    m_picture->setPixmap(rounded);
    SetPlainText(m_name, row[1]);
    SetPlainText(m_secondLine, row[2]);
}
