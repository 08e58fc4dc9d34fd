/*
 * Builds the tag form in code and, on confirm, sends a new or changed name to the server through a
 * WriteAnswer. The constructor needs setupForm() first, because it then uses the widgets stored in
 * ui. The caller supplies id, name and type with setTagInfo(); the confirm handler copies these
 * and the trimmed text, so the background job never reads the dialog. A success goes two ways: to
 * the m_onSaved handler, and to the dialog, which stores the id and accepts.
 */
#include "business/widgets/CModifyTagDlg.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/editors/CLineEdit.h"
#include "ui/CKXMessageBox.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char kCancelStyle[] =
    "QPushButton{font:14px;color:#29a1f7;background:#ecf5ff;border:1px solid #b3d8ff;border-radius:2px;}"
    "QPushButton:hover{color:#ffffff;background:#6cb3fd;border:none;}"
    "QPushButton:pressed{color:#ffffff;background:#3d8ee6;border:none;}";
const char kConfirmStyle[] =
    "QPushButton{font:14px;color:#ffffff;background:#29a1f7;border:none;border-radius:2px;}"
    "QPushButton:hover{background:#4ab0fb;}"
    "QPushButton:pressed{background:#2087d3;}";

// A named box layout on owner with the given margins and spacing.
template<typename Layout>
Layout *boxLayout(QWidget *owner, const char *name, const QMargins &margins, int spacing)
{
    // Passing owner to the constructor also installs the layout on it, so no setLayout() call
    // follows. A widget holds only one layout, so use this once per owner.
    auto *layout = new Layout(owner);
    layout->setObjectName(QLatin1String(name));
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

CModifyTagDlg::CModifyTagDlg(int mode, QWidget *parent)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent), m_mode(mode)
{
    setupForm(getParent());
    setFixedSize(400, 180);
    // A mode other than Edit and Add gets no title here, and confirming then accepts without
    // sending anything.
    if (m_mode == Edit) {
        setTitle(QStringLiteral("编辑标签"));
    } else if (m_mode == Add) {
        setTitle(QStringLiteral("新增标签"));
        ui.lineEdit->setPlaceholderText(QStringLiteral("输入标签名称"));
    }
    connect(ui.pushButtonCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(ui.pushButtonConfirm, &QPushButton::clicked, this, &CModifyTagDlg::on_pushButtonConfirm_clicked);
}

void CModifyTagDlg::setupForm(QWidget *content)
{
    ui.verticalLayout = boxLayout<QVBoxLayout>(content, "verticalLayout", QMargins(0, 0, 0, 0), 0);

    ui.frame = new QFrame(content);
    ui.frame->setObjectName(QStringLiteral("frame"));
    ui.verticalLayout_2 = boxLayout<QVBoxLayout>(ui.frame, "verticalLayout_2", QMargins(0, 20, 0, 5), 5);

    ui.frame_3 = new QFrame(ui.frame);
    ui.frame_3->setObjectName(QStringLiteral("frame_3"));
    ui.frame_3->setMinimumHeight(40);
    // The leading dot limits the rule to plain QFrame objects, so frame_3 gets the padding but the
    // edit inside it does not.
    ui.frame_3->setStyleSheet(QStringLiteral(".QFrame{padding-right:12px;padding-left:12px;}"));
    ui.verticalLayout_3 = boxLayout<QVBoxLayout>(ui.frame_3, "verticalLayout_3", QMargins(0, 0, 0, 0), 0);

    ui.lineEdit = new CLineEdit(ui.frame_3);
    ui.lineEdit->setObjectName(QStringLiteral("lineEdit"));
    ui.lineEdit->setFixedHeight(30);
    ui.lineEdit->setStyleSheet(QString::fromLatin1(qss_lineedit_standard));
    ui.verticalLayout_3->addWidget(ui.lineEdit);
    ui.verticalLayout_2->addWidget(ui.frame_3);
    ui.verticalLayout->addWidget(ui.frame);

    ui.frame_2 = new QFrame(content);
    ui.frame_2->setObjectName(QStringLiteral("frame_2"));
    ui.frame_2->setFixedHeight(50);
    ui.frame_2->setStyleSheet(
            QStringLiteral("QFrame{border-top:1px solid #D3DCE6;background:transparent;padding-right:12px;}"));
    ui.horizontalLayout = boxLayout<QHBoxLayout>(ui.frame_2, "horizontalLayout", QMargins(0, 10, 0, 10), 10);
    // The expanding spacer comes first in the row and pushes the buttons added after it to the
    // right edge.
    ui.horizontalLayout->addItem(new QSpacerItem(203, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    const auto makeButton = [this](const char *name, const char *text, const char *style) {
        auto *button = new QPushButton(ui.frame_2);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(80, 30);
        // translate() reads the text as UTF-8, which the Chinese labels need; the name and the
        // style are plain ASCII, so QLatin1String is enough for them.
        button->setText(QCoreApplication::translate("CModifyTagDlg", text));
        button->setStyleSheet(QLatin1String(style));
        ui.horizontalLayout->addWidget(button);
        return button;
    };
    ui.pushButtonCancel = makeButton("pushButtonCancel", "取消", kCancelStyle);
    ui.pushButtonConfirm = makeButton("pushButtonConfirm", "确定", kConfirmStyle);
    ui.verticalLayout->addWidget(ui.frame_2);
}

void CModifyTagDlg::setTagInfo(int tagId, const QString &name, int tagType)
{
    m_tagId = tagId;
    m_tagType = tagType;
    // An empty name leaves the edit as it is, so the placeholder of Add mode stays visible.
    if (!name.isEmpty())
        ui.lineEdit->setText(name);
}

void CModifyTagDlg::on_pushButtonConfirm_clicked()
{
    // Trimming comes before the check, so a name of blanks only counts as empty and is refused
    // without a request.
    const QString name = ui.lineEdit->text().trimmed();
    if (name.isEmpty()) {
        CKXMessageBox::warning(this, QStringLiteral("提示"), QStringLiteral("请输入标签名！"), CKXMessageBox::Ok,
                               CKXMessageBox::Ok, true);
        return;
    }
    if (m_mode != Add && m_mode != Edit) {
        accept();
        return;
    }
    // These copies go into the job by value: it runs off the window thread, and the dialog may
    // have ended by then.
    const int mode = m_mode;
    const int tagType = m_tagType;
    const int tagId = m_tagId;
    // A failure leaves the dialog open for another try and is told once. The
    // opener stays off until the answer too, also after the dialog ended,
    // so that a second dialog cannot make the same tag again.
    WriteAnswer answer(this);
    answer.about(stillOpen()).named(QStringLiteral("标签"), name).holding(ui.pushButtonConfirm).holding(ui.lineEdit);
    // QPointer turns null when its widget is destroyed, so a control that went away since
    // holdWhileSaving() leaves no dangling pointer here.
    for (const QPointer<QWidget> &control : qAsConst(m_heldWhileSaving))
        answer.holding(control.data());
    // A tag made whose id did not read: the opener reads its tags again and
    // the dialog ends, so that no second click makes it twice.
    if (mode == Add)
        answer.readsValue();
    // The handler is captured by value, so it does not depend on the dialog's member. This path
    // accepts without touching m_tagId, so getTagId() still gives the earlier value; the 0 passed
    // on tells the opener that the id is unknown.
    answer.reload(
            [saved = m_onSaved] {
                if (saved)
                    saved(0);
            },
            [this] { accept(); });
    answer.send(
            [mode, name, tagType, tagId]() -> Written<int> {
                if (mode == Add) {
                    ApiResponse<int> created;
                    ApiService::instance()->AddOrganLabel(name, tagType, &created);
                    return Written<int>::of(created);
                }
                ApiResponse<void *> renamed;
                ApiService::instance()->modifyLabelName(tagId, name, &renamed);
                // The rename answer is used for its verdict alone, so the known id is passed on as
                // the value and both modes continue with an id.
                return {WriteVerdict::of(renamed), tagId};
            },
            [saved = m_onSaved](int savedId) {
                if (saved)
                    saved(savedId);
            },
            [this](int savedId) {
                // Stored before accept(), because the caller reads getTagId() once the dialog has
                // ended.
                m_tagId = savedId;
                accept();
            });
}
