#pragma once

#include "business/api/records/AnnouncementInfo.h"
#include "business/widgets/CSanitizedTextView.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "business/widgets/KXWidgetStyles.h"
#include "support/kx_base/LaterAnswer.h"

#include <memory>

template<typename T>
struct Written;
struct AnnouncementDetail;

// The full text of one service announcement, fetched in the background and
// shown as cleaned rich text in a read-only box (nothing in it runs, and no
// file or picture is read for it). The answer to the announcement asked for
// last counts; a failed fetch says so in the box instead of the text.
class AnnouncementInfoDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit AnnouncementInfoDlg(QWidget *parent = nullptr);

    void setAnnouncementInfo(const AnnouncementInfo &info);
    QTextEdit *textEdit() const { return m_textEdit; }

private:
    void loadAnnouncementDetail();
    void on_apiGetAnnouncementDetail_finished(const Written<AnnouncementDetail> &reply);

    CSanitizedTextView *m_textEdit = nullptr; // the text another company wrote, cleaned
    AnnouncementInfo m_info;
    AnswerGeneration m_detailAsked;
};
