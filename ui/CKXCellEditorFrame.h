#pragma once

#include <QFrame>

class QLayout;

// Frameless pop-up window that holds the choices of a CKXCellEditor.
class CKXCellEditorFrame : public QFrame
{
public:
    explicit CKXCellEditorFrame(QWidget *parent = nullptr);
    ~CKXCellEditorFrame() override;

    void addWidget2Layout(QWidget *widget);
    void setLayout(QLayout *layout); // replaces only the stored layout pointer
    void transferFocus2Editor();     // activates the window of the frame's parent

private:
    QLayout *m_layout = nullptr;
};
