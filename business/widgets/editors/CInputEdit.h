#pragma once

#include <QLineEdit>

class QPushButton;

// A plain line edit, 30 px high, with a clear button visible only while
// there is text; clearing by the button emits sgClear.
class CInputEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CInputEdit(QWidget *parent = nullptr);

    // Without: no border in the normal and disabled states.
    void setBorderVisible(bool visible);
    QPushButton *clearButton() const { return m_clearButton; }

signals:
    void sgClear();

public slots:
    void onTextChanged(const QString &text);
    void onClear();

private:
    QPushButton *m_clearButton = nullptr;
};
