#pragma once

#include "business/widgets/CKXWindowBase.h"
#include "ui/KXShadow.h"

#include <QPoint>
#include <QRect>

class CTRVMainMenu;
class KXUnifiedToolsFrame;
class QVBoxLayout;

// The tools web window: the second frameless top-level window, beside the
// main window, hosting the service's business page. The main window makes
// it once without a parent, shows it for business menu entries and runs
// scripts in its page; hiding keeps the page and the window's place.
//
// GUI thread only.
class CTRVWebMainWindow : public CKXWindowBase
{
    Q_OBJECT
public:
    explicit CTRVWebMainWindow(QWidget *parent = nullptr);
    ~CTRVWebMainWindow() override;

    // Builds the window; the constructor runs it.
    void InitWindow() override;

    KXUnifiedToolsFrame *getToolsFrame() const { return m_page; }
    CTRVMainMenu *getTitleBar() const { return m_titleBar; }
    CTRVMainMenu *getTitleMenu() const { return m_titleBar; }
    // Marks the bar as the tools window's and lets the bar drag and
    // double-click the window.
    void initTitleBar(bool isToolsMenu);
    void setWebMenu(bool isToolsMenu) { initTitleBar(isToolsMenu); }
    void updateShadow();
    void setLeftBorder(bool left);

    // The work area is the primary screen's available geometry.
    void setMinWindow() override;
    void setMaxWindow() override;
    // The first restore places the window 1000 px wide beside the main window.
    void setRestoreWindow() override;
    void setCloseWindow() override; // hides; the window is not deleted
    // Puts the window in the normal state at placed, where a later restore
    // returns to.
    void setNormalGeometry(const QRect &placed);

    // The page address: the business base, the local package page while the
    // local server runs, and the user query.
    static QString pageUrl();

protected slots:
    void on_pushButtonWebToolsHide_clicked();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CTRVMainMenu *m_titleBar = nullptr;
    QFrame *m_frameMain = nullptr;
    QVBoxLayout *m_layoutMain = nullptr;
    KXUnifiedToolsFrame *m_page = nullptr;
    KXShadow m_shadow;
    bool m_shadowCreated = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
    QRect m_normalGeometry;
};

// The process-wide tools window; null until the main window has stored it.
CTRVWebMainWindow *getWebMainWindow();
void setWebMainWindow(CTRVWebMainWindow *window);
