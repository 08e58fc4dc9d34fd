/*
 * Shows the text of one announcement in a dialog. setAnnouncementInfo stores the record and starts
 * a background read by its id; the answer goes into the text box as an HTML fragment, a failure as
 * plain text. Each read takes a new number from m_detailAsked, which is how a late answer is told
 * from the current one.
 */
#include "business/messages/AnnouncementInfoDlg.h"

#include "business/api/ApiService.h"
#include "business/services/ReadAnswer.h"

#include <QGridLayout>
#include <QTextEdit>

AnnouncementInfoDlg::AnnouncementInfoDlg(QWidget *parent)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent)
{
    // The layout and the white background belong to the content widget the template provides,
    // while the title and minimum size are set on the dialog itself.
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
    // Must be stored first, since loadAnnouncementDetail takes the id from m_info. The box is not
    // cleared here while the new text is on its way.
    m_info = info;
    loadAnnouncementDetail();
}

void AnnouncementInfoDlg::loadAnnouncementDetail()
{
    // Copied for the worker, so that a further setAnnouncementInfo can replace m_info while the
    // read is running.
    const int id = m_info.id;
    // The text of an announcement shown before the current one changes nothing.
    // The failure shows where the text would be.
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            m_textEdit->setPlainText(verdict.text(QStringLiteral("公告内容获取失败，请稍后再试。")));
                        })
            .about(m_detailAsked.next())
            .fetch(
            [id] {
                ApiResponse<AnnouncementDetail> response;
                ApiService::instance()->getAnnouncementDetail(id, &response);
                return Written<AnnouncementDetail>::of(response);
            },
            [this](const Written<AnnouncementDetail> &reply) { on_apiGetAnnouncementDetail_finished(reply); });
}

void AnnouncementInfoDlg::on_apiGetAnnouncementDetail_finished(const Written<AnnouncementDetail> &reply)
{
    m_textEdit->setHtmlFragment(reply.value.announcement.content);
}
