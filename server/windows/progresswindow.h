// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace quorlit {

// The progress window "Current Status" that a text conversion shows while it
// runs: Label2 names the conversion, g1 runs from 0 to the text's length.
class ProgressWindow : public QWidget
{
    Q_OBJECT

public:
    ProgressWindow();

    // Shows the window for a conversion of a text of n characters.
    void begin(const QString &conversionName, qsizetype n);
    // Moves the bar; the window is repainted at most every few hundredths
    // of a second, so progress never costs more than the conversion.
    void setPosition(qsizetype done);
    // Closes and deletes the window.
    void EndThisForm();

private:
    int barValue(qsizetype done) const;

    QLabel *m_label2;
    QProgressBar *m_g1;
    qsizetype m_length = 0;
    QElapsedTimer m_sincePaint;
};

enum class Conversion
{
    RmvHtml,
    CTextUnxToDos,
    CLAddtoBbgn
};

// The name shown in Label2 (each begins with a space).
QString conversionName(Conversion conversion);

// Runs `conversion` on `text` with ProgressWindow shown, and closes the window
// before it returns (also when the conversion fails).
QString convertShowingProgress(Conversion conversion, const QString &text,
                               const QString &addText = {});

} // namespace quorlit
