#pragma once

#include "support/kx_base/LaterAnswer.h"
#include "ui/KXShadow.h"

#include <QFrame>

#include <functional>

class QLabel;
template<typename T>
class ApiResponse;

// The chat page's phone pop-up: one centred line with a telephone number,
// given by the caller or fetched from the server; 120 x 40, wider about its
// centre when the number needs it. A fetch runs on the global
// pool; its reply replaces whatever the label shows (a failed fetch says
// "电话加载失败" with its reason instead). Only the latest request (a fetch or a number given) decides what the
// label shows: an older reply arriving later changes nothing.
class MsgPhoneWnd : public QFrame
{
    Q_OBJECT
public:
    explicit MsgPhoneWnd(QWidget *parent = nullptr);

    void setPhone(const QString &phone);
    void loadTradeUserPhone(int userId);      // the user's business (extension) id
    void loadUnionServicePhone(int groupId);  // the business group's service line

    QString phone() const;

protected:
    bool event(QEvent *event) override;

private:
    void load(std::function<void(ApiResponse<QString> *reply)> call);
    void showPhone(const QString &phone);

    KXShadow m_shadow;
    QLabel *m_label = nullptr;
    AnswerGeneration m_generation;
};
