#pragma once

#include <QFrame>

class QVBoxLayout;

// A pop-up window (tool-tip kind, on top) with a vertical layout; it hides
// itself when its window loses the keyboard focus.
class CPopUpFrame : public QFrame
{
    Q_OBJECT
public:
    explicit CPopUpFrame(QWidget *parent = nullptr);

    void addWidget(QWidget *widget);

protected:
    bool event(QEvent *event) override;

private:
    QVBoxLayout *m_layout = nullptr;
};
