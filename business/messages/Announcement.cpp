/*
 * Runs the announcement strip from the list fetch to the opened text. Two parallel paths exist,
 * one for the service's announcements and one for a group's, and the configured single group
 * decides between them anew at each update, tick and click. A fetched list starts the rotation,
 * whose timer calls UpdateNotice; this puts the next title on the label and remembers its entry. A
 * click then fetches the detail by the id of the remembered entry, and both paths meet again in
 * showDetail.
 */
#include "business/messages/Announcement.h"

#include "business/api/ApiService.h"
#include "business/cef3/CPhpDialog.h"
#include "business/context/UIEventType.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/CSanitizedTextView.h"
#include "platform/core/KXEventMessage.h"
#include "platform/services/KXConfiger.h"
#include "ui/KXUiUtils.h"

#include <QEvent>
#include <QPointer>
#include <QGridLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>

#include <memory>

namespace AnnouncementLocal {

constexpr unsigned kViewOperation = 3;

bool singleGroup()
{
    return !KXConfiger::instance()->getSingleGroup().isEmpty();
}

// Text that is not a decimal number gives 0, as toInt reports failure only through the flag that
// is passed as null here.
int groupId()
{
    return KXConfiger::instance()->getSingleGroup().toInt(nullptr, 10);
}

// Copies the list of a list reply into list; false when the reply is missing
// or failed, which leaves list as it was.
template<typename Body, typename Entry>
bool readList(const ApiResponse<Body> &reply, QList<Entry> Body::*member, QList<Entry> &list)
{
    if (!reply.isSuccess())
        return false;
    // The member pointer names the list field inside the body, which lets one template serve both
    // reply types.
    list = reply.getBody().*member;
    return true;
}

// The entry at index into current, index moved on to the next one, cyclic;
// false for an empty list.
template<typename Entry>
bool takeNext(const QList<Entry> &list, int &index, Entry &current)
{
    if (list.isEmpty())
        return false;
    // m_index starts at -1 and serves both lists, so a position that does not fit the list at hand
    // restarts at the first entry.
    if (index < 0 || index >= list.size())
        index = 0;
    current = list.at(index++);
    // Wrapping here keeps the stored index valid for the next call: three entries are read as 0,
    // 1, 2, 0, and a single entry is shown again at each tick.
    if (index >= list.size())
        index = 0;
    return true;
}

// What a failed list read does to the strip, whatever became of it.
ReadAnswer::Shower hides(Announcement *bar)
{
    // The QPointer turns null when the strip is destroyed, so a failure that arrives afterwards
    // touches nothing.
    return [strip = QPointer<Announcement>(bar)](const WriteVerdict &) {
        if (strip)
            strip->OnClose();
    };
}

} // namespace AnnouncementLocal

Announcement::Announcement(QWidget *parent)
    : QWidget(parent)
{
    setupForm();
    // QLabel has no clicked signal, so clicks on the title are caught in eventFilter.
    m_labelTitle->installEventFilter(this);
    m_pushButtonClose->setToolTip(QStringLiteral("关闭公告"));
    m_pushButtonClose->hide();
    m_labelTitle->setCursor(Qt::PointingHandCursor);
    connect(m_pushButtonClose, &QPushButton::clicked, this, &Announcement::OnClose);
    // The timer is only wired here; it first runs once startRotation has a list to show.
    connect(&m_timer, &QTimer::timeout, this, &Announcement::UpdateNotice);
}

void Announcement::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Announcement"));
    setWindowTitle(QStringLiteral("Announcement"));
    resize(250, 30);
    setMinimumHeight(30);
    setMaximumHeight(30);
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setSpacing(0);
    m_gridLayout->setContentsMargins(0, 0, 5, 0);
    m_labelTitle = new QLabel(QStringLiteral("公告："), this);
    m_labelTitle->setObjectName(QStringLiteral("labelTitle"));
    // Titles come from the server; with PlainText the label does not interpret markup in them.
    m_labelTitle->setTextFormat(Qt::PlainText);
    m_labelTitle->setMinimumHeight(30);
    m_labelTitle->setMaximumHeight(30);
    m_labelTitle->setStyleSheet(QStringLiteral("color: rgb(255, 97, 0);"));
    m_gridLayout->addWidget(m_labelTitle, 0, 0);
    m_pushButtonClose = new QPushButton(this);
    m_pushButtonClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_pushButtonClose->setFixedSize(12, 12);
    m_pushButtonClose->setStyleSheet(QStringLiteral(
            ".QPushButton{background-color: transparent; border-image: url(:/Resources/关闭.png);}\n"));
    m_gridLayout->addWidget(m_pushButtonClose, 0, 1);
}

