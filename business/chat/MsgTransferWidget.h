#pragma once

#include <QWidget>

class QIconPushButton;
class QLabel;
class QPushButton;

// The bar that stands in for the send area while the transcript is in
// selection mode: forward, save (collect is kept hidden) and a close cross.
// It only reports clicks; the chat page acts on the selected messages.
class MsgTransferWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MsgTransferWidget(QWidget *parent = nullptr);

    QIconPushButton *pushButtonTransfer() const { return m_transfer; }
    QIconPushButton *pushButtonCollect() const { return m_collect; }
    QIconPushButton *pushButtonSave() const { return m_save; }
    QPushButton *pushButtonClose() const { return m_close; }

signals:
    void sgTransfer();
    void sgCollect();
    void sgSave();
    void sgClose();

public slots:
    void InitWindow();
    void OnPushButtonTransferClicked();
    void OnPushButtonCollectClicked();
    void OnPushButtonSaveClicked();
    void OnPushButtonCloseClicked();

private:
    QIconPushButton *m_transfer = nullptr;
    QIconPushButton *m_collect = nullptr;
    QIconPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_collectLabel = nullptr;
};
