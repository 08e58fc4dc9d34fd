#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// A picture upload tile: state 0 an "上传" button (90 x 30), state 1 the
// picture with a small delete button on its top-right corner. The owner
// connects button()'s clicked() for both.
class CPushButtonLicense : public QFrame
{
public:
    explicit CPushButtonLicense(QWidget *parent = nullptr);

    // False, and nothing changes, when no picture could be read.
    bool setImage(const QString &path);
    void resetState();
    int hasPicture() const { return m_state == 1 ? 1 : 0; }
    void setText(const QString &text);
    void setEnabled(bool enabled);
    QPushButton *button() const { return m_button; }
    QLabel *pictureLabel() const { return m_picture; }

private:
    void setState(int state);

    QPushButton *m_button = nullptr;
    int m_state = -1;
    QLabel *m_picture = nullptr;
};
