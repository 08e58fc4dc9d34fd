#pragma once

#include "business/api/AnnouncementInfo.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "business/widgets/KXWidgetStyles.h"

class QTextEdit;

// The full text of one service announcement, fetched in the background and
// shown as rich text in a read-only box (a text document runs no scripts and
// loads nothing from the network). The last reply to arrive wins; a failed
// fetch leaves the box empty.
class AnnouncementInfoDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit AnnouncementInfoDlg(QWidget *parent = nullptr);

    void setAnnouncementInfo(const AnnouncementInfo &info);
    QTextEdit *textEdit() const { return m_textEdit; }

private:
    void loadAnnouncementDetail();
    void on_apiGetAnnouncementDetail_finished(void *response);

    QTextEdit *m_textEdit = nullptr;
    AnnouncementInfo m_info;
};
