/*
 * Adds a keyword search, a context menu and Ctrl shortcuts to a plain-text editor. The menu and
 * the key filter call the same slots. Marking goes through one highlighter on the document, made
 * at the first search and reused; a new keyword shows only once rehighlight has run after it. The
 * find bar is a child widget floating over the text in no layout, so resizeEvent has to place it.
 */
#include "business/widgets/TGPlainTextEdit.h"

#include "business/widgets/editors/CInputEdit.h"
#include "business/widgets/Highlighter.h"
#include "ui/CKXMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

TGPlainTextEdit::TGPlainTextEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    m_findBar = new QWidget(this);
    m_findBar->setObjectName(QStringLiteral("findWidget"));
    m_findBar->setFixedSize(320, 50);
    m_findBar->setStyleSheet(QStringLiteral("QWidget{background: rgba(153,153,153,150);}"));
    m_findBar->setWindowTitle(QStringLiteral("字段查询"));
    m_findBar->hide();
    m_findLabel = new QLabel(QStringLiteral("关键字："), m_findBar);
    m_findLabel->setStyleSheet(QStringLiteral("QLabel{background: transparent;border: none;}"));
    m_findField = new CInputEdit(m_findBar);
    m_findField->setFixedHeight(28);
    m_findField->setContextMenuPolicy(Qt::NoContextMenu);
    m_findField->setPlaceholderText(QStringLiteral("请输入查询的关键字"));
    m_findField->setStyleSheet(QStringLiteral(
        "QLineEdit{background:#f9fafc;border:1px solid #d3dce6;padding-left:4px;padding-right:4px;color:#222222;"
        "font:14px;}"
        "QLineEdit:focus{background:#ffffff;border:1px solid #20a0ff;}"
        "QLineEdit:disabled{background:#f3f5f7;border:1px solid #d3dce6;color:#c9d0d5;}"));
    m_findButton = new QPushButton(QStringLiteral("查找"), m_findBar);
    m_findButton->setFixedSize(40, 28);
    m_findButton->setStyleSheet(QStringLiteral(
        "QPushButton{font:14px;color:#ffffff;background:#29a1f7;border:none;border-radius:2px;}"
        "QPushButton:hover{background:#4ab0fb;}QPushButton:pressed{background:#2087d3;}"
        "QPushButton:disabled{background:#c9d0d5;}"));
    m_findLayout = new QHBoxLayout(m_findBar);
    m_findLayout->setSpacing(4);
    m_findLayout->setContentsMargins(10, 10, 20, 10);
    m_findLayout->addWidget(m_findLabel);
    m_findLayout->addWidget(m_findField);
    m_findLayout->addWidget(m_findButton);
    connect(m_findField, &QLineEdit::returnPressed, this, &TGPlainTextEdit::findText);
    connect(m_findButton, &QPushButton::clicked, this, &TGPlainTextEdit::findText);
    // The editor filters its own events as well as the field's, so the shortcuts work whichever of
    // the two has the focus.
    installEventFilter(this);
    m_findField->installEventFilter(this);
}

TGPlainTextEdit::~TGPlainTextEdit()
{
    // Deleting a child by hand takes it off the editor's child list, so the base destructor does
    // not delete it a second time. The label, field and button go with it.
    delete m_findBar;
}

void TGPlainTextEdit::resizeEvent(QResizeEvent *event)
{
    // In an editor 800 px wide the bar starts at 800 - 320 = 480. It is moved while hidden too, so
    // it is in place when shown.
    m_findBar->move(width() - m_findBar->width(), 0);
    QPlainTextEdit::resizeEvent(event);
}

void TGPlainTextEdit::findDlgShow()
{
    m_findBar->show();
}

void TGPlainTextEdit::closeFindDlg()
{
    m_findField->setText(QString());
    m_findBar->close();
}

void TGPlainTextEdit::clearClipBoard()
{
    QApplication::clipboard()->clear(QClipboard::Clipboard);
}

void TGPlainTextEdit::findText()
{
    // Blanks at both ends are dropped, so a field holding only blanks counts as empty and just
    // removes the old marks.
    const QString key = m_findField->text().trimmed();
    QTextDocument *doc = document();
    if (!doc)
        return;
    if (!m_highlighter)
        m_highlighter = new Highlighter(doc);
    // Old marks go first, whatever follows, so neither an empty nor an unfound keyword leaves the
    // previous one marked.
    m_highlighter->setKeyword(QString());
    m_highlighter->rehighlight();
    if (key.isEmpty())
        return;
    if (doc->toPlainText().contains(key, Qt::CaseSensitive)) {
        m_highlighter->setHighlightFormat();
        m_highlighter->setKeyword(key);
        m_highlighter->rehighlight();
        return;
    }
    CKXMessageBox::warning(this, QStringLiteral("查询失败"), QStringLiteral("未找到该关键字"), CKXMessageBox::Ok,
                           CKXMessageBox::Ok, true);
}

void TGPlainTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->clear();
    auto label = [](const char *text, QKeySequence::StandardKey key) {
        // A menu shows what follows the tab in its shortcut column. This is display text only; the
        // keys themselves are handled in eventFilter.
        return QString::fromUtf8(text) + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    };
    QAction *copyAction = menu->addAction(label("复制(&C)", QKeySequence::Copy), this, &QPlainTextEdit::copy);
    copyAction->setEnabled(textCursor().hasSelection());
    QAction *open = menu->addAction(label("打开查找(&F)", QKeySequence::Find), this, &TGPlainTextEdit::findDlgShow);
    // isHidden tells whether the bar itself was hidden, so exactly one of the open and close
    // entries is enabled.
    open->setEnabled(m_findBar->isHidden());
    QAction *close = menu->addAction(label("关闭查找(&F4)", QKeySequence::Close), this, &TGPlainTextEdit::closeFindDlg);
    close->setEnabled(!m_findBar->isHidden());
    QAction *clip = menu->addAction(QStringLiteral("清空剪贴板"), this, &TGPlainTextEdit::clearClipBoard);
    clip->setEnabled(!QApplication::clipboard()->text().isEmpty());
    menu->addAction(label("清空(&Del)", QKeySequence::Delete), this, &QPlainTextEdit::clear);
    // exec returns only once the menu is closed, so the menu can be deleted right after.
    menu->exec(event->globalPos());
    delete menu;
}

bool TGPlainTextEdit::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == this || watched == m_findField) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The match is exact: Ctrl+Shift+F has two modifiers and triggers nothing here.
        if (key->modifiers() == Qt::ControlModifier) {
            switch (key->key()) {
            case Qt::Key_F:
                findDlgShow();
                break;
            case Qt::Key_F4:
                closeFindDlg();
                break;
            case Qt::Key_C:
                copy();
                break;
            case Qt::Key_Delete:
                clear();
                break;
            default:
                break;
            }
        }
    }
    return QPlainTextEdit::eventFilter(watched, event);
}
