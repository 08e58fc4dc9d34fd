#pragma once

#include <QPushButton>

class StrictSelectInfoWnd;

// The orange strict-selection badge beside an organisation's name. Once it
// knows its organisation it shows that organisation's strict-selection
// information right above itself while the mouse is over it.
class StrictButton : public QPushButton
{
    Q_OBJECT
public:
    explicit StrictButton(QWidget *parent = nullptr);
    explicit StrictButton(const QString &text, QWidget *parent = nullptr);
    ~StrictButton() override;

    void setOrganId(int organId);
    StrictSelectInfoWnd *infoWindow() const { return m_pInfoWnd; }

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void initWidget();

    StrictSelectInfoWnd *m_pInfoWnd = nullptr; // owned; a top-level window
};
