/*
 * Builds the tool bar by hand and turns its buttons into calls on the ScreenshotContext. A click
 * on a drawing tool shows that tool's palette page, hands the palette to the context and switches
 * the state; undo, save, exit and finish have slots of their own, connected by object name. Button
 * ids, palette pages and kTools all follow the numbering of ScreenshotContext::State, starting at
 * Rectangle. Exit and finish close the parent overlay, which ends the capture.
 */
#include "business/imaging/QtScreeshotMenus.h"

#include "business/imaging/QtPaletteWidget.h"
#include "business/imaging/QtScreenshot.h"
#include "business/imaging/ScreenshotContext.h"
#include "ui/CKXMessageBox.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcToolBar, "kx.business.imaging")

const QString kMenuIcons = QStringLiteral(":/Screenshot/Resources/screenshot/");

struct ToolButton
{
    const char *icon;
    const char *tip;
};

// The order is a contract with ScreenshotContext::State: the constructor numbers the buttons from
// Rectangle (2) upward, so the first entry is state 2 and the last, text, is state 7. Reordering
// entries without the enum would make a button start another tool.
const ToolButton kTools[] = {
    {"Rectangle.png", "矩形工具"}, {"Circle.png", "椭圆工具"}, {"Arrow.png", "箭头工具"},
    {"Brush.png", "画刷工具"},     {"Mosaic.png", "马赛克工具"}, {"Text.png", "文字工具"},
};

QToolButton *toolButton(QWidget *parent, const char *name, const QString &icon, const QString &tip)
{
    auto *button = new QToolButton(parent);
    // connectSlotsByName() finds the slot through this name: "toolButtonUndo" is wired to
    // on_toolButtonUndo_clicked(). Changing one without the other leaves the button dead, with no
    // compile error.
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(kMenuIcons + icon));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tip);
    button->setFixedSize(20, 20);
    return button;
}

} // namespace

// A filter the dialog understands; the picture is always PNG.
const QString QtScreeshotMenus::kSaveFilter = QStringLiteral("PNG (*.png)");

QtScreeshotMenus::QtScreeshotMenus(ScreenshotContext *context, QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this)), m_context(context)
{
    buildForm();
    m_stack->hide();
    int number = ScreenshotContext::Rectangle;
    // findChildren() returns the buttons in the order they were created, which is the order of
    // kTools. The checkable test keeps undo, save, exit and finish out of the group, so they take
    // no state number.
    for (QAbstractButton *button : m_buttonRow->findChildren<QAbstractButton *>()) {
        if (button->isCheckable())
            m_group->addButton(button, number++);
    }
    QtPaletteWidget *mosaic = paletteFor(ScreenshotContext::Mosaic);
    mosaic->setMode(QtPaletteWidget::MosaicMode);
    // A change in the mosaic palette refreshes the overlay at once. With a parent of another type
    // the cast gives null and this link is left out.
    if (auto *overlay = qobject_cast<QtScreenshot *>(parent))
        connect(mosaic, &QtPaletteWidget::sizeOrColorChanged, overlay, &QtScreenshot::update);
    paletteFor(ScreenshotContext::Text)->setMode(QtPaletteWidget::TextMode);
    connect(m_group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &QtScreeshotMenus::onDrawButtonClicked);
    // Without a cursor of its own the bar would inherit the overlay's, which changes with the
    // state and the selection.
    setCursor(Qt::ArrowCursor);
    m_askSaveName = [](QWidget *parent, const QString &caption, const QString &proposed, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
    };
    m_reportFailure = [](QWidget *parent, const QString &text) {
        CKXMessageBox::warning(parent, QStringLiteral("提示"), text, CKXMessageBox::Ok, CKXMessageBox::NoButton,
                               true);
    };
}

