#pragma once

#include "ui/KXShadow.h"

#include <QWidget>

#include <memory>

class QLabel;
template<typename T>
class ApiResponse;
struct StrictSelectionInfo;

// The pop-up of the strict-selection badge: an organisation's name, deposit
// base and strict-selection scope, loaded from the server in the background.
// Only the reply for the newest organisation asked for is shown; a failed
// fetch keeps the texts as they were.
class StrictSelectInfoWnd : public QWidget
{
    Q_OBJECT
public:
    explicit StrictSelectInfoWnd(QWidget *parent = nullptr);
    explicit StrictSelectInfoWnd(int organId, QWidget *parent = nullptr);

    void setOrganId(int organId);

    QLabel *labelOrganName() const { return m_organName; }
    QLabel *labelBaseDeposit() const { return m_baseDeposit; }
    QLabel *labelScope() const { return m_scope; }

protected:
    bool event(QEvent *event) override;

private:
    void initWidget();
    void onInfoLoaded(std::unique_ptr<ApiResponse<StrictSelectionInfo>> reply);

    KXShadow m_shadow;
    int m_requested = 0; // serial of the newest request
    QLabel *m_organName = nullptr;
    QLabel *m_baseDeposit = nullptr;
    QLabel *m_scope = nullptr;
};
