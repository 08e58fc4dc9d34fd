/*
 * Shows one picture file as a tile that stays hidden until setImgName gets a name. InitImgWidget
 * creates the two children on its first call and only resizes and moves them on later ones, so
 * setImgWidgetSize can call it again without connecting the button twice.
 */
#include "business/widgets/ImgWidget.h"

#include <QBitmap>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

ImgWidget::ImgWidget(QWidget *parent) : QWidget(parent)
{
    hide();
    setStyleSheet(QStringLiteral("QWidget{border:0px solid #d3dce6;background:transarent;}"));
    // Must come before InitImgWidget, which places the close button by width().
    setFixedSize(68, 68);
    InitImgWidget();
}

void ImgWidget::InitImgWidget()
{
    if (!m_picture) {
        m_picture = new QLabel(this);
        m_picture->setStyleSheet(QStringLiteral("QLabel{border:0px solid #d3dce6;background:transparent;}"));
        m_picture->installEventFilter(this);
    }
    m_picture->setFixedSize(m_tileWidth - 8, m_tileHeight - 8);
    // At the default size the picture is 60 x 60 at (0, 8) and the button starts at (52, 0), so
    // the button's centre lies on the picture's top-right corner. The button is created later and
    // therefore stacks above the picture.
    m_picture->move(0, 8);
    if (!m_close) {
        m_close = new QPushButton(this);
        m_close->setFixedSize(16, 16);
        m_close->setStyleSheet(QStringLiteral(
            "QPushButton{border:none;background:transparent;border-image:url(:/Resources/login/icon_delete_nor.png);}"
            "QPushButton:hover,QPushButton:pressed{border-image:url(:/Resources/login/icon_delete_press.png);}"));
        connect(m_close, &QPushButton::clicked, this, &ImgWidget::onImgButtonClose);
    }
    m_close->setGeometry(width() - 16, 0, 16, 16);
}

void ImgWidget::setImgWidgetSize(int w, int h)
{
    m_tileWidth = w;
    m_tileHeight = h;
    InitImgWidget();
}

QImage ImgWidget::GetRoundedRectImage(const QImage &image, int w, int h, double rx, double ry)
{
    if (image.isNull())
        return QImage();
    QBitmap mask(w, h);
    mask.clear();
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::color1);
        painter.drawRoundedRect(QRectF(0, 0, w, h), rx, ry);
    }
    QPixmap pixmap = QPixmap::fromImage(image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setMask(mask);
    return pixmap.toImage();
}

void ImgWidget::setImgName(QString name)
{
    if (name.isEmpty())
        return;
    m_imgName = name;
    show();
    const QFileInfo info(name);
    if (!info.exists() || info.size() == 0)
        return;
    const QImage image(name);
    int height = m_picture->height();
    // The width stays and the height follows the proportions: 300 x 200 in a width of 60 gives 60
    // * 200 / 300 = 40. An image that did not decode has width 0, and the test avoids dividing by
    // it.
    if (image.width() > 0)
        height = m_picture->width() * image.height() / image.width();
    m_picture->setFixedSize(m_picture->width(), height);
    m_picture->setPixmap(QPixmap::fromImage(GetRoundedRectImage(image, m_picture->width(), height, 2, 2)));
}

// QLabel has no clicked signal, so the release of a mouse button on it is turned into one here;
// the event still goes on to the label.
bool ImgWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease)
        emit sgImgWidgetClicked(m_imgName);
    return QWidget::eventFilter(watched, event);
}

void ImgWidget::onImgButtonClicked()
{
    emit sgImgWidgetClicked(m_imgName);
}

void ImgWidget::onImgButtonClose()
{
    hide();
    emit sgImgWidgetClose();
}