void QtScreeshotMenus::buildForm()
{
    // The heights must add up: 22 for the button row and 36 for the palette stack leave 2 of the
    // 60 pixels to the spacer between them.
    setFixedSize(300, 60);
    setWindowTitle(QStringLiteral("QtScreeshotMenus"));
    setStyleSheet(QStringLiteral("background-color: transparent;"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_buttonRow = new QWidget(this);
    m_buttonRow->setFixedSize(300, 22);
    m_buttonRow->setAttribute(Qt::WA_StyledBackground);
    m_buttonRow->setStyleSheet(QStringLiteral(
        "QToolButton,QPushButton{border:none;}"
        "QToolButton:hover,QPushButton:hover,QPushButton:checked{border:1px solid #6c6c6c;}"
        "QWidget{background-color: rgb(233, 237, 245);}"
        "QToolTip{background-color:white;color:black;}"));
    auto *row = new QHBoxLayout(m_buttonRow);
    row->setSpacing(3);
    row->setContentsMargins(0, 0, 0, 0);
    for (const ToolButton &tool : kTools) {
        auto *button = new QPushButton(m_buttonRow);
        button->setCheckable(true);
        button->setIcon(QIcon(kMenuIcons + QLatin1String(tool.icon)));
        button->setIconSize(QSize(18, 18));
        button->setToolTip(QString::fromUtf8(tool.tip));
        button->setFixedSize(20, 20);
        row->addWidget(button);
    }
    auto *line = new QFrame(m_buttonRow);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(1, 16);
    line->setStyleSheet(QStringLiteral("border:none;\nbackground-color: rgb(189, 189, 189);"));
    row->addWidget(line);
    QToolButton *undo = toolButton(m_buttonRow, "toolButtonUndo", QStringLiteral("Undo.png"), QStringLiteral("撤销编辑 Ctrl+Z"));
    // The shortcut clicks the button, so key and mouse end in the same slot.
    undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    QToolButton *save = toolButton(m_buttonRow, "toolButtonSave", QStringLiteral("Save.png"), QStringLiteral("保存 Ctrl+S"));
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QToolButton *exit = toolButton(m_buttonRow, "toolButtonExit", QStringLiteral("Exit.png"), QStringLiteral("退出截图"));
    QToolButton *finish = toolButton(m_buttonRow, "toolButtonFinish", QStringLiteral("Finish.png"), QStringLiteral("完成截图"));
    finish->setText(QStringLiteral("完成"));
    finish->setFont(QFont(QStringLiteral("微软雅黑")));
    finish->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Lifts the fixed 20×20 size set by toolButton(), which has no room for text beside the icon.
    // Both limits have to go, since setFixedSize() sets minimum and maximum.
    finish->setMinimumSize(0, 0);
    finish->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    for (QToolButton *button : {undo, save, exit, finish})
        row->addWidget(button);
    layout->addWidget(m_buttonRow);
    layout->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    m_stack = new QStackedWidget(this);
    m_stack->setFixedSize(260, 36);
    m_stack->setStyleSheet(QStringLiteral("QWidget{background-color: rgb(233, 237, 245);}"));
    // One page per drawing tool, page i serving state i + 2; paletteFor() and
    // onDrawButtonClicked() rely on this.
    for (int i = 0; i < 6; ++i) {
        auto *page = new QWidget(m_stack);
        auto *grid = new QGridLayout(page);
        grid->setSpacing(0);
        grid->setContentsMargins(0, 0, 0, 0);
        auto *palette = new QtPaletteWidget(page);
        if (i == 5)
            palette->setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(233, 237, 245);}"));
        grid->addWidget(palette);
        m_stack->addWidget(page);
    }
    m_stack->setCurrentIndex(5);
    bottom->addWidget(m_stack);
    bottom->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(bottom);

    // Has to run after the named buttons exist, because it only searches the children present at
    // the time of the call.
    QMetaObject::connectSlotsByName(this);
}

QtPaletteWidget *QtScreeshotMenus::paletteFor(int state) const
{
    // Mosaic (6) gives page 4. Selecting and Moving give a negative index, for which
    // QStackedWidget returns null, so the result is null for states without a palette.
    QWidget *page = m_stack->widget(state - ScreenshotContext::Rectangle);
    return page ? page->findChild<QtPaletteWidget *>() : nullptr;
}

QString QtScreeshotMenus::pictureFileName(const QString &chosen)
{
    // An empty name means the dialog was cancelled and must stay empty for the caller's test.
    // "shot" becomes "shot.png", while "shot.jpg" keeps its suffix.
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    return chosen + QStringLiteral(".png");
}

QString QtScreeshotMenus::defaultSaveName(const QDateTime &now)
{
    // The time is joined with hyphens: a dot would be read as a suffix by pictureFileName(), and a
    // colon is not allowed in Windows file names.
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/截图")
           + now.toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
}

void QtScreeshotMenus::onDrawButtonClicked(QAbstractButton *button)
{
    if (button->isChecked()) {
        m_stack->show();
        // The group id is the state number itself: Arrow is 4 and shows page 2.
        const int number = m_group->checkedId();
        m_stack->setCurrentIndex(number - ScreenshotContext::Rectangle);
        // Set before the switch, so the new state's enter() already finds its own palette in the
        // context.
        m_context->setPalette(paletteFor(number));
        m_context->switchState(number);
        return;
    }
    m_stack->hide();
    m_context->setPalette(nullptr);
    if (m_context->layers()->isEmpty())
        m_context->switchState(ScreenshotContext::Moving);
}

void QtScreeshotMenus::on_toolButtonUndo_clicked(bool)
{
    m_context->undo();
    if (QAbstractButton *checked = m_group->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for a moment. setChecked() emits no clicked signal, so onDrawButtonClicked() does
        // not run here.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

void QtScreeshotMenus::on_toolButtonSave_clicked(bool)
{
    const QString chosen = m_askSaveName(parentWidget(), QStringLiteral("别存为"),
                                         defaultSaveName(QDateTime::currentDateTime()), kSaveFilter);
    if (chosen.isEmpty())
        return;
    const QString name = pictureFileName(chosen);
    // The suffix picks the format, in lower case to match Qt's list: "Shot.PNG" gives "png". A
    // name such as "a.b" has the unknown format "b" and ends in the failure report, as does a null
    // picture or a failed write. The overlay stays open in every case, so the user can try again.
    const QByteArray format = QFileInfo(name).suffix().toLower().toLatin1();
    const QPixmap picture = m_context->compose();
    if (!QImageWriter::supportedImageFormats().contains(format) || !picture.save(name, format.constData())) {
        qCWarning(lcToolBar) << "capture not saved:" << QFileInfo(name).fileName();
        m_reportFailure(parentWidget(), QStringLiteral("截图保存失败，请检查文件名和保存位置。"));
    }
}

void QtScreeshotMenus::on_toolButtonExit_clicked(bool)
{
    if (QWidget *overlay = parentWidget())
        overlay->close();
}

void QtScreeshotMenus::on_toolButtonFinish_clicked(bool)
{
    // The result must be composed before close(), because capture() reads it while the window is
    // closing.
    m_context->finish();
    if (QWidget *overlay = parentWidget())
        overlay->close();
}
