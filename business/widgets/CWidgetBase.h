#pragma once

#include <QWidget>

class CWithoutDataWnd;

// Base of the large pages of the main window, and a plain container in forms.
// A page can cover itself with a no-data panel, chosen by kind:
// 1 tag manager, 2 tag members, 3 general empty panel, 4 message list,
// 5 organisation tags. The kind is read only when the panel is first made;
// a panel once made keeps its kind for the life of the page.
class CWidgetBase : public QWidget
{
    Q_OBJECT
public:
    explicit CWidgetBase(QWidget *parent = nullptr);

    void setWithoutDataKind(int kind) { m_withoutDataKind = kind; }
    // Creates the panel on first use; with no valid kind it does nothing.
    void showWithoutDataWnd();
    void hideWithoutDataWnd();
    CWithoutDataWnd *withoutDataWnd() const { return m_withoutDataWnd; }

public slots:
    virtual void reloadData() {}
    void on_dataReload();

protected:
    // Subclasses that override this call it: it keeps the panel on the page.
    void resizeEvent(QResizeEvent *event) override;

private:
    CWithoutDataWnd *m_withoutDataWnd = nullptr;
    int m_withoutDataKind = 0;
};
