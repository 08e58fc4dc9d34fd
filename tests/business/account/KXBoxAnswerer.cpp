/*
 * Clicks away modal dialogs from a 5 ms timer, so a test can call code that blocks in a dialog and
 * read afterwards what was shown. Each tick looks at the active modal widget alone, so stacked
 * dialogs are answered from the top down.
 */
#include "tests/business/account/KXBoxAnswerer.h"

#include "ui/CKXMessageBoxPri.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

KXBoxAnswerer::KXBoxAnswerer(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &KXBoxAnswerer::poll);
    m_timer.start();
}

void KXBoxAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    auto *box = qobject_cast<CKXMessageBoxPri *>(modal);
    if (modal && !box && modal->isVisible() && !m_dialogAnswer.isEmpty()) {
        if (auto *button = modal->findChild<QPushButton *>(m_dialogAnswer)) {
            dialogs << QString::fromLatin1(modal->metaObject()->className());
            button->click();
        }
        // A dialog lacking the named button stays open and is looked at again on the next tick.
        return;
    }
    if (!box || !box->isVisible())
        return;
    auto *button = box->findChild<QPushButton *>(m_answer);
    // A box without that button (success and error boxes have one "关闭"):
    // its only button.
    if (!button) {
        const auto all = box->findChildren<QPushButton *>(QRegularExpression(QStringLiteral("^msgBox_btn")));
        // With several buttons and none of the wanted name, the choice is unclear, so the box is
        // left open.
        if (all.size() != 1)
            return;
        button = all.first();
    }
    // Text and title are read before the click, which may close and delete the box.
    texts << box->findChild<QLabel *>(QStringLiteral("msgBox_text"))->text();
    auto *title = box->findChild<QLabel *>(QStringLiteral("dialogbase_titleText"));
    // A box without a title label adds an empty string, so titles and texts keep matching
    // positions.
    titles << (title ? title->text() : QString());
    button->click();
}
