#pragma once

#include "business/widgets/CTRVDialogTemplate.h"
#include "business/widgets/KXWidgetStyles.h"
#include "support/kx_base/LaterAnswer.h"

#include <memory>

class QLabel;
class QPushButton;
template<typename T>
struct Written;

// The mobile number of a trade's other party, fetched in the background
// while the dialog shows "正在获取手机号...". A failed fetch says so in place
// of the number; closing first drops the reply.
class PhoneDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit PhoneDlg(QWidget *parent = nullptr);

    void setUserInfo(const QString &caption, const QString &uid);

    QLabel *labelRole() const { return m_role; }
    QLabel *labelPhone() const { return m_phone; }
    QPushButton *pushButtonClose() const { return m_close; }

private:
    void loadPhone(const QString &uid);
    void on_apiGetTradeUserPhone_finished(const Written<QString> &reply);

    QLabel *m_role = nullptr;
    QLabel *m_phone = nullptr;
    QPushButton *m_close = nullptr;
    AnswerGeneration m_phoneAsked;
};
