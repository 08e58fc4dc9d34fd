#pragma once

#include <QPushButton>

// A push button with a small delete button on its right side (connected to
// nothing: the owner connects deleteButton()).
class CTabBarButton : public QPushButton
{
public:
    explicit CTabBarButton(QWidget *parent = nullptr);

    QPushButton *deleteButton() const { return m_delete; }

private:
    QPushButton *m_delete = nullptr;
};
