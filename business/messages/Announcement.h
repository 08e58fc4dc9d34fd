#pragma once

#include "business/api/records/AnnouncementInfo.h"
#include "business/api/records/GrpAd.h"

#include <QList>
#include <QTimer>
#include <QWidget>

#include <memory>

class QGridLayout;
class QLabel;
class QPropertyAnimation;
class QPushButton;
template<typename T>
class ApiResponse;
struct AnnouncementBody;
struct AnnouncementDetail;
struct GrpAdBody;
struct GrpAdDetail;

// A one-line bar that shows the titles of the service's announcements (or,
// in single-group mode, the group's) one at a time: fetched in the
// background, a new title slides in every kRotationIntervalMs, and a click on
// the title shows that announcement's text. The bar shows itself when a
// fetch brings at least one announcement and hides itself after a failed or
// empty one.
//
// The text is another party's HTML: it is shown as rich text in a read-only
// view (no scripts, no page bridge, nothing written to disk). A click records
// the view (UI event 1019) only once the text arrived; a failed fetch says so
// in a warning box instead of opening an empty dialog.
//
// Threads: GUI thread; the fetches run on the global pool.
class Announcement : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRotationIntervalMs = 5000;
    static constexpr int kTitleWidth = 240;

    explicit Announcement(QWidget *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

    QLabel *titleLabel() const { return m_labelTitle; }
    const QTimer &rotationTimer() const { return m_timer; }

    // The background worker delivers the replies here.
    void on_apiGetTevAnnouncementDetail_finished(int id, const ApiResponse<AnnouncementDetail> &reply);
    void on_apiGetGrpAnnouncementDetail_finished(int id, const ApiResponse<GrpAdDetail> &reply);
    void on_apiGetTevAnnouncementList_finished(const ApiResponse<AnnouncementBody> &response);
    void on_apiGetGrpAnnouncementList_finished(const ApiResponse<GrpAdBody> &response);

public slots:
    void UpdateAnnouncement();
    void UpdateTevAnnouncement();
    void UpdateGrpAnnouncement();
    void UpdateNotice();
    void UpdateTevNotice();
    void UpdateGrpNotice();
    void OnClose();

private:
    void setupForm();
    void ShowAnnouncementDetail();
    void ShowTevAnnouncementDetail();
    void ShowGrpAnnouncementDetail();
    void startRotation();
    void showTitle(const QString &title);
    void showDetail(const QString &html, int id);

    QGridLayout *m_gridLayout = nullptr;
    QLabel *m_labelTitle = nullptr;
    QPushButton *m_pushButtonClose = nullptr;
    QPropertyAnimation *m_animation = nullptr;
    QTimer m_timer;
    QList<AnnouncementInfo> m_annList;
    AnnouncementInfo m_curAnn;
    QList<GrpAd> m_grpAdList;
    GrpAd m_curGrpAd;
    int m_index = -1;
};
