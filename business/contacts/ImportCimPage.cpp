/*
 * Runs the dialog that imports offline customers from a spreadsheet. Choosing a file only stores
 * its path in m_filePath, where empty means no file; confirming reads the records, adds the chosen
 * area and passes both on as a script to the web window, then closes the dialog. That window is
 * reached only through the functions given to setToolsPage. Apart from this, the dialog can
 * download a template file, whose outcome comes back as the result of a background job.
 */
#include "business/contacts/ImportCimPage.h"

#include "business/cef3/JsOperations.h"
#include "business/contacts/KXOfflineImport.h"
#include "business/context/UIEventType.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/editors/CAreaWidget.h"
#include "business/widgets/EnclosureWidget.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXFileInfo.h"
#include "platform/services/KXOssInterface.h"
#include "ui/CKXMessageBox.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace ImportCimPageLocal {

const QString kTabCode = QStringLiteral("t_importofflineclient");
const QString kFileIcon = QStringLiteral(":/Resources/friendpage/excel.png");
const QString kTip = QStringLiteral("提示");
const QString kTemplateFailed = QStringLiteral("模版文件下载失败!");

// One holder shared by all instances of the dialog. Its functions may be unset, so the helpers
// below test them before each call.
ImportCimPage::ToolsPage &toolsPage()
{
    static ImportCimPage::ToolsPage page;
    return page;
}

// With no exists function set, the window counts as absent and confirming is refused.
bool webWindowExists()
{
    return toolsPage().exists && toolsPage().exists();
}

void runInWebWindow(const QString &script)
{
    if (toolsPage().run)
        toolsPage().run(script);
}

QString desktop()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace ImportCimPageLocal

// What the download job hands back: the file it was asked for and how it went. The verdict starts
// as no answer, so the job has to touch it only on success.
struct ImportCimPage::TemplateDownload
{
    KXFileInfo info;
    WriteVerdict verdict = WriteVerdict::noAnswer(); // the store gives no reason for a file it did not give
};

// This key does two jobs: it names the file to fetch, and it lets OnDownloadedFinished recognise
// the template among download reports.
const QString ImportCimPage::kTemplateKey = QStringLiteral("tev-template/offlinecustomers.xlsx");

ImportCimPage::ImportCimPage(QWidget *parent) : CTRVDialogTemplate(parent)
{
    // Creates the widgets behind the ui pointers, so it has to precede the connections and calls
    // below.
    setupForm(getParent());
    connect(ui.pushButtonDownload, &QPushButton::clicked, this, &ImportCimPage::on_pushButtonDownload_clicked);
    connect(ui.pushButtonConfirm, &QPushButton::clicked, this, &ImportCimPage::on_pushButtonConfirm_clicked);
    connect(ui.pushButtonImport, &QPushButton::clicked, this, &ImportCimPage::onImportOffline);
    connect(ui.enclosureWidget, &EnclosureWidget::sgCloseEnclosure, this, &ImportCimPage::onDelImportFile);
    setTitle(QStringLiteral("导入线下客户"));
    ui.labelError->hide();
    // SLOT() turns the signature into a string that the compiler does not check. Renaming
    // OnDownloadedFinished or changing its parameters requires the same change here.
    KXOssInterface::GetInstance()->RegisterEvent(this, SLOT(OnDownloadedFinished(const KXFileInfo &, uint)),
                                                 RegisterDownloadFinished);
    m_filePath.clear();
    // The file entry appears only once chooseFile has something to show.
    ui.enclosureWidget->hide();
}

