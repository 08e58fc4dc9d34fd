#pragma once

#include "business/widgets/CTRVDialogTemplate.h"

#include <QList>
#include <QPointer>

#include <functional>

class CLineEdit;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The dialog in which the user names a new organisation tag (mode 1) or
// renames one (mode 0). It sends the trimmed name to the server itself and
// ends accepted only when the server has taken it; the caller then reads the
// tag id. A refusal or no answer is told to the user once. The request runs
// as a background job, so the window stays live while it waits; meanwhile
// the confirm button and the name are disabled.
// Escape, "取消" and the close button still end the dialog: the answer then
// only reaches the handler given to setOnSaved().
class CModifyTagDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    enum Mode { Edit = 0, Add = 1 };

    explicit CModifyTagDlg(int mode, QWidget *parent = nullptr);

    // Stores the id and the type; a non-empty name goes into the edit.
    void setTagInfo(int tagId, const QString &name, int tagType);
    int getTagId() const { return m_tagId; }
    // Runs on the window thread with the tag's id when the server took the
    // name, also after the dialog was ended before the answer: the caller
    // reloads what the change touched there. The id is 0 for a tag made
    // whose id the answer did not give readably.
    void setOnSaved(std::function<void(int tagId)> saved) { m_onSaved = std::move(saved); }
    // A control outside the dialog (its opener) that stays disabled while a
    // save is out, also after the dialog was ended, and is enabled again
    // with the answer.
    void holdWhileSaving(QWidget *control) { m_heldWhileSaving.append(control); }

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

    Form ui;
    int m_tagId = -1;
    int m_tagType = 1;
    int m_mode = 0;
    std::function<void(int)> m_onSaved;
    QList<QPointer<QWidget>> m_heldWhileSaving;
};
