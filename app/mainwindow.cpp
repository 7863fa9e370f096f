// SPDX-License-Identifier: MIT
#include "app/mainwindow.h"

#include "app/core/openrequest.h"
#include "app/core/statusline.h"
#include "app/picturebutton.h"
#include "codeblocks/insertblockdialog.h"
#include "codeblocks/objectbrowser.h"
#include "editor/documentwindow.h"
#include "editor/recentmenu.h"
#include "platform/associations.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "platform/startupprobe.h"
#include "project/projectlist.h"
#include "project/projectwindow.h"
#include "tools/buildrun.h"
#include "tools/core/kitsettings.h"
#include "tools/dialogregistry.h"
#include "tools/resultswindow.h"
#include "uicommon/commondialog.h"
#include "uicommon/menuitems.h"
#include "uicommon/toolbaricons.h"
#include "uicommon/ui.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

namespace {

struct ButtonSpec
{
    const char *name;
    ToolbarSymbol symbol;
    int xTwips;
    int widthTwips;
    const char *tip; // what the button does: its tool tip and accessible name
};

constexpr ButtonSpec Buttons[] = {
    {"imgFileNewButton", ToolbarSymbol::New, 0, 360, "New File"},
    {"imgFileOpenButton", ToolbarSymbol::Open, 360, 360, "Open File"},
    {"imgCutButton", ToolbarSymbol::Cut, 840, 375, "Cut"},
    {"imgCopyButton", ToolbarSymbol::Copy, 1200, 375, "Copy"},
    {"imgPasteButton", ToolbarSymbol::Paste, 1560, 375, "Paste"},
};
constexpr int ButtonHeightTwips = 330;
constexpr int ToolbarHeightTwips = 525;
constexpr int StatusBarHeightTwips = 330;

// A stored value in twips, kept as it was when the window still stands where
// it was put, so an unmoved window writes back exactly what it read.
int toTwips(int pixels, int appliedPixels, int loadedTwips)
{
    return pixels == appliedPixels ? loadedTwips : pixelsToTwips(pixels);
}

} // namespace

MainWindow::MainWindow(SettingsStore &store) : m_store(store)
{
    setObjectName(QStringLiteral("frmMDI"));
    setMainWindow(this);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new QWidget(central);
    m_toolbar->setObjectName(QStringLiteral("picToolbar"));
    m_toolbar->setFixedHeight(twipsToPixels(ToolbarHeightTwips));
    m_toolbar->setAutoFillBackground(true);
    layout->addWidget(m_toolbar);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setBackground(QColor(0xff, 0xff, 0xc0));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_mdi, 1);
    setCentralWidget(central);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setFixedHeight(twipsToPixels(StatusBarHeightTwips));
    setStatusBar(m_status);
    // A permanent widget, so that status messages do not hide it for good.
    m_position = new QLabel(m_status);
    m_position->setObjectName(QStringLiteral("StatusPosition"));
    m_status->addPermanentWidget(m_position);
    // A message takes the whole bar, so that it is read whole; the place in
    // the document comes back when the message goes, at the user's next key
    // or click in the document. Its tool tip holds it in case it is longer.
    connect(m_status, &QStatusBar::messageChanged, this, [this](const QString &message) {
        m_position->setVisible(message.isEmpty());
        m_status->setToolTip(message);
    });
    m_positionTimer.setSingleShot(true);
    m_positionTimer.setInterval(0);
    connect(&m_positionTimer, &QTimer::timeout, this, &MainWindow::updateStatusPosition);

    m_dialog = new CommonDialog(QStringLiteral("CMDialog1"), this);
    m_dialog->filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    m_dialog->defaultExt = QStringLiteral("TXT");

    m_editor = std::make_unique<Editor>(*this, m_store);
    buildToolbar();
    buildMenus();

    auto *clopener = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(clopener, &QShortcut::activated, this, &MainWindow::clipboardOpenRequest);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainWindow::updateMenuBar);
    connect(m_editor.get(), &Editor::documentsChanged, this, &MainWindow::updateMenuBar);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainWindow::scheduleStatusPosition);
    connect(m_editor.get(), &Editor::documentsChanged, this, &MainWindow::scheduleStatusPosition);
}

void MainWindow::scheduleStatusPosition()
{
    // Commands set the form after the text, so read both once they are done.
    m_positionTimer.start();
}

