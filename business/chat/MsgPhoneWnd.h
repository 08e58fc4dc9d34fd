#pragma once

#include "ui/KXShadow.h"

#include <QFrame>

#include <memory>

class QLabel;
template<typename T>
class ApiResponse;

// The chat page's phone pop-up: one centred line with a telephone number,
// given by the caller or fetched from the server. A fetch runs on the global
// pool; its reply replaces whatever the label shows (a failed fetch clears
// it). The last reply to arrive wins.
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
    void onPhoneLoaded(std::unique_ptr<ApiResponse<QString>> response);

    KXShadow m_shadow;
    QLabel *m_label = nullptr;
};
