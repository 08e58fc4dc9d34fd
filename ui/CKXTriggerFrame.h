#pragma once

#include <QFrame>

// A frame that announces every mouse press it receives, including presses
// outside its client area (caption, border), so that a pop-up shown over it
// can close when the user clicks elsewhere. Presses that a child consumes do
// not reach the frame.
class CKXTriggerFrame : public QFrame
{
    Q_OBJECT
public:
    explicit CKXTriggerFrame(QWidget *parent = nullptr);
    ~CKXTriggerFrame() override;

    void doClosePopup() const;

signals:
    void closePopup() const;

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
};
