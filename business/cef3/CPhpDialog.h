#pragma once

#include "business/widgets/CTRVDialogTemplate.h"

class CLoadingWnd;
class QCheckBox;
class QFrame;
class QVBoxLayout;

// A frameless, resizable dialog that shows one widget, almost always a
// browser frame, with an optional print bar under it and a loading overlay
// that can be laid over it. Made with create(), it deletes itself and its
// content when closed, also when the hosted page sends "closewindow".
class CPhpDialog : public CTRVDialogTemplate<qss_dialog_php, 0, 0>
{
    Q_OBJECT
public:
    // A dialog of at least minWidth x minHeight, centred on the desktop,
    // resizable by its borders and deleted on close. The caller shows it.
    static CPhpDialog *create(int minWidth, int minHeight, QWidget *parent, Qt::WindowModality modality);

    explicit CPhpDialog(QWidget *parent = nullptr);
    ~CPhpDialog() override;

    // Replaces (and deletes) the hosted widget; the dialog owns the new one.
    void setContentWidget(QWidget *widget);
    QWidget *contentWidget() const { return m_content; }
    void setTitle(const QString &title);
    void setPrinterVisible(bool visible);
    void showLoading();
    CLoadingWnd *loadingWnd() const { return m_loading; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void phpurlreload();

public slots:
    void hideloading();
    void on_webReload();
    void onPrinter();

private:
    void takeContent();

    QVBoxLayout *m_mainLayout = nullptr;
    QFrame *m_frameContent = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QFrame *m_frameMenu = nullptr;
    QCheckBox *m_printer = nullptr;
    QWidget *m_content = nullptr;
    CLoadingWnd *m_loading = nullptr;
};
