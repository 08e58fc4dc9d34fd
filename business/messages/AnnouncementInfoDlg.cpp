#include "business/messages/AnnouncementInfoDlg.h"

#include "business/api/ApiService.h"
#include "platform/core/BackgroundWorker.h"

#include <QGridLayout>
#include <QTextEdit>

AnnouncementInfoDlg::AnnouncementInfoDlg(QWidget *parent)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent)
{
    QWidget *content = getParent();
    if (content->objectName().isEmpty())
        content->setObjectName(QStringLiteral("AnnouncementInfoDlg"));
    content->setWindowTitle(QStringLiteral("AnnouncementInfoDlg"));
    content->resize(480, 320);
    content->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    auto *grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_textEdit = new CSanitizedTextView(content);
    m_textEdit->setObjectName(QStringLiteral("textEdit"));
    m_textEdit->setSizeIncrement(200, 200);
    m_textEdit->setStyleSheet(QStringLiteral("padding:15"));
    m_textEdit->setFrameShape(QFrame::NoFrame);
    m_textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_textEdit->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_textEdit->setReadOnly(true);
    grid->addWidget(m_textEdit, 0, 0);
    setTitle(QStringLiteral("公告"));
    setMinimumSize(480, 320);
}

void AnnouncementInfoDlg::setAnnouncementInfo(const AnnouncementInfo &info)
{
    m_info = info;
    loadAnnouncementDetail();
}

void AnnouncementInfoDlg::loadAnnouncementDetail()
{
    auto *response = new ApiResponse<AnnouncementDetail>();
    const int id = m_info.id;
    BackgroundWorker::instance()->startWithSlot(
            [id, response]() {
                ApiService::instance()->getAnnouncementDetail(id, response);
                return response;
            },
            this, &AnnouncementInfoDlg::on_apiGetAnnouncementDetail_finished);
}

void AnnouncementInfoDlg::on_apiGetAnnouncementDetail_finished(std::unique_ptr<ApiResponse<AnnouncementDetail>> reply)
{
    if (!reply)
        return;
    m_textEdit->setHtmlFragment(reply->getBody().announcement.content);
}
