#pragma once

#include "business/widgets/CTRVDialogTemplate.h"

#include <functional>
#include <memory>

class CAreaWidget;
class EnclosureWidget;
class KXFileInfo;
class QLabel;
class QPushButton;

// "导入线下客户": reads offline customers from the first sheet of a chosen
// .xls or .xlsx file (10 MiB at most), with the customers' area, and hands
// them to the business web window's import page as JSON. When that window
// does not exist yet the dialog says so and stays open with the file
// chosen. Also downloads the import template from the object store.
class ImportCimPage : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    static const QString kTemplateKey;

    // Where the scripts go: whether the business web window exists, and
    // running a script in its page (after the scripts before it). The client
    // installs the business web window's at start-up; until then (and in
    // tests that install none) there is no window.
    struct ToolsPage
    {
        std::function<bool()> exists;
        std::function<void(const QString &script)> run;
    };

    struct Form
    {
        QPushButton *pushButtonImport = nullptr;
        QPushButton *pushButtonDownload = nullptr;
        EnclosureWidget *enclosureWidget = nullptr;
        CAreaWidget *widgetArea = nullptr;
        QLabel *labelError = nullptr;
        QPushButton *pushButtonConfirm = nullptr;
    };

    explicit ImportCimPage(QWidget *parent = nullptr);

    // Remembers the file to import (replacing an earlier one) and shows it.
    void chooseFile(const QString &path);
    QString importFile() const { return m_filePath; }

    const Form &form() const { return ui; }

    // Null functions stand for no window.
    static void setToolsPage(const ToolsPage &page);

public slots:
    void onImportOffline();
    void onDelImportFile();
    void on_pushButtonDownload_clicked();
    void OnDownloadedFinished(const KXFileInfo &info, uint code);
    void on_pushButtonConfirm_clicked();

private:
    struct TemplateDownload; // the template's download outcome, made on the pool

    void setupForm(QWidget *content);
    void warn(const QString &text);

    Form ui;
    QString m_filePath;
};
