#pragma once

#include <QPushButton>

class KXToolTip;
class QLabel;

// A light icon-and-text button (icon beside text) with a hover look and a
// hover tip; an empty text hides the text label.
class QIconPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit QIconPushButton(QWidget *parent = nullptr);
    ~QIconPushButton() override;

    void SetIcon(QString iconNormal, QString iconHover, QString iconPressed, int iconsize);
    void SetText(QString text, QString styleNormal, QString styleHover, QString stylePressed);
    void setText(const QString &text);
    void setTipInfo(int direction, const QString &text, int maxWidth);

    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *textLabel() const { return m_textLabel; }

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLabel *m_iconLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QString m_iconNormal, m_iconHover, m_iconPressed;
    int m_iconSize = 20;
    QString m_styleNormal, m_styleHover, m_stylePressed;
    KXToolTip *m_tip = nullptr;
    int m_tipDirection = -1;
};