void ImportCimPage::setupForm(QWidget *content)
{
    auto *form = new QWidget(content);
    form->setObjectName(QStringLiteral("ImportCimPage"));
    form->setFixedSize(450, 240);
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(form);
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(12, 5, 12, 5);
    layout->setSpacing(5);

    auto *fileRow = new QHBoxLayout;
    ui.pushButtonImport = new QPushButton(QStringLiteral("选择本地文件"), form);
    ui.pushButtonImport->setObjectName(QStringLiteral("pushButtonImport"));
    ui.pushButtonImport->setFixedSize(100, 30);
    ui.pushButtonImport->setStyleSheet(QStringLiteral(
            "QPushButton{background:#29a1f7;color:#FFFFFF;font:14px;border:none;border-radius:4px;}"
            "QPushButton:hover{background:#4ab0fb;}"));
    ui.pushButtonDownload = new QPushButton(QStringLiteral("下载文件模版"), form);
    ui.pushButtonDownload->setObjectName(QStringLiteral("pushButtonDownload"));
    ui.pushButtonDownload->setFlat(true);
    ui.pushButtonDownload->setCursor(Qt::PointingHandCursor);
    ui.pushButtonDownload->setStyleSheet(QStringLiteral(
            "QPushButton{border:none;font:12px;color:#20A0FF;text-decoration:underline;}"));
    fileRow->addWidget(ui.pushButtonImport);
    fileRow->addWidget(ui.pushButtonDownload);
    fileRow->addStretch();
    layout->addLayout(fileRow);

    ui.enclosureWidget = new EnclosureWidget(form);
    ui.enclosureWidget->setObjectName(QStringLiteral("enclosureWidget"));
    layout->addWidget(ui.enclosureWidget);

    // This is only a text. The size is judged by KXOfflineImport::readRecords on confirming, and
    // the limit of one file follows from m_filePath holding a single path.
    auto *note = new QLabel(QStringLiteral("注：单个文件大小10MB以内；附件数量最多1个"), form);
    note->setObjectName(QStringLiteral("label"));
    note->setFixedHeight(20);
    note->setStyleSheet(QStringLiteral("QLabel{font:12px;color:#666666;}"));
    layout->addWidget(note);

    auto *areaRow = new QHBoxLayout;
    auto *areaLabel = new QLabel(QStringLiteral("<span style=\"color:#ff0000\">*</span>请选择客户地区"), form);
    areaLabel->setObjectName(QStringLiteral("label_2"));
    areaLabel->setTextFormat(Qt::RichText);
    areaLabel->setFixedSize(110, 30);
    areaLabel->setStyleSheet(QStringLiteral("QLabel{font:14px;color:#000000;}"));
    ui.widgetArea = new CAreaWidget(form);
    ui.widgetArea->setObjectName(QStringLiteral("widgetArea"));
    ui.widgetArea->setFixedHeight(30);
    areaRow->addWidget(areaLabel);
    areaRow->addWidget(ui.widgetArea, 1);
    layout->addLayout(areaRow);

    // The wording is fixed here; on_pushButtonConfirm_clicked only shows or hides the label.
    ui.labelError = new QLabel(QStringLiteral("<span style=\"color:#ff0000\">请选择线下客户地区</span>"), form);
    ui.labelError->setObjectName(QStringLiteral("labelError"));
    ui.labelError->setTextFormat(Qt::RichText);
    ui.labelError->setFixedHeight(20);
    ui.labelError->setStyleSheet(QStringLiteral("QLabel{font:12px;}"));
    layout->addWidget(ui.labelError);
    layout->addStretch();

    auto *confirmRow = new QHBoxLayout;
    confirmRow->addStretch();
    ui.pushButtonConfirm = new QPushButton(QStringLiteral("确认"), form);
    ui.pushButtonConfirm->setObjectName(QStringLiteral("pushButtonConfirm"));
    ui.pushButtonConfirm->setFixedSize(80, 30);
    ui.pushButtonConfirm->setCursor(Qt::PointingHandCursor);
    ui.pushButtonConfirm->setStyleSheet(QStringLiteral(
            "QPushButton{background:#29a1f7;color:#FFFFFF;font:14px;border:none;border-radius:2px;}"));
    confirmRow->addWidget(ui.pushButtonConfirm);
    layout->addLayout(confirmRow);
}

void ImportCimPage::setToolsPage(const ToolsPage &page)
{
    // Replaces the functions for every instance, including dialogs that are already open, because
    // the helpers look them up at each call.
    ImportCimPageLocal::toolsPage() = page;
}

void ImportCimPage::onImportOffline()
{
    using namespace ImportCimPageLocal;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("选择导入文件"), desktop(),
                                                      QStringLiteral("XLS或XLSX文件(*.xls *.xlsx)"));
    // The path is empty when the file dialog was cancelled; an earlier choice then stays in place.
    if (!path.isEmpty())
        chooseFile(path);
}

