// SPDX-License-Identifier: MIT
#pragma once

#include "tools/core/appletcommands.h"
#include "tools/tooldialog.h"

class QLineEdit;
class QPlainTextEdit;

namespace corvane {

// The applet page dialog: the HTML page named after the active document,
// loaded into an editable box, saved under a chosen name, and shown in the
// kit's applet viewer or in the web browser.
class AppletPageDialog : public ToolDialog
{
    Q_OBJECT

public:
    // The page box's text with CR LF line ends, as Save HTML writes it.
    QString pageText() const;

protected:
    AppletPageDialog(AppletKit appletKit, const QString &documentTitle, const KitSettings &kit,
                     QWidget *parent);

private:
    void derivePage();
    void openPage();
    void savePage();
    void showInAppletviewer();
    void showInBrowser();
    QString pagePath() const;

    AppletKit m_appletKit;
    AppletizeStyle m_style;
    QLineEdit *m_fileName = nullptr;       // Text1(0)
    QLineEdit *m_directory = nullptr;      // Text1(1)
    QPlainTextEdit *m_page = nullptr;      // Text2
    QLineEdit *m_source = nullptr;         // Text3
    QLineEdit *m_shortPath = nullptr;      // Text4(0)
    QLineEdit *m_shortDirectory = nullptr; // Text4(1)
    bool m_keepPage = false;               // Save HTML changes the source without a reload
};

class MsdkAppletPageDialog : public AppletPageDialog
{
    Q_OBJECT

public:
    MsdkAppletPageDialog(const QString &documentTitle, const KitSettings &kit,
                         QWidget *parent = nullptr);
};

class JdkAppletPageDialog : public AppletPageDialog
{
    Q_OBJECT

public:
    JdkAppletPageDialog(const QString &documentTitle, const KitSettings &kit,
                        QWidget *parent = nullptr);
};

} // namespace corvane
