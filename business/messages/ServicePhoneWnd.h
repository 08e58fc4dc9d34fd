#pragma once

#include "ui/KXShadow.h"

#include <QWidget>

class QLabel;

// The service's customer telephone and working hours as a small pop-up card,
// read from the data context once, when the card is made.
class ServicePhoneWnd : public QWidget
{
    Q_OBJECT
public:
    explicit ServicePhoneWnd(QWidget *parent = nullptr);

    // info: the telephone, then the working hours ("first$second" fills the
    // two hours rows). Fewer than two entries change nothing.
    void setServiceInfo(const QStringList &info);

    QLabel *labelTel() const { return m_tel; }
    QLabel *labelWorkTime() const { return m_workTime; }
    QLabel *labelWorkTime2() const { return m_workTime2; }

protected:
    bool event(QEvent *event) override;

private:
    KXShadow m_shadow;
    QLabel *m_tel = nullptr;
    QLabel *m_workTime = nullptr;
    QLabel *m_workTime2 = nullptr;
};