void Announcement::UpdateAnnouncement()
{
    if (AnnouncementLocal::singleGroup())
        UpdateGrpAnnouncement();
    else
        UpdateTevAnnouncement();
}

void Announcement::UpdateTevAnnouncement()
{
    // The first lambda does the blocking read on a worker thread and therefore captures no widget;
    // the second receives the reply and works on the members.
    ReadAnswer::quiet(this, "the announcement strip hides: it shows none it could not read")
            .onFailure(AnnouncementLocal::hides(this))
            .fetch(
            [] {
                ApiResponse<AnnouncementBody> response;
                ApiService::instance()->getAnnouncementList(&response);
                return response;
            },
            [this](const ApiResponse<AnnouncementBody> &response) { on_apiGetTevAnnouncementList_finished(response); });
}

void Announcement::UpdateGrpAnnouncement()
{
    // Read before the fetch and captured by value, so the worker does not consult the
    // configuration itself.
    const int grpId = AnnouncementLocal::groupId();
    ReadAnswer::quiet(this, "the announcement strip hides: it shows none it could not read")
            .onFailure(AnnouncementLocal::hides(this))
            .fetch(
            [grpId] {
                ApiResponse<GrpAdBody> response;
                ApiService::instance()->getGrpAnnouncementList(grpId, &response);
                return response;
            },
            [this](const ApiResponse<GrpAdBody> &response) { on_apiGetGrpAnnouncementList_finished(response); });
}

void Announcement::on_apiGetTevAnnouncementList_finished(const ApiResponse<AnnouncementBody> &response)
{
    // An empty list is a successful read and replaces the old entries, but leaves nothing to
    // rotate, so it closes the strip just as a failed reply does.
    if (AnnouncementLocal::readList(response, &AnnouncementBody::announcements, m_annList) && !m_annList.isEmpty())
        startRotation();
    else
        OnClose();
}

void Announcement::on_apiGetGrpAnnouncementList_finished(const ApiResponse<GrpAdBody> &response)
{
    if (AnnouncementLocal::readList(response, &GrpAdBody::grpAdList, m_grpAdList) && !m_grpAdList.isEmpty())
        startRotation();
    else
        OnClose();
}

void Announcement::startRotation()
{
    // Created with the first list that arrives and reused by later ones; the strip is its parent
    // and deletes it.
    if (!m_animation) {
        m_animation = new QPropertyAnimation(m_labelTitle, "pos", this);
        m_animation->setDuration(500);
        // The strip is 30 pixels high, so y = 30 places the title just below the visible area,
        // from where it slides up to 0 in half a second.
        m_animation->setStartValue(QPoint(0, 30));
        m_animation->setEndValue(QPoint(0, 0));
    }
    // A new list begins at its first entry. UpdateNotice is called directly because the timer
    // would fire only after a full interval, leaving the old title up until then.
    m_index = 0;
    UpdateNotice();
    m_timer.start(kRotationIntervalMs);
    show();
}

void Announcement::UpdateNotice()
{
    if (AnnouncementLocal::singleGroup())
        UpdateGrpNotice();
    else
        UpdateTevNotice();
}

void Announcement::UpdateTevNotice()
{
    // The pointer is null until startRotation has run, and this slot is public. KeepWhenStopped
    // matters because the same object is started again at the next tick.
    if (m_animation)
        m_animation->start(QAbstractAnimation::KeepWhenStopped);
    // takeNext has already moved m_index on, so m_curAnn is the record of which entry is on view
    // and the one a click must use.
    if (AnnouncementLocal::takeNext(m_annList, m_index, m_curAnn))
        showTitle(m_curAnn.title);
}

