/*
 * Switches one button between uploading and deleting a picture. setImage() sizes the label first,
 * then setState() lays out the tile around it, so that order matters.
 */
#include "business/widgets/CPushButtonLicense.h"

#include "business/widgets/delegates/KXAvatarPicture.h"

#include <QLabel>
#include <QPushButton>

CPushButtonLicense::CPushButtonLicense(QWidget *parent) : QFrame(parent)
{
    // Created before the button, so the button lies above it where they overlap.
    m_picture = new QLabel(this);
    m_button = new QPushButton(this);
    m_button->setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("CPushButtonLicense{border:0px;background-color:transparent;}"));
    // m_state starts at -1, so this call is not skipped as unchanged.
    setState(0);
}

void CPushButtonLicense::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (state == 0) {
        m_button->setText(QStringLiteral("上传"));
        setFixedSize(90, 30);
        m_picture->hide();
        m_button->setGeometry(0, 0, 89, 29);
        m_button->setStyleSheet(QStringLiteral(
            "QPushButton{background:#ffffff;border:1px solid #d3dce6;border-radius:2px;font:14px;color:#999999;}"
            "QPushButton:hover{border:1px solid #2087d3;color:#2087d3;}"
            "QPushButton:pressed{border:none;background:#29a1f7;color:#ffffff;}"));
        return;
    }
    m_button->setText(QString());
    const QSize label = m_picture->size();
    // The extra 8 pixels hold the overhanging delete button: a 100 x 120 picture gives a 108 x 128
    // tile with the button from x 92 to 108.
    setFixedSize(label.width() + 8, label.height() + 8);
    m_picture->setGeometry(0, 8, label.width(), label.height());
    m_button->setGeometry(label.width() - 8, 2, 16, 16);
    m_button->setStyleSheet(QStringLiteral(
        "QPushButton{border:none;background:transparent;border-image:url(:/Resources/login/icon_delete_nor.png);}"
        "QPushButton:hover,QPushButton:pressed{border-image:url(:/Resources/login/icon_delete_press.png);}"));
    m_picture->show();
}

bool CPushButtonLicense::setImage(const QString &path)
{
    QImage image = KXAvatarPicture::load(path, QString());
    if (image.isNull())
        return false;
    // Fits the picture into 142 x 120 and also enlarges small ones; 400 x 300 becomes 142 x 106.
    image = image.scaled(142, 120, Qt::KeepAspectRatio, Qt::FastTransformation);
    m_picture->setFixedSize(image.size());
    m_picture->setPixmap(QPixmap::fromImage(image));
    m_state = -1; // a new picture always lays the tile out again
    setState(1);
    return true;
}

void CPushButtonLicense::resetState()
{
    // The label keeps its pixmap while hidden; hasPicture() goes by the state alone.
    setState(0);
}

void CPushButtonLicense::setText(const QString &text)
{
    // Lasts only until the next state change, which sets its own text.
    m_button->setText(text);
}

void CPushButtonLicense::setEnabled(bool enabled)
{
    m_button->setEnabled(enabled);
}