void MainWindow::updateStatusPosition()
{
    if (!m_mdi)
        return;
    // The current window stays the one shown while another window of the
    // program has the focus.
    auto *doc = qobject_cast<DocumentWindow *>(m_mdi->currentSubWindow());
    QPlainTextEdit *box = doc ? doc->textBox() : nullptr;
    if (box != m_watchedBox) {
        for (const QMetaObject::Connection &c : std::as_const(m_watchedConnections))
            disconnect(c);
        m_watchedConnections.clear();
        if (m_watchedBox) {
            m_watchedBox->removeEventFilter(this);
            m_watchedBox->viewport()->removeEventFilter(this);
        }
        m_watchedBox = box;
        if (box) {
            m_watchedConnections << connect(box, &QPlainTextEdit::cursorPositionChanged, this,
                                            &MainWindow::scheduleStatusPosition)
                                 << connect(box, &QPlainTextEdit::textChanged, this,
                                            &MainWindow::scheduleStatusPosition)
                                 << connect(doc, &DocumentWindow::formChanged, this,
                                            &MainWindow::scheduleStatusPosition);
            box->installEventFilter(this);
            box->viewport()->installEventFilter(this);
        }
    }
    if (!box) {
        m_position->clear();
        showMarkMessage(QString());
        return;
    }
    const QTextCursor caret = box->textCursor();
    const QTextBlock line = caret.block();
    m_position->setText(statusLineText(
        line.blockNumber() + 1, caretColumn(line.text(), caret.positionInBlock()), doc->form()));
    showMarkMessage(doc->markMessageOnLine(line.blockNumber()));
}

void MainWindow::showMarkMessage(const QString &message)
{
    const QString shown = m_status->currentMessage();
    const bool ours = !m_markMessage.isEmpty() && shown == m_markMessage;
    if (message.isEmpty()) {
        if (ours)
            m_status->clearMessage();
    } else if ((shown.isEmpty() || ours) && shown != message) {
        m_status->showMessage(message);
    }
    m_markMessage = message;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The user's next key or click in the document ends a status message;
    // a compiler message stays while the caret stays on its line.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) &&
        m_watchedBox && (watched == m_watchedBox || watched == m_watchedBox->viewport()) &&
        (m_markMessage.isEmpty() || m_status->currentMessage() != m_markMessage))
        m_status->clearMessage();
    return QMainWindow::eventFilter(watched, event);
}

DocumentWindow *MainWindow::currentDocument() const
{
    return m_mdi ? qobject_cast<DocumentWindow *>(m_mdi->currentSubWindow()) : nullptr;
}

void MainWindow::openTool(const ToolEntry &entry, DocumentWindow *document)
{
    if (entry.tool == Tool::InsertBlock) {
        showInsertBlockDialog(document ? document->textBox() : nullptr, this);
        return;
    }
    corvane::openTool(entry, document ? document->windowTitle() : QString(), kitSettings(), this);
    // The Environment dialog may have chosen or dropped the JDK.
    kitChanged();
}

void MainWindow::kitChanged()
{
    for (DocumentWindow *w : m_editor->openWindows())
        w->updateBuildAndRun();
}

void MainWindow::buildAndRun(const QString &sourcePath)
{
    if (!BuildAndRun(sourcePath, kitSettings(), this).started)
        showStatusMessage(QStringLiteral("Build and Run is already running."));
}

void MainWindow::showObjectBrowser()
{
    // Shown again while it is open, it keeps its copy.
    if (!m_objectBrowser) {
        DocumentWindow *doc = currentDocument();
        if (!doc)
            return;
        m_objectBrowser = new ObjectBrowserDialog(doc->textBox(), this);
    }
    m_objectBrowser->show();
    m_objectBrowser->raise();
    m_objectBrowser->activateWindow();
}

void MainWindow::openDiagnostic(const QString &file, int line, int column)
{
    m_editor->showFileAt(file, line, column);
}

void MainWindow::compileEnded(const CompileReport &report)
{
    m_editor->showCompileMessages(report);
    // The caret may stand on a line that now has a message.
    scheduleStatusPosition();
}

MainWindow::~MainWindow()
{
    // The document windows refer to the editor: they go first.
    delete m_mdi;
    m_mdi = nullptr;
    m_positionTimer.stop();
}

void MainWindow::buildToolbar()
{
    const int h = twipsToPixels(ButtonHeightTwips);
    for (const ButtonSpec &spec : Buttons) {
        const QString name = QString::fromLatin1(spec.name);
        const QSize size(twipsToPixels(spec.widthTwips), h);
        // The released and pressed pictures live in images that are never shown.
        auto *up = new QLabel(m_toolbar);
        up->setObjectName(name + QStringLiteral("Up"));
        up->setPixmap(toolbarPicture(spec.symbol, size, false));
        up->hide();
        auto *down = new QLabel(m_toolbar);
        down->setObjectName(name + QStringLiteral("Dn"));
        down->setPixmap(toolbarPicture(spec.symbol, size, true));
        down->hide();
        auto *button = new PictureButton(name, up, down, m_toolbar);
        button->setGeometry(twipsToPixels(spec.xTwips), 0, size.width(), size.height());
        button->setToolTip(QString::fromLatin1(spec.tip));
        button->setAccessibleName(QString::fromLatin1(spec.tip));
    }
    connect(button(QStringLiteral("imgFileNewButton")), &PictureButton::clicked, this,
            [this] { m_editor->NewDocument(); });
    connect(button(QStringLiteral("imgFileOpenButton")), &PictureButton::clicked, this,
            [this] { m_editor->OpenCommand(); });
    connect(button(QStringLiteral("imgCutButton")), &PictureButton::clicked, this,
            [this] { m_editor->cut(); });
    connect(button(QStringLiteral("imgCopyButton")), &PictureButton::clicked, this,
            [this] { m_editor->copy(); });
    connect(button(QStringLiteral("imgPasteButton")), &PictureButton::clicked, this,
            [this] { m_editor->paste(); });
}