void Announcement::UpdateGrpNotice()
{
    if (m_animation)
        m_animation->start(QAbstractAnimation::KeepWhenStopped);
    if (AnnouncementLocal::takeNext(m_grpAdList, m_index, m_curGrpAd))
        showTitle(m_curGrpAd.title);
}

void Announcement::showTitle(const QString &title)
{
    // The prefix is joined on before eliding, so it counts towards kTitleWidth and leaves less
    // room for the title itself.
    SetPlainText(m_labelTitle, GetElidedText(QStringLiteral("公告：") + title, m_labelTitle->font(), kTitleWidth));
}

void Announcement::OnClose()
{
    // The lists and the index stay as they are; the next fetch that brings entries shows the strip
    // again through startRotation.
    hide();
    m_timer.stop();
}

bool Announcement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_labelTitle && event->type() == QEvent::MouseButtonRelease)
        ShowAnnouncementDetail();
    // The base class returns false, so the label still gets the release and its other events.
    return QObject::eventFilter(watched, event);
}

void Announcement::ShowAnnouncementDetail()
{
    if (AnnouncementLocal::singleGroup())
        ShowGrpAnnouncementDetail();
    else
        ShowTevAnnouncementDetail();
}

void Announcement::ShowTevAnnouncementDetail()
{
    // Copied now because the rotation may replace m_curAnn while the fetch runs; the same id
    // travels with the reply, so the view is recorded for the entry that was clicked.
    const int id = m_curAnn.id;
    // Opened by a click on the title: a failure is told over the strip's window.
    ReadAnswer::toldOver(this, QStringLiteral("公告内容")).fetch(
            [id] {
                ApiResponse<AnnouncementDetail> response;
                ApiService::instance()->getAnnouncementDetail(id, &response);
                return response;
            },
            [this, id](const ApiResponse<AnnouncementDetail> &response) {
                on_apiGetTevAnnouncementDetail_finished(id, response);
            });
}

void Announcement::ShowGrpAnnouncementDetail()
{
    // A group's detail needs both ids, and both are fixed at the click for the worker to use.
    const int grpId = AnnouncementLocal::groupId();
    const int id = m_curGrpAd.id;
    ReadAnswer::toldOver(this, QStringLiteral("公告内容")).fetch(
            [grpId, id] {
                ApiResponse<GrpAdDetail> response;
                ApiService::instance()->getGrpAnnouncementDetail(grpId, id, &response);
                return response;
            },
            [this, id](const ApiResponse<GrpAdDetail> &response) {
                on_apiGetGrpAnnouncementDetail_finished(id, response);
            });
}

void Announcement::on_apiGetTevAnnouncementDetail_finished(int id, const ApiResponse<AnnouncementDetail> &reply)
{
    showDetail(reply.getBody().announcement.content, id);
}

void Announcement::on_apiGetGrpAnnouncementDetail_finished(int id, const ApiResponse<GrpAdDetail> &reply)
{
    showDetail(reply.getBody().grpAd.content, id);
}

// Both detail paths end here: the view is reported first, with the id as decimal text, and then
// the text opens in its own dialog.
void Announcement::showDetail(const QString &html, int id)
{
    KXEventMessage viewed;
    viewed.setOptionEnum(AnnouncementLocal::kViewOperation);
    viewed.setInfoString(QString::number(id));
    EventMessageReceiver::instance()->notifyUIEvent(UIEventHelp, viewed);

    // Non-modal, so the strip goes on rotating and taking clicks while the text is open.
    CPhpDialog *dialog = CPhpDialog::create(480, 320, this, Qt::NonModal);
    dialog->setTitle(QStringLiteral("公告"));
    // Another company writes the text: shown cleaned, nothing in it is loaded or run.
    auto *text = new CSanitizedTextView();
    text->setObjectName(QStringLiteral("announcementText"));
    text->setFrameShape(QFrame::NoFrame);
    text->setHtmlFragment(html);
    dialog->setContentWidget(text);
    dialog->show();
}