// Takes over a path without opening the file, so an unreadable or oversized file is noticed only
// on confirming. A second call replaces the first choice.
void ImportCimPage::chooseFile(const QString &path)
{
    using namespace ImportCimPageLocal;
    m_filePath = path;
    // Shows the part after the last slash: in "/home/u/a.xlsx" that slash is at index 7, so mid(8)
    // gives "a.xlsx". Without a slash lastIndexOf returns -1 and mid(0) keeps the whole string.
    ui.enclosureWidget->setEnclosureInfo(kFileIcon, path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    ui.enclosureWidget->show();
}

// Drops the choice only; the file on disk is not touched. Confirming after this asks for a file
// again.
void ImportCimPage::onDelImportFile()
{
    ui.enclosureWidget->hide();
    m_filePath.clear();
}

void ImportCimPage::on_pushButtonDownload_clicked()
{
    using namespace ImportCimPageLocal;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("下载模版"), desktop(),
                                                QStringLiteral("表格(*.xlsx)"));
    if (path.isEmpty())
        return;
    // Brings the path to forward slashes, so that "C:\t\a.xlsx" becomes "C:/t/a.xlsx".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString key = kTemplateKey;
    // The store reports no finish for a download it was asked for directly,
    // so the outcome comes back as the job's result; a closed dialog gets
    // none. A failed download is told over the dialog as a finished one is.
    ReadAnswer::inPlace(this, [this](const WriteVerdict &) { warn(kTemplateFailed); })
            .fetch(
                    [path, key]() {
                        // The job works on copies of path and key and does not capture the dialog,
                        // which may be closed while the download runs.
                        TemplateDownload result;
                        result.info.m_url = key;
                        result.info.m_localPath = path;
                        result.info.m_override = true;
                        if (KXOssInterface::GetInstance()->DownloadFile(result.info, OssConfigInfo()))
                            result.verdict = WriteVerdict::agreed();
                        return result;
                    },
                    [this](const TemplateDownload &download) { OnDownloadedFinished(download.info, 200); });
}

// Reached in two ways: as the slot registered with the store, and from the template job, which
// passes 200 itself because a failed download goes to the other handler. Any code but 200 counts
// as a failure.
void ImportCimPage::OnDownloadedFinished(const KXFileInfo &info, uint code)
{
    using namespace ImportCimPageLocal;
    // Reports about other files are none of this dialog's business and are dropped here.
    if (info.m_url != kTemplateKey)
        return;
    if (code == 200)
        CKXMessageBox::information(this, kTip, QStringLiteral("模版文件下载成功。"), CKXMessageBox::Ok,
                                   CKXMessageBox::NoButton, true);
    else
        warn(kTemplateFailed);
}

void ImportCimPage::warn(const QString &text)
{
    CKXMessageBox::warning(this, ImportCimPageLocal::kTip, text, CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
}

// Checks the file, its contents, the area and the web window in that order. Each failed check
// returns with the dialog open and the choices kept, so nothing is sent until all of them have
// passed. The file is read again on each attempt, so a corrected file does not have to be chosen
// anew.
void ImportCimPage::on_pushButtonConfirm_clicked()
{
    using namespace ImportCimPageLocal;
    if (m_filePath.isEmpty()) {
        warn(QStringLiteral("请添加导入文件"));
        return;
    }
    ExcelHelper::Rows records;
    // The switch has no default. A new Result value needs its own case, or control would run on
    // past the switch as it does for Ok.
    switch (KXOfflineImport::readRecords(m_filePath, records)) {
    case KXOfflineImport::Result::TooLarge:
        warn(QStringLiteral("文件大小超出限制！"));
        return;
    case KXOfflineImport::Result::Empty:
        warn(QStringLiteral("导入内容为空"));
        return;
    case KXOfflineImport::Result::Ok:
        break;
    }

    KXOfflineImport::Area area;
    ui.widgetArea->getCurrentArea(area.province, area.city, area.district);
    ui.widgetArea->getCurrentAreaName(area.provinceName, area.cityName, area.districtName);
    // Ids below 1 count as not chosen, and all three levels are required: province 3, city 12 and
    // district 0 still shows the error.
    if (area.province < 1 || area.city < 1 || area.district < 1) {
        ui.labelError->show();
        return;
    }
    // Clears the message that an earlier attempt may have left.
    ui.labelError->hide();

    // Without the business window the customers would be lost: keep the
    // dialog and its choices until the window exists.
    if (!webWindowExists()) {
        warn(QStringLiteral("业务窗口尚未打开，请稍后再试"));
        return;
    }
    // Two scripts go out, in this order: the one that opens the import tab travels as a UI event,
    // then the one with the customers goes straight to the web window.
    KXEventMessage event;
    event.setInfoString(makeOpenTabScript(kTabCode));
    EventMessageReceiver::instance()->notifyUIEvent(UIEventRunToolsScript, event);
    runInWebWindow(KXOfflineImport::importScript(KXOfflineImport::payload(area, records)));
    // Accepting means that the script was handed over. No result comes back from the web window
    // here, so it does not tell whether the customers were imported.
    accept();
}