PictureButton *MainWindow::button(const QString &name) const
{
    return m_toolbar->findChild<PictureButton *>(name);
}

void MainWindow::buildMenus()
{
    auto *file = new QMenu(QStringLiteral("&File"), this);
    file->setObjectName(QStringLiteral("mnuFile"));
    const auto item = [this](QMenu *menu, const char *name, const QString &caption, auto &&slot) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item(file, "mnuFNew", QStringLiteral("Insert &New File"), [this] {
        m_editor->NewDocument();
    })->setShortcuts(platformKeys(QKeySequence::New, QKeySequence(QStringLiteral("Ctrl+N"))));
    item(file, "mnuFOpen", QStringLiteral("&Open Insert Existing File"), [this] {
        m_editor->OpenCommand();
    })->setShortcuts(platformKeys(QKeySequence::Open, QKeySequence(QStringLiteral("Ctrl+O"))));
    // Reached by F4 through the window's shortcut.
    QAction *clopener = item(file, "mnuMDICLOpener", QStringLiteral("Clop&ener"),
                             [this] { clipboardOpenRequest(); });
    clopener->setVisible(false);
    clopener->setEnabled(false);
    item(file, "mnuFExit", QStringLiteral("E&xit"), [this] { exitAtOnce(); });
    item(file, "mnuOpenProject", QStringLiteral("Open &Project"), [this] { showProjectWindow(); });
    file->addSeparator()->setObjectName(QStringLiteral("mnuSeparator"));
    m_recent = new RecentMenu(file);
    connect(m_recent, &RecentMenu::chosen, m_editor.get(), &Editor::openRecent);

    auto *options = new QMenu(QStringLiteral("&Options"), this);
    options->setObjectName(QStringLiteral("mnuOptions"));
    m_toolbarItem = options->addAction(QStringLiteral("&Toolbar"));
    m_toolbarItem->setObjectName(QStringLiteral("mnuOToolbar"));
    m_toolbarItem->setCheckable(true);
    m_toolbarItem->setChecked(true);
    connect(m_toolbarItem, &QAction::triggered, this,
            [this] { toggleToolbar(m_toolbarItem, false); });
    connect(options, &QMenu::aboutToShow, this,
            [this] { m_toolbarItem->setChecked(toolbarVisible()); });
    m_ownMenus = {file, options};
    // A hidden item is no choice: screen readers are not offered it.
    for (QMenu *m : std::as_const(m_ownMenus))
        offerOnlyShownItems(m);
    updateMenuBar();
}

void MainWindow::updateMenuBar()
{
    QMenuBar *bar = menuBar();
    auto *doc = qobject_cast<DocumentWindow *>(m_mdi ? m_mdi->activeSubWindow() : nullptr);
    const QList<QMenu *> &menus = doc ? doc->menus() : m_ownMenus;
    QList<QAction *> wanted;
    for (QMenu *m : menus)
        wanted << m->menuAction();
    if (bar->actions() == wanted)
        return;
    bar->clear();
    for (QMenu *m : menus)
        bar->addMenu(m);
}

void MainWindow::load()
{
    m_loaded = true;
    projectWindow();
    ProjectPath() = untitledProjectName();
    setWindowTitle(QStringLiteral("Corvane - ") + ProjectPath());
    m_loadedPlacement = ReadPlacement(m_store);
    startupStep("placement read");
    const AssociationResult associations = writeFileAssociations(AppDirShort());
    // Refreshing the databases is slow: never on the way to the window.
    if (associations.mimeTypesChanged)
        QTimer::singleShot(0, this, [] { updateMimeDatabaseDetached(); });
    if (associations.desktopEntriesChanged)
        QTimer::singleShot(0, this, [] { updateDesktopDatabaseDetached(); });
    startupStep("file associations");
    applyPlacement(m_loadedPlacement);
    show();
    startupStep("main window shown");
    if (ProjectWindow *w = loadedProjectWindow(); w && w->isVisible())
        placeBeside(w);
    QDir::setCurrent(AppDirShort());
    m_editor->createFirstWindow();
    startupStep("first document window");
    m_editor->RefreshRecentMenus();
    startupStep("recent files");
    m_editor->search().FindDirection = 1;
}

