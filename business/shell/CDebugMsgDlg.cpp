/*
 * Builds a fixed-size dialog in code, with one row each for the address, the request and the reply
 * of a call. The constructor runs in a strict order: setupForm creates the widgets and names them,
 * retranslateForm finds the captions by those names, and only then are the masked texts filled in.
 * The helpers above the class methods give the rows a common look, and Qt's parent-child ownership
 * frees the widgets with the dialog.
 */
#include "business/shell/CDebugMsgDlg.h"

#include "platform/core/KXSecretMask.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The form starts at 643 x 552 inside a dialog fixed at 650 x 580, which leaves 7 pixels across
// and 28 down.
constexpr int kFormWidth = 643;
constexpr int kFormHeight = 552;
constexpr int kDialogWidth = 650;
constexpr int kDialogHeight = 580;
constexpr int kLabelWidth = 70;
constexpr int kRowHeight = 30;
constexpr int kUrlFrameHeight = 40;
constexpr int kRequestFrameHeight = 100;

const char kLabelStyle[] = "QLabel{font:14px;color:#282828;border:0px;background:transparent;}";

// The frame belongs to parent, so callers keep a plain pointer and do not delete it.
QFrame *makeFrame(const char *name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// The label starts without text. Its name is the key by which retranslateForm finds it, so a
// rename has to be made in both places.
QLabel *makeLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(kLabelWidth, kRowHeight);
    label->setStyleSheet(QLatin1String(kLabelStyle));
    return label;
}

// A layout of the given kind on the parent, with no spacing and no margins.
template<class Layout>
Layout *makeTightLayout(const char *name, QWidget *parent)
{
    // Constructing the layout with a parent installs it on that widget, which must not have a
    // layout yet.
    auto *layout = new Layout(parent);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// A caption column (label over a spacer) beside a text edit, in its own frame.
QTextEdit *makeTextRow(QFrame *frame, const char *rowLayoutName, const char *columnLayoutName, int columnSpacing,
                       const char *labelName, const char *editName)
{
    auto *row = makeTightLayout<QHBoxLayout>(rowLayoutName, frame);
    // Created without a parent because the frame already has the row as its layout; addLayout()
    // below makes the row its owner.
    auto *column = new QVBoxLayout();
    column->setObjectName(QLatin1String(columnLayoutName));
    column->setSpacing(columnSpacing);
    column->addWidget(makeLabel(labelName, frame));
    // The expanding spacer takes the height left in the column and so keeps the caption at the
    // top, beside the first lines of the edit.
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    row->addLayout(column);

    auto *edit = new QTextEdit(frame);
    edit->setObjectName(QLatin1String(editName));
    // Text pasted into the edit loses its formatting.
    edit->setAcceptRichText(false);
    // The client's line-edit look, given to the multi-line edit.
    edit->setStyleSheet(QString::fromUtf8(qss_lineedit_standard)
                            .replace(QLatin1String("QLineEdit"), QLatin1String("QTextEdit")));
    row->addWidget(edit);
    return edit;
}

} // namespace

CDebugMsgDlg::CDebugMsgDlg(const QString &url, const QString &request, const QString &response, QWidget *parent)
    : CTRVDialogTemplate(parent)
{
    setupForm();
    retranslateForm();
    setTitle(QStringLiteral("接口调用错误"));
    setFixedSize(kDialogWidth, kDialogHeight);

    m_lineEditUrl->setText(KXSecretMask::maskUrl(url));
    // Plain text keeps markup in the content visible as typed: a reply that is an HTML error page
    // shows its tags instead of being rendered.
    m_textEditInParam->setPlainText(KXSecretMask::maskText(request));
    m_textEditOutParam->setPlainText(KXSecretMask::maskText(response));
}

CDebugMsgDlg::~CDebugMsgDlg() = default;

// Creates the widget tree under the template's content widget and sets the three edit pointers,
// which stay null until this has run. It must run once only, since the root can take just one
// layout.
void CDebugMsgDlg::setupForm()
{
    QWidget *root = getParent();
    // A name the template has already given the content widget is kept.
    if (root->objectName().isEmpty())
        root->setObjectName(QStringLiteral("CDebugMsgDlg"));
    root->resize(kFormWidth, kFormHeight);

    auto *rootLayout = makeTightLayout<QVBoxLayout>("verticalLayout", root);
    QFrame *mainFrame = makeFrame("mainFrame", root);
    rootLayout->addWidget(mainFrame);

    auto *mainLayout = new QVBoxLayout(mainFrame);
    mainLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    mainLayout->setSpacing(6);
    mainLayout->setContentsMargins(11, 11, 11, 11);

    QFrame *urlFrame = makeFrame("frame_3", mainFrame);
    // The address and request rows have fixed heights while the reply row has none, so the reply
    // gets the rest. At a form height of 552, taking off 22 for margins, 12 for the two gaps, 40
    // and 100 leaves about 378 pixels, before frame borders.
    urlFrame->setFixedHeight(kUrlFrameHeight);
    auto *urlLayout = makeTightLayout<QHBoxLayout>("horizontalLayout", urlFrame);
    urlLayout->addWidget(makeLabel("label", urlFrame));
    m_lineEditUrl = new QLineEdit(urlFrame);
    m_lineEditUrl->setObjectName(QStringLiteral("lineEditUrl"));
    m_lineEditUrl->setFixedHeight(kRowHeight);
    m_lineEditUrl->setStyleSheet(QString::fromUtf8(qss_lineedit_standard));
    urlLayout->addWidget(m_lineEditUrl);
    mainLayout->addWidget(urlFrame);

    QFrame *requestFrame = makeFrame("frame", mainFrame);
    requestFrame->setLineWidth(0);
    requestFrame->setFixedHeight(kRequestFrameHeight);
    m_textEditInParam = makeTextRow(requestFrame, "horizontalLayout_2", "verticalLayout_2", 0, "label_2",
                                    "textEditInParam");
    mainLayout->addWidget(requestFrame);

    QFrame *responseFrame = makeFrame("frame_2", mainFrame);
    // The column spacing is 6 here and 0 in the request row.
    m_textEditOutParam = makeTextRow(responseFrame, "horizontalLayout_3", "verticalLayout_3", 6, "label_3",
                                     "textEditOutParam");
    mainLayout->addWidget(responseFrame);
}

// Sets the window title and the captions. The findChild() results are used without a null check,
// so setupForm must have run and the names "label", "label_2" and "label_3" must match the ones
// given there.
void CDebugMsgDlg::retranslateForm()
{
    QWidget *root = getParent();
    // This is the content widget's own window title; the heading of the dialog is set through
    // setTitle() in the constructor.
    root->setWindowTitle(QCoreApplication::translate("CDebugMsgDlg", "CDebugMsgDlg"));
    root->findChild<QLabel *>(QStringLiteral("label"))
        ->setText(QCoreApplication::translate("CDebugMsgDlg", "接口名称："));
    root->findChild<QLabel *>(QStringLiteral("label_2"))
        ->setText(QCoreApplication::translate("CDebugMsgDlg", "请求参数："));
    root->findChild<QLabel *>(QStringLiteral("label_3"))
        ->setText(QCoreApplication::translate("CDebugMsgDlg", "响应参数："));
}
