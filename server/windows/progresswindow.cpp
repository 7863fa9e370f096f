// SPDX-License-Identifier: MIT
#include "progresswindow.h"

#include "conversions.h"
#include "twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <climits>

namespace quorlit {

namespace {

// Repaints closer together than this would only slow the conversion down.
constexpr int RepaintIntervalMs = 40;

// Closes the window when the conversion ends, also by an exception.
class EndFormGuard
{
public:
    explicit EndFormGuard(ProgressWindow &form) : m_form(form) {}
    ~EndFormGuard() { m_form.EndThisForm(); }
    EndFormGuard(const EndFormGuard &) = delete;
    EndFormGuard &operator=(const EndFormGuard &) = delete;

private:
    ProgressWindow &m_form;
};

} // namespace

// The flags ask for a title bar without a close button, kept above other windows.
ProgressWindow::ProgressWindow()
    : QWidget(nullptr,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmStats"));
    setWindowTitle(QStringLiteral("Current Status"));
    // The window shows without taking the focus from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    const QRect frame = twipsRect(1545, 2220, 5775, 1680);
    move(frame.topLeft());
    setFixedSize(frame.size());

    const int w = frame.width();
    m_label2 = new QLabel(QStringLiteral("Label2"), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(8, 8, w - 16, 22);

    auto *left = new QLabel(QStringLiteral("0%"), this);
    left->setObjectName(QStringLiteral("Label1(0)"));
    left->setGeometry(8, 44, 36, 22);

    m_g1 = new QProgressBar(this);
    m_g1->setObjectName(QStringLiteral("g1"));
    m_g1->setGeometry(46, 44, w - 46 - 52, 22);
    m_g1->setTextVisible(false);
    m_g1->setRange(0, 100);
    m_g1->setValue(0);

    auto *right = new QLabel(QStringLiteral("100%"), this);
    right->setObjectName(QStringLiteral("Label1(1)"));
    right->setGeometry(w - 48, 44, 44, 22);
}

void ProgressWindow::begin(const QString &name, qsizetype n)
{
    m_length = n;
    m_g1->setMinimum(0);
    // For an empty text the bar keeps its former maximum and the label its text.
    if (n > 0) {
        m_g1->setMaximum(barValue(n));
        m_label2->setText(name);
        // The bar has no label of its own: it is named after the conversion.
        m_g1->setAccessibleName(name);
    }
    show();
    // Hands the map request to the display; no input is handled here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Repaint timing counts from the first show.
    m_sincePaint.start();
}

void ProgressWindow::setPosition(qsizetype done)
{
    // The value is always set; only the repaint and event handling are spaced at least
    // RepaintIntervalMs apart.
    m_g1->setValue(barValue(done));
    if (m_sincePaint.elapsed() < RepaintIntervalMs)
        return;
    repaint();
    // User input stays queued while the conversion runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sincePaint.restart();
}

void ProgressWindow::EndThisForm()
{
    close();
}

int ProgressWindow::barValue(qsizetype done) const
{
    // A bar counts in int; longer texts are scaled down.
    if (m_length <= INT_MAX)
        return int(done);
    // Example: 3,000,000,000 characters give a divisor of 3,000,000,000 / 2,147,483,647 + 1 = 2,
    // so the maximum becomes 1,500,000,000, within int.
    return int(done / (m_length / INT_MAX + 1));
}

QString conversionName(Conversion conversion)
{
    switch (conversion) {
    case Conversion::RmvHtml:
        return QStringLiteral(" Remove HTML Codes");
    case Conversion::CTextUnxToDos:
        return QStringLiteral(" Converting UNIX to DOS");
    case Conversion::CLAddtoBbgn:
        return QStringLiteral(" Adding String To Beggining Of Line");
    }
    // Reached only for a value outside the enumerators; it gives an empty name.
    return {};
}

QString convertShowingProgress(Conversion conversion, const QString &text, const QString &addText)
{
    // The form lives on the stack for the whole conversion, so the progress callback's reference
    // to it stays valid.
    ProgressWindow form;
    // The bar's range is the text's length.
    form.begin(conversionName(conversion), text.size());
    // Made after begin(): from here on, returning or throwing from the conversion closes the form.
    EndFormGuard guard(form);
    const ProgressFn progress = [&form](qsizetype done) {
        form.setPosition(done);
    };
    switch (conversion) {
    case Conversion::RmvHtml:
        return RmvHtml(text, progress);
    case Conversion::CTextUnxToDos:
        return CTextUnxToDos(text, progress);
    case Conversion::CLAddtoBbgn:
        return CLAddtoBbgn(text, addText, progress);
    }
    // Reached only for a value outside the enumerators; the form still closes through the guard.
    return {};
}

} // namespace quorlit
