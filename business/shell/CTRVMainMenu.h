#pragma once

#include "business/context/UIEventType.h"

#include <QList>
#include <QWidget>

class CKXWindowBase;
class QFrame;
class QHBoxLayout;
class QIconPushButton;
class QLabel;

// The caption strip of the client's frameless windows: icon, title, service
// hotline, help centre, smart layout, minimise, restore/maximise and close.
// A bar never acts on the window it sits in: its window buttons call the
// window operations of the global main window, or, on a tools bar, of the
// window the main window returns from getToolsetWnd(). The buttons need the
// main window to exist; before that they do nothing.
//
// Every bar enters the process-wide title-bar list when it is made and
// leaves it when it is destroyed. GUI thread only.
class CTRVMainMenu : public QWidget
{
    Q_OBJECT
public:
    // Posted when the user asks for the help centre; option number 4.
    static constexpr uint kHelpRequestedEvent = UIEventHelp;
    static constexpr uint kHelpOperation = 4;

    explicit CTRVMainMenu(QWidget *parent = nullptr);
    ~CTRVMainMenu() override;

    // The service hotline outside single-group mode: the service telephone
    // that the common configuration gave the data context, else the
    // deployment's own number.
    static QString serviceHotline();

    // The bars the main window keeps in step with its maximised state, in
    // the order they were made. Not owned.
    static QList<CTRVMainMenu *> titleBarList();
    // Takes a bar out of the list: it then follows only its own window.
    static void removeFromTitleBarList(CTRVMainMenu *bar);

    // true: the main window's light look with hotline and help; false: the
    // plain look of the tools window.
    void initStyle(bool mainWindowStyle);
    void setMainLook(bool mainWindowStyle) { initStyle(mainWindowStyle); }
    // An empty style sheet keeps the title's current style.
    void setTitle(const QString &text, const QString &styleSheet = QString());
    // An empty path hides the icon.
    void setIcon(const QString &path);
    // The check state means maximised; the icon stays as it is.
    void setRestoreMaxChecked(bool checked);
    void setMaxState(bool maximised) { setRestoreMaxChecked(maximised); }
    void setCanItems(bool restoreMax, bool smartLayout);
    void setRestoreMaxVisible(bool visible);
    void setSmartLayoutVisible(bool visible);
    void setCloseVisible(bool visible);
    void setFrameVisible(bool visible);
    void addWidget(QWidget *widget);
    void insertWidget(int index, QWidget *widget);
    // A tools bar drives the tools window and has no help.
    void setToolsMenu(bool toolsMenu) { m_isToolsMenu = toolsMenu; }
    bool isToolsMenu() const { return m_isToolsMenu; }

protected slots:
    void on_pushButtonMin_clicked();
    void on_pushButtonRestoreMax_clicked(bool checked);
    void on_pushButtonClose_clicked();
    void on_pushButtonSmartLayout_clicked(bool checked);
    void on_pushButtonHelp_clicked();
    // The hotline only shows its number; without one it says so.
    void on_pushButtonCall_clicked();

private:
    void buildForm();
    void init();
    void initDefaultStyle();
    // The window the window buttons act on; null before the main window.
    CKXWindowBase *targetWindow() const;

    QFrame *m_frameMain = nullptr;
    QHBoxLayout *m_layoutMain = nullptr;
    QLabel *m_labelIcon = nullptr;
    QLabel *m_labelTitle = nullptr;
    QIconPushButton *m_pushButtonCall = nullptr;
    QIconPushButton *m_pushButtonHelp = nullptr;
    QIconPushButton *m_pushButtonSmartLayout = nullptr;
    QIconPushButton *m_pushButtonMin = nullptr;
    QIconPushButton *m_pushButtonRestoreMax = nullptr;
    QIconPushButton *m_pushButtonClose = nullptr;
    bool m_isToolsMenu = false;
    QString m_hotline; // the number the hotline button shows
};
