#pragma once

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

class QLabel;

// Free helpers for files, texts and images shared by the client's pages.
// They keep no state (apart from the pinyin table), run on the calling thread
// and report failure only through their result.

// Files: false on any failure; what was done before the failure stays done.
bool CopyToDir(const QString &source, const QString &targetDir, bool overwrite);
bool CutToDir(const QString &source, const QString &targetDir, bool overwrite);
bool CreateDir(const QString &path);
bool DelFileOrDir(const QString &path);
bool RenameFileOrDir(const QString &from, const QString &to);

// Texts.
QString GetBreakText(const QString &text, int n); // a line feed after every n characters
QString GetElidedText(const QString &text, QFont font, int width);
QString ToChineseSpell(QString text);              // pinyin initials, ASCII letters and digits
void handleCurrencySymbol(QString &amount);        // prepends the yen sign when missing
// Texts that come from a peer or a server: Qt takes a text that looks like
// markup as markup (a heading, a picture read from a local file), so these
// show them as the plain text they are. A tooltip is always checked for
// markup: PlainToolTip escapes the text and marks it rich, line breaks kept
// (empty for an empty text, so no empty tip shows).
void SetPlainText(QLabel *label, const QString &text);
QString PlainToolTip(const QString &text);

// Images.
QImage ReadImage(const QString &path);             // format from the content; null on failure
QImage ReadScaleImage(const QString &path);        // fitted into 170 x 170, small images enlarged
QSize GetImageScaleSize(QSize &size);              // fitted into 170 x 170, small sizes enlarged
QSize GetImageScaleSize(QSize bound, QSize size);  // fitted into bound, never enlarged
QImage GetRoundedRectImage(const QImage &image, int width, int height, double rx, double ry);
void GetRundedRectImage(const QPixmap &source, QPixmap &out, const QPixmap &mask);
QImage grayImage(QImage &image);                   // opaque RGB32 gray copy
