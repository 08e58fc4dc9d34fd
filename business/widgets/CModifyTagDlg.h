#pragma once

#include "business/widgets/CTRVDialogTemplate.h"

#include <memory>

class CLineEdit;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
template<typename T>
class ApiResponse;

// The dialog in which the user names a new organisation tag (mode 1) or
// renames one (mode 0). It sends the trimmed name to the server itself and
// ends accepted only when the server has taken it; the caller then reads the
// tag id. The request runs as a background job, so the window stays live
// while it waits; meanwhile the buttons and the name are disabled and the
// dialog cannot be ended.
class CModifyTagDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    enum Mode { Edit = 0, Add = 1 };

    explicit CModifyTagDlg(int mode, QWidget *parent = nullptr);

    // Stores the id and the type; a non-empty name goes into the edit.
    void setTagInfo(int tagId, const QString &name, int tagType);
    int getTagId() const { return m_tagId; }

public slots:
    void on_pushButtonConfirm_clicked();

private:
    struct Form
    {
        QVBoxLayout *verticalLayout = nullptr;
        QFrame *frame = nullptr;
        QVBoxLayout *verticalLayout_2 = nullptr;
        QFrame *frame_3 = nullptr;
        QVBoxLayout *verticalLayout_3 = nullptr;
        CLineEdit *lineEdit = nullptr;
        QFrame *frame_2 = nullptr;
        QHBoxLayout *horizontalLayout = nullptr;
        QPushButton *pushButtonCancel = nullptr;
        QPushButton *pushButtonConfirm = nullptr;
    };

    void setupForm(QWidget *content);
    void setBusy(bool busy);
    void onAddFinished(std::unique_ptr<ApiResponse<int>> response);
    void onRenameFinished(std::unique_ptr<ApiResponse<void *>> response);

    Form ui;
    int m_tagId = -1;
    int m_tagType = 1;
    int m_mode = 0;
};
