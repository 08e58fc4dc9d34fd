#pragma once

#include "business/widgets/CTRVDialogTemplate.h"
#include "business/widgets/KXWidgetStyles.h"
#include "support/kx_base/LaterAnswer.h"

#include <QString>

#include <memory>

class ChatSession;
class CReadFailedLine;
class CTRVGraphicsView;
template<typename T>
class ApiResponse;
struct TransferOrderMsgRecordsBody;

// A packed chat record opened from its card: fetches the packed messages of
// the room from the server and shows them read-only in a transcript of its
// own. Messages of a room the user belongs to are filed in that room's
// conversation (stored, once each); for any other room they are kept by the
// dialog alone, so that no local conversation appears for it. An empty
// answer leaves the transcript empty; a read that fails says so above it,
// with a link that reads again. GUI thread only; the request
// runs on the global pool.
class PackMessageDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit PackMessageDlg(QWidget *parent = nullptr);
    ~PackMessageDlg() override;

    // roomId: the packed conversation; text: the packed message ids as the
    // card carries them (passed to the server unchanged).
    void loadPack(const QString &roomId, const QString &text);
    CTRVGraphicsView *view() const { return m_view; }

private:
    void showPackRecords(const ApiResponse<TransferOrderMsgRecordsBody> &response);
    void initView();

    CTRVGraphicsView *m_view = nullptr;
    QString m_roomId;
    QString m_packText; // the packed ids, read again by the failure line's link
    CReadFailedLine *m_readFailed = nullptr;
    AnswerGeneration m_packGeneration;
    std::unique_ptr<ChatSession> m_outsideRoom; // messages of a room the user is not in
};
