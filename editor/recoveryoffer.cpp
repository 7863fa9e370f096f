// SPDX-License-Identifier: MIT
#include "editor/recoveryoffer.h"

#include "editor/editor.h"
#include "uicommon/ui.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

namespace {

// Whether the document's file changed since its copy's text was its own.
QString onDisk(OriginalState state)
{
    // Untitled and Unchanged get short words of their own; every other state takes
    // describeOriginalState's text.
    switch (state) {
    case OriginalState::Untitled:
        return QStringLiteral("never saved");
    case OriginalState::Unchanged:
        return QStringLiteral("unchanged");
    default:
        return describeOriginalState(state);
    }
}

} // namespace

RecoveryDialog::RecoveryDialog(const QList<RecoveryEntry> &entries, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRecovery"));
    setWindowTitle(QStringLiteral("Recover Unsaved Documents"));
    setModal(true);

    auto *label = new QLabel(
        QStringLiteral("Corvane ended without saving the changes of these documents; their text "
                       "was kept.\nRecover opens each as a changed document, Discard deletes the "
                       "kept text, Later keeps it and asks again at the next start."),
        this);
    label->setObjectName(QStringLiteral("lblRecovery"));
    label->setWordWrap(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstRecovery"));
    // The list takes the label's explanation as its accessible name, so a screen reader gives it
    // with the list.
    m_list->setAccessibleName(label->text());
    m_list->setRootIsDecorated(false);
    // The buttons act on all entries at once, so no row can be selected.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHeaderLabels(
        {QStringLiteral("Document"), QStringLiteral("Last written"), QStringLiteral("On disk")});
    const QLocale locale = QLocale::system();
    QList<QTreeWidgetItem *> items;
    for (const RecoveryEntry &entry : entries) {
        QStringList columns;
        // A readable copy fills the three columns: its display name, when it was last written in
        // the system locale's short format, and its file's state; any other gets a single column
        // with its file name and the problem.
        if (entry.readable()) {
            columns << entry.copy.displayName()
                    << locale.toString(entry.copy.written.toLocalTime(), QLocale::ShortFormat)
                    << onDisk(entry.original);
        } else {
            // Never opened as text: said in one line and left out.
            columns << QStringLiteral("%1 is skipped: %2")
                           .arg(QFileInfo(entry.copyPath).fileName(), entry.problem);
        }
        items << new QTreeWidgetItem(columns);
    }
    // The items are added before their first column is spanned, since spanning needs them in the
    // tree; a row with one column is a skipped file.
    m_list->addTopLevelItems(items);
    // A skipped file's line runs across the columns.
    for (QTreeWidgetItem *item : std::as_const(items))
        item->setFirstColumnSpanned(item->columnCount() == 1);
    // The time and the file's state whole; the path takes what is left.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *recover =
        buttons->addButton(QStringLiteral("&Recover"), QDialogButtonBox::AcceptRole);
    QPushButton *discard =
        buttons->addButton(QStringLiteral("&Discard"), QDialogButtonBox::DestructiveRole);
    QPushButton *later = buttons->addButton(QStringLiteral("&Later"), QDialogButtonBox::RejectRole);
    recover->setObjectName(QStringLiteral("Recover"));
    discard->setObjectName(QStringLiteral("Discard"));
    later->setObjectName(QStringLiteral("Later"));
    // Enter recovers.
    recover->setDefault(true);
    // Recover and Discard set the choice before accepting; Later, Esc and the close box all
    // reject, and rejected sets Later, which is also the value the dialog starts with.
    connect(recover, &QPushButton::clicked, this, [this] {
        m_choice = Choice::Recover;
        accept();
    });
    connect(discard, &QPushButton::clicked, this, [this] {
        m_choice = Choice::Discard;
        accept();
    });
    // Esc and the close box are Later: nothing is lost by them.
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { m_choice = Choice::Later; });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(620, 300);
}

bool offerRecovery(Editor &editor, RecoveryStore &store, QWidget *parent)
{
    // The listing's problem is shown in the status bar even when no question follows.
    RecoveryListing listing = store.listRecoverable();
    if (!listing.problem().isEmpty())
        editor.host().showStatusMessage(listing.problem());
    if (!listing.hasReadable())
        return false; // damaged files alone are not worth a question at every start

    RecoveryDialog dialog(listing.entries(), parent);
    // Centred on the main window only when the dialog has a parent.
    if (parent)
        centreOnMainWindow(&dialog);
    // Blocks until one of the buttons, Esc or the close box ends the dialog.
    dialog.exec();

    QStringList failures;
    switch (dialog.choice()) {
    case RecoveryDialog::Choice::Recover: {
        int recovered = 0;
        // Oldest first, so that the newest ends up in front.
        QList<RecoveryEntry> entries = listing.entries();
        std::reverse(entries.begin(), entries.end());
        // Unreadable copies were already listed as skipped and are passed over without a failure;
        // a failed read or a copy the editor does not open adds its path and read.error to the
        // failures.
        for (const RecoveryEntry &entry : std::as_const(entries)) {
            if (!entry.readable())
                continue;
            const RecoveryRead read = RecoveryListing::recover(entry);
            if (read.ok() && editor.openRecovered(read.copy, entry.copyPath))
                ++recovered;
            else
                failures << QStringLiteral("%1: %2").arg(entry.copyPath, read.error);
        }
        // Each of the three choices ends by calling listing.later().
        listing.later();
        // With 3 recovered the status reads "3 documents recovered; they are not saved yet."; with
        // 1 the singular sentence.
        if (recovered > 0)
            editor.host().showStatusMessage(
                recovered == 1 ? QStringLiteral("1 document recovered; it is not saved yet.")
                               : QStringLiteral("%1 documents recovered; they are not saved yet.")
                                     .arg(recovered));
        break;
    }
    case RecoveryDialog::Choice::Discard:
        if (const QString error = listing.discardAll(); !error.isEmpty())
            failures << error;
        listing.later();
        break;
    case RecoveryDialog::Choice::Later:
        listing.later();
        break;
    }
    // What Recover or Discard could not do is shown in one warning, one failure per line.
    if (!failures.isEmpty())
        QMessageBox::warning(parent, applicationTitle(),
                             QStringLiteral("Some kept text was left where it is:\n") +
                                 failures.join(u'\n'));
    // True whenever the dialog was shown, whatever the answer.
    return true;
}

} // namespace corvane
