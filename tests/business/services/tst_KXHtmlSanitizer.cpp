/*
 * Feeds HTML fragments to KXHtmlSanitizer::sanitize and compares the whole output string. Each row
 * pairs an input with the exact text expected, so a change in quoting, tag case or escaping fails
 * a row just as a wrongly kept tag does. Qt Test runs sanitize() once per row of sanitize_data().
 */
#include "business/services/KXHtmlSanitizer.h"

#include <QtTest>

class tst_KXHtmlSanitizer : public QObject
{
    Q_OBJECT
private slots:
    void sanitize_data();
    void sanitize();
};

void tst_KXHtmlSanitizer::sanitize_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    QTest::newRow("formatting kept") << "<P ALIGN=center><b>入群</b><br/>须知</p>"
                                     << "<p align=\"center\"><b>入群</b><br>须知</p>";
    // Script content goes with its element, whereas the unknown marquee tag further down loses
    // only its markup.
    QTest::newRow("script with content") << "前<script>alert('x')</script>后" << "前后";
    QTest::newRow("script in capitals, spaced end") << "a<SCRIPT type=x>1<2</script >b" << "ab";
    QTest::newRow("unterminated script drops the rest") << "a<script>alert(1)" << "a";
    QTest::newRow("event handlers") << "<div onclick=\"run()\" style=\"color:red\" onmouseover=x>t</div>"
                                    << "<div style=\"color:red\">t</div>";
    // embed has no content of its own, so the k after it is ordinary text and stays.
    QTest::newRow("iframe, object, embed") << "<iframe src=\"http://evil\">x</iframe><object data=y>z</object>"
                                              "<embed src=e>k"
                                           << "k";
    QTest::newRow("picture and link lose the tag") << "<img src=\"file:///etc/passwd\" onerror=go()>"
                                                      "<a href=\"javascript:go()\">点此</a>"
                                                   << "点此";
    QTest::newRow("style fetching a file") << "<span style=\"background:url(file:///x)\">s</span>"
                                           << "<span>s</span>";
    QTest::newRow("style element and link") << "<style>p{}</style><link rel=stylesheet href=a.css>t" << "t";
    QTest::newRow("comments and declarations") << "<!DOCTYPE html><!-- <script>x</script> -->t<?xml x?>" << "t";
    // &amp; and &#20013; pass unchanged, while the bare & and the one in &bogus are escaped.
    QTest::newRow("stray characters become text") << "a < b & c > d &amp; &#20013; &bogus"
                                                  << "a &lt; b &amp; c &gt; d &amp; &#20013; &amp;bogus";
    // The value moves from single to double quotes, so the quote inside must become &quot; or
    // onload=y would turn into an attribute of its own.
    QTest::newRow("quotes in a kept value") << "<font face='x\"onload=y'>t</font>"
                                            << "<font face=\"x&quot;onload=y\">t</font>";
    QTest::newRow("unknown tag keeps its text") << "<marquee>走马灯</marquee>" << "走马灯";
    QTest::newRow("empty") << "" << "";
}

void tst_KXHtmlSanitizer::sanitize()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(KXHtmlSanitizer::sanitize(html), expected);
}

QTEST_GUILESS_MAIN(tst_KXHtmlSanitizer)
#include "tst_KXHtmlSanitizer.moc"