void MainWindow::showMainWindow()
{
    if (!m_loaded)
        load();
    else
        show();
}

bool MainWindow::placeBeside(QWidget *projectWindow)
{
    // The project window floats beside the main window until the user moves it.
    if (!m_loaded || projectWindow->testAttribute(Qt::WA_Moved))
        return false;
    // On the screen, even beside a main window as wide as the screen.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    projectWindow->move(besideMainWindow(frameGeometry(), projectWindow->frameGeometry().size(), 8,
                                         screen ? screen->availableGeometry() : QRect()));
    // A window still hidden keeps the mark until it is shown: only a window
    // shown with it asks the window manager for that place instead of one of
    // its own choosing.
    if (projectWindow->isVisible())
        projectWindow->setAttribute(Qt::WA_Moved, false);
    return true;
}

void MainWindow::showProjectWindow()
{
    ProjectWindow *w = projectWindow();
    const bool placed = placeBeside(w);
    w->show();
    if (placed)
        w->setAttribute(Qt::WA_Moved, false);
    w->raise();
}

void MainWindow::applyPlacement(const Placement &stored)
{
    // Fitted to the screen the window lands on, so no stored size or place
    // can put it out of reach.
    const QPoint storedCentre(twipsToPixels(stored.left) + twipsToPixels(stored.width) / 2,
                              twipsToPixels(stored.top) + twipsToPixels(stored.height) / 2);
    QScreen *screen = QGuiApplication::screenAt(storedCentre);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect availableTwips;
    if (screen) {
        const QRect a = screen->availableGeometry();
        availableTwips = QRect(pixelsToTwips(a.left()), pixelsToTwips(a.top()),
                               pixelsToTwips(a.width()), pixelsToTwips(a.height()));
    }
    const Placement p = clampPlacement(stored, availableTwips);
    QRect frame(twipsToPixels(p.left), twipsToPixels(p.top), twipsToPixels(p.width),
                twipsToPixels(p.height));
    QList<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens << s->geometry();
    frame = keepOnScreens(frame, screens);
    m_appliedFrame = frame;
    move(frame.topLeft());
    resize(frame.size());
}

Placement MainWindow::currentPlacement() const
{
    // The normal placement, also while minimised or maximised: the frame's
    // position and the window's size.
    QRect r = geometry();
    QPoint pos = this->pos();
    if (isMinimized() || isMaximized()) {
        r = normalGeometry();
        pos = r.topLeft() - (geometry().topLeft() - frameGeometry().topLeft());
    }
    Placement p;
    p.top = toTwips(pos.y(), m_appliedFrame.top(), m_loadedPlacement.top);
    p.left = toTwips(pos.x(), m_appliedFrame.left(), m_loadedPlacement.left);
    p.height = toTwips(r.height(), m_appliedFrame.height(), m_loadedPlacement.height);
    p.width = toTwips(r.width(), m_appliedFrame.width(), m_loadedPlacement.width);
    return p;
}

void MainWindow::setEditButtonsVisible(bool visible)
{
    for (const char *name : {"imgCutButton", "imgCopyButton", "imgPasteButton"})
        button(QString::fromLatin1(name))->setVisible(visible);
}

bool MainWindow::toolbarVisible() const
{
    return !m_toolbar->isHidden();
}

void MainWindow::toggleToolbar(QAction *item, bool fromDocumentWindow)
{
    // The item's tick was already inverted when it was triggered.
    if (fromDocumentWindow)
        m_toolbarItem->setChecked(item->isChecked());
    m_toolbar->setVisible(item->isChecked());
}

void MainWindow::clipboardOpenRequest()
{
    QClipboard *clipboard = QApplication::clipboard();
    QString path;
    if (!parseOpenRequest(clipboard->text(), &path))
        return;
    const qsizetype before = m_editor->openWindows().size();
    m_editor->OpenRequestPath = resolveOpenRequest(path);
    m_editor->OpenRequestedFile(false);
    // A request that opened nothing leaves the clipboard as it was, so the
    // request can be corrected and tried again.
    if (m_editor->openWindows().size() > before)
        clipboard->clear();
}

void MainWindow::showStatusMessage(const QString &text)
{
    m_status->showMessage(text);
}

void MainWindow::exitAtOnce()
{
    m_exiting = true;
    emit ended();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_exiting) {
        event->accept();
        return;
    }
    if (const QString error = SavePlacement(m_store, currentPlacement()); !error.isEmpty())
        showStatusMessage(error);
    if (!m_editor->closeAll()) {
        event->ignore();
        return;
    }
    event->accept();
    // Once the last document window has closed, the program ends, and every
    // other window with it.
    if (!m_editor->AnyDocumentOpen())
        emit ended();
}

} // namespace corvane
