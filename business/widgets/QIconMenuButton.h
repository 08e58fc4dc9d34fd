#pragma once

#include <QPushButton>

class KXToolTip;
class QLabel;

// The menu-column and chat-title button: icon above text, an unread badge in
// the top-right corner, hover and selected looks from child labels, and a
// hover tip. The pressed icon and style are kept but never shown.
class QIconMenuButton : public QPushButton
{
    Q_OBJECT
public:
    explicit QIconMenuButton(QWidget *parent = nullptr);
    ~QIconMenuButton() override;

    int msgNum() const { return m_unread; }
    void setStyleSheet(const QString &styleSheet);
    void setSelectState(bool selected);
    // direction: 0 right, 1 below, 2 left, 3 above. An empty text creates no
    // tip and leaves an existing tip's text alone.
    void setTipInfo(int direction, const QString &text, int maxWidth);

    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *textLabel() const { return m_textLabel; }
    QLabel *bubbleLabel() const { return m_bubble; }
    KXToolTip *tip() const { return m_tip; }

signals:
    void sgDoubleClick();

public slots:
    void SetIcon(QString iconNormal, QString iconHover, QString iconPressed, int iconsize);
    void SetText(QString text, QString styleNormal, QString styleHover, QString stylePressed);
    void AppendMsgNum(int nMsgNum);
    void SetMsgNum(int nMsgNum);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void showIcon(const QString &path);
    void updateBubble();

    QLabel *m_iconLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QLabel *m_bubble = nullptr;
    QString m_iconNormal, m_iconHover, m_iconPressed;
    int m_iconSize = 20;
    QString m_styleNormal, m_styleHover, m_stylePressed;
    int m_bubbleSize = 20;
    int m_unread = 0;
    KXToolTip *m_tip = nullptr;
    int m_tipDirection = -1;
};

// Shared by the icon buttons: the picture at path, scaled down to size x size
// with rounded corners when it is taller; never enlarged.
QPixmap iconButtonPixmap(const QString &path, int size);
// The tip's anchor on a button's edge for a direction, in button coordinates.
QPoint iconButtonTipAnchor(int direction, const QSize &buttonSize);
