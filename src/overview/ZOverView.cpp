/*
 * Shows the current directory's files above the schedule and turns keys, clicks, menu choices and
 * frame commands into changes of that schedule. shownEntries_ and scheduleRows_ mirror the two
 * lists line by line, so a row number holds only until the next fill, and scheduleRows_ points
 * into the schedule and has to be refilled when files leave it. Refresh is the full path: it
 * reloads the directory, fills both lists and enables the commands. News from the schedule
 * (FileRemoving, FileRepaginated, ListsChanged) is gathered into one redraw that runs from the
 * event loop. Printing, updating and falling back are done by the schedule commands; the view
 * supplies their context and printer and redraws afterwards.
 */
#include "overview/ZOverView.h"

#include "app/CommandIds.h"
#include "app/Messages.h"
#include "app/UserPrompts.h"
#include "device/CairoPrinterSource.h"
#include "dialogs/SettingsCommands.h"
#include "dialogs/ZHouseStyleDialog.h"
#include "dialogs/ZPrintProgress.h"
#include "dialogs/ZPropertyDialog.h"
#include "dialogs/ZSelectDirectoryDialog.h"
#include "dialogs/ZStatisticsDialog.h"
#include "dialogs/ZTabSettingDialog.h"
#include "engine/Drives.h"
#include "engine/FileState.h"
#include "engine/ZSourceFile.h"
#include "history/ZCurrentDirectory.h"
#include "history/ZTelltale.h"
#include "overview/EngineSchedulePrinter.h"
#include "overview/ScheduleCommands.h"
#include "overview/ScheduleStatistics.h"
#include "overview/SourceFileFacts.h"
#include "overview/ZOverListView.h"
#include "platform/QtPrintSetup.h"
#include "session/SetDirectoryTab.h"
#include "session/ZApp.h"
#include "shell/ZMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace marlinde {

namespace {

// Files take their icon number straight from the print selection or the telltale status, so this
// number shares one numbering of the icon strip with those values.
constexpr int kDirectoryIcon = 8;
constexpr int kOverviewHelp = 0x20003;

// Command ids of the overview.
enum : int {
    // The numbers also serve as text: MakeAction names an action "cmd35000" and its button is
    // named "ctl35000", from which HelpHitTest reads the number back.
    kRemove = 35000,
    kDisplay = 35001,
    kClearAll = 35002,
    kSchedule = 35003,
    kRefresh = 35004,
    kSelectAll = 35005,
    // Print, Update, Fallback, the parent directory and Statistics have no action made by this
    // view. Their menu lines are the frame's actions, and HandleCommand takes them when they
    // arrive.
    kPrint = 57607,
    kUpdate = 57609,
    kFallback = 32853,
    kChangeDirectory = 32788,
    kToParent = 32811,
    kTabSetting = 32814,
    kStatistics = 32852,
    kFilterAll = 32795,
    kFilterStandard = 32796,
    kFilterSpecific = 32797,
    kToPrint = 32798,
    kGroupByExtension = 32804,
    kPopupSchedule = 32858,
    kPopupDisplay = 32859,
    kPopupListFiles = 32860,
    kPopupProperties = 32861,
    kPopupRemoveFiles = 32862,
    kPopupRemove = 32863,
};

// The wait cursor for as long as it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors as a stack, so each set needs exactly one restore; a copy would
    // restore twice and take off a cursor set by someone else.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The root already ends in the separator: "/" and "usr" give "/usr", "/usr" and "lib" give
// "/usr/lib".
std::string JoinPath(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// "/usr/lib" gives "/usr". A slash at position 0 ("/usr") and a text without a slash both give the
// root, so the result is not empty for these.
std::string ParentPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A screen font from its stored description; values read from the profile
// may be anything, so the size is kept to what a list can show.
QFont ListFont(const StoredFont& stored) {
    QFont font(Q(stored.face));
    // The height counts twentieths of a point and its sign is ignored: -200 gives 10 points. A
    // height of 0 falls back to 8, and 2000 would be 100 points but is held at 48.
    const double points = std::abs(static_cast<double>(stored.height)) / 20.0;
    font.setPointSizeF(std::clamp(points > 0 ? points : 8.0, 4.0, 48.0));
    font.setWeight(stored.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(stored.italic);
    return font;
}

// The key bytes and text of an entry, to find it among scheduled files.
std::string IdentityOf(const ZFileEntry& entry) {
    // Built from iterators, the string keeps zero bytes of the key. FillFileListBox uses it as a
    // map key and RedrawFileLine compares it, so both must go through this function to agree on
    // what the same file is.
    const auto key = entry.Key();
    return std::string(key.begin(), key.end()) + entry.Text();
}

// "No files", "One file", "3 files" from this directory "is"/"are" scheduled.
std::string DirectoryState(std::size_t files) {
    // 32 characters hold the longest case: 20 digits of a 64-bit count, " files" and the closing
    // zero make 27. The verb goes with the number, so one file takes "is" while none takes "are".
    char count[32];
    if (files == 0)
        std::snprintf(count, sizeof count, "No files");
    else if (files == 1)
        std::snprintf(count, sizeof count, "One file");
    else
        std::snprintf(count, sizeof count, "%zu files", files);
    return FormatMessage(MessageId::ScheduledCount, count, files == 1 ? "is" : "are");
}

} // namespace

// Refresh comes last because it fills the lists and, through UpdateCommands, uses actions by
// pointer without a test; the controls must exist by then. No frame can have set setTitle yet, so
// the first title is just kept in title_, where the frame reads it.
ZOverView::ZOverView(ZApp& app, ZOverview& overview, QWidget* parent)
    : QWidget(parent), app_(app), overview_(overview) {
    setObjectName("ZOverView");
    BuildControls();
    BuildPopupMenus();
    Observe(overview_.schedule());
    Refresh();
}

ZOverView::~ZOverView() = default;

// Registers the action in actions_ under its id, where Action, HandleCommand and the button
// builder find it. A second call with the same id would replace the entry. A null handler leaves
// the action unconnected.
QAction* ZOverView::MakeAction(int id, const QString& text, const QKeySequence& shortcut,
                               void (ZOverView::*handler)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QStringLiteral("cmd%1").arg(id));
    if (const char* prompt = CommandPrompt(id)) {
        action->setStatusTip(QString::fromUtf8(prompt));
        action->setWhatsThis(QString::fromUtf8(prompt));
    }
    // A shortcut with this context works through the widget the action was added to, hence
    // addAction. It answers while the focus is in this view or one of its children, which leaves
    // the same keys free in the editing windows.
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    if (handler)
        connect(action, &QAction::triggered, this, handler);
    actions_[id] = action;
    return action;
}

// Gives null for an id that was not made here. UpdateCommands and PreparePopup use the result
// without a test, so the ids they name have to be made in BuildControls or BuildPopupMenus.
QAction* ZOverView::Action(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// The actions come first, because the push buttons below take their text, prompt and enabled state
// from them.
void ZOverView::BuildControls() {
    // Accelerator table 3; the buttons' own mnemonics would clash (Refresh
    // and Remove share "R"), so the keys belong to the commands alone.
    MakeAction(kRefresh, "&Refresh", QKeySequence("Alt+R"), &ZOverView::OnRefresh);
    MakeAction(kSelectAll, "S&elect All", QKeySequence("Alt+E"), &ZOverView::OnSelectAll);
    MakeAction(kSchedule, "&Schedule", QKeySequence("Alt+S"), &ZOverView::OnSchedule);
    MakeAction(kDisplay, "&Display", QKeySequence("Alt+D"), &ZOverView::OnDisplay);
    MakeAction(kRemove, "&Remove", QKeySequence("Alt+M"), &ZOverView::OnRemove);
    MakeAction(kClearAll, "&Clear All", QKeySequence("Alt+C"), &ZOverView::OnClearAll);
    MakeAction(kChangeDirectory, "&Change Directory...", {}, &ZOverView::OnChangeDirectory);
    MakeAction(kTabSetting, "&Directory Tab Setting ...", {}, &ZOverView::OnTabSetting);
    MakeAction(command::kSpecificWildcards, "Specific &Wildcards...", {},
               &ZOverView::OnSpecificWildcards);
    MakeAction(command::kStandardExtensions, "&Standard  Extensions...", {},
               &ZOverView::OnStandardExtensions);
    MakeAction(command::kExtensionAttributes, "&Extension Attributes...", {},
               &ZOverView::OnExtensionAttributes);
    MakeAction(command::kColors, "&Colors", {}, &ZOverView::OnColors);
    MakeAction(command::kPageSetup, "P&age Setup...", {}, &ZOverView::OnPageSetup);
    MakeAction(command::kPrintSetup, "P&rint  Setup...", {}, &ZOverView::OnPrintSetup);
    filterGroup_ = new QGroupBox(this);
    auto* filterLayout = new QVBoxLayout(filterGroup_);
    all_ = new QRadioButton("&All", filterGroup_);
    standard_ = new QRadioButton("Sta&ndard", filterGroup_);
    specific_ = new QRadioButton("Spe&cific", filterGroup_);
    toPrint_ = new QCheckBox("To &print", filterGroup_);
    // Alt+C is Clear All's key (accelerator table 3), which wins over the
    // button's mnemonic as it would in the template.
    specific_->setShortcut(QKeySequence());
    // The buttons carry the ids of the frame's option commands, so that a button and its menu line
    // show the same prompt.
    const std::pair<QAbstractButton*, int> filters[] = {{all_, kFilterAll},
                                                        {standard_, kFilterStandard},
                                                        {specific_, kFilterSpecific},
                                                        {toPrint_, kToPrint}};
    for (const auto& [button, id] : filters) {
        button->setObjectName(QStringLiteral("ctl%1").arg(id));
        if (const char* prompt = CommandPrompt(id)) {
            button->setStatusTip(QString::fromUtf8(prompt));
            button->setWhatsThis(QString::fromUtf8(prompt));
        }
        filterLayout->addWidget(button);
        // The filters are the application's option commands; the button
        // shows the setting again afterwards (choosing the one already set
        // does nothing).
        connect(button, &QAbstractButton::clicked, this, [this, id = id] {
            // Qt sends clicked for a user's click but not for setChecked, so putting the buttons
            // back with SetFilterButtons afterwards does not start this handler again.
            if (id == kToPrint)
                OnToPrint();
            else
                OnFilter(id == kFilterAll        ? ZApp::kDisplayAll
                         : id == kFilterStandard ? ZApp::kDisplayStandard
                                                 : ZApp::kDisplaySpecific);
            SetFilterButtons();
        });
        controls_.push_back(button);
    }
    controls_.push_back(filterGroup_);

    fileList_ = new ZOverListView(ZOverListView::Kind::Files, this);
    // HelpHitTest turns the digits after "ctl" into a help number, so the two lists need numbered
    // names as well.
    fileList_->setObjectName("ctl1023");
    scheduleList_ = new ZOverListView(ZOverListView::Kind::Schedule, this);
    scheduleList_->setObjectName("ctl1024");
    const QFont font = ListFont(app_.font(FontId::Small));
    fileList_->SetListFont(font);
    scheduleList_->SetListFont(font);
    // Room for a name of eight and three wide letters plus the icon, measured in the font the
    // lists have just been given. In the schedule list this stays the start of the second column;
    // in the file list it is a first value that FillFileListBox replaces by the widest name.
    const int firstColumn =
        QFontMetrics(font).horizontalAdvance("mmmmmmmm.mmm ") + fileList_->IconSide() + 4;
    scheduleList_->SetSecondColumn(firstColumn);
    fileList_->SetColumnWidth(firstColumn);

    // Each push button is a face of the action with the same id: a click triggers the action, and
    // a change of the action copies its enabled state to the button. Enabling code therefore deals
    // with actions alone. The shortcut is emptied after the text is set, because Qt makes one from
    // the "&" in the text.
    auto button = [this](int id) {
        QAction* action = Action(id);
        auto* b = new QPushButton(action->text(), this);
        b->setShortcut(QKeySequence()); // the command holds the key
        b->setObjectName(QStringLiteral("ctl%1").arg(id));
        b->setAutoDefault(false);
        // The command's prompt: the status line while the mouse is over it,
        // and context help.
        b->setStatusTip(action->statusTip());
        b->setWhatsThis(action->whatsThis());
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
        return b;
    };
    QPushButton* refresh = button(kRefresh);
    QPushButton* selectAll = button(kSelectAll);
    QPushButton* schedule = button(kSchedule);
    QPushButton* display = button(kDisplay);
    QPushButton* remove = button(kRemove);
    QPushButton* clearAll = button(kClearAll);
    for (QWidget* w : std::initializer_list<QWidget*>{fileList_, refresh, selectAll, schedule,
                                                      scheduleList_, display, remove, clearAll})
        controls_.push_back(w);

    // Sizes in dialog units of the template, from the font.
    const QFontMetrics metrics(QWidget::font());
    // A horizontal unit is a quarter of the average character width and a vertical one an eighth
    // of the line height. With 8 by 16 pixels the file list gets at least 127 * 8 / 4 = 254 by 90
    // * 16 / 8 = 180. The lower bound of 1 keeps the sizes from falling to zero.
    const int du_x = std::max(1, metrics.averageCharWidth());
    const int du_y = std::max(1, metrics.height());
    fileList_->setMinimumSize(127 * du_x / 4, 90 * du_y / 8);
    scheduleList_->setMinimumSize(127 * du_x / 4, 46 * du_y / 8);
    scheduleList_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The fixed height together with the row stretch below gives extra window height to the file
    // list; the schedule list grows in width alone.
    scheduleList_->setFixedHeight(46 * du_y / 8);

    auto* upperButtons = new QVBoxLayout;
    upperButtons->addWidget(filterGroup_);
    upperButtons->addWidget(refresh);
    upperButtons->addWidget(selectAll);
    upperButtons->addWidget(schedule);
    upperButtons->addStretch(1);
    auto* lowerButtons = new QVBoxLayout;
    lowerButtons->addWidget(display);
    lowerButtons->addWidget(remove);
    lowerButtons->addWidget(clearAll);
    lowerButtons->addStretch(1);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(du_x / 2, du_y / 4, du_x / 2, du_y / 4);
    grid->addLayout(upperButtons, 0, 0);
    grid->addWidget(fileList_, 0, 1);
    grid->addLayout(lowerButtons, 1, 0);
    grid->addWidget(scheduleList_, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 0);
    grid->setColumnStretch(1, 1);
    // The first size is the smallest.
    setMinimumSize(grid->sizeHint());

    // Tab order as the template lists the controls.
    QWidget::setTabOrder(all_, standard_);
    // Each call puts its second widget directly after its first, so the calls form one chain and
    // must stay in this order; a control added later has to be linked in on both sides.
    QWidget::setTabOrder(standard_, specific_);
    QWidget::setTabOrder(specific_, toPrint_);
    QWidget::setTabOrder(toPrint_, fileList_);
    QWidget::setTabOrder(fileList_, refresh);
    QWidget::setTabOrder(refresh, selectAll);
    QWidget::setTabOrder(selectAll, schedule);
    QWidget::setTabOrder(schedule, scheduleList_);
    QWidget::setTabOrder(scheduleList_, display);
    QWidget::setTabOrder(display, remove);
    QWidget::setTabOrder(remove, clearAll);

    // The lists decide nothing themselves: they report keys, clicks and right clicks here. A key
    // handler's true means that the key was used up.
    fileList_->onKey = [this](QKeyEvent* e) { return FileListKey(e); };
    fileList_->onClicked = [this](int row) { FileListClicked(row); };
    fileList_->onDoubleClicked = [this](int row) { FileListDoubleClicked(row); };
    fileList_->onContextMenu = [this](int row, const QPoint& at) {
        ContextMenu(fileList_, row, at);
    };
    scheduleList_->onKey = [this](QKeyEvent* e) { return ScheduleListKey(e); };
    scheduleList_->onClicked = [this](int) { UpdateCommands(); };
    scheduleList_->onDoubleClicked = [this](int row) { ScheduleListDoubleClicked(row); };
    scheduleList_->onContextMenu = [this](int row, const QPoint& at) {
        ContextMenu(scheduleList_, row, at);
    };
    // Selection changes made by code arrive here as well as those of the user, so the commands
    // follow both.
    connect(fileList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateCommands(); });
    connect(scheduleList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateCommands(); });
}

// The handlers behind these lines read popupList_ and popupRow_, or the property texts, all of
// which PreparePopup stores before a menu is shown.
void ZOverView::BuildPopupMenus() {
    fileMenu_ = new QMenu(this);
    fileMenu_->setObjectName("menu141");
    fileMenu_->addAction(
        MakeAction(kPopupDisplay, "Display\tDbl Clk", {}, &ZOverView::OnPopupDisplay));
    fileMenu_->addAction(MakeAction(kPopupSchedule, "Schedule", {}, &ZOverView::OnPopupSchedule));
    fileMenu_->addAction(MakeAction(kPopupRemove, "Remove", {}, &ZOverView::OnPopupRemove));
    fileMenu_->addSeparator();
    fileMenu_->addAction(
        MakeAction(kPopupProperties, "Properties...", {}, &ZOverView::ShowProperties));
    directoryMenu_ = new QMenu(this);
    directoryMenu_->setObjectName("menu142");
    directoryMenu_->addAction(
        MakeAction(kPopupListFiles, "List Files\tDbl Clk", {}, &ZOverView::OnPopupListFiles));
    directoryMenu_->addAction(
        MakeAction(kPopupRemoveFiles, "Remove files", {}, &ZOverView::OnPopupRemoveFiles));
    directoryMenu_->addSeparator();
    // Properties is one action in two menus. It is fetched here instead of made again, since
    // making it again would replace the registered one.
    directoryMenu_->addAction(Action(kPopupProperties));
}

// The two numbers are those PreparePopup returns. Its 0, for a click on no line, gives null here
// and ContextMenu then shows nothing.
QMenu* ZOverView::PopupMenu(int id) const {
    return id == 141 ? fileMenu_ : id == 142 ? directoryMenu_ : nullptr;
}

// ---------------------------------------------------------------- the frame

void ZOverView::SetFrame(ZMainFrame* frame) {
    // The menus hold actions of the frame they were built for, so a change of frame drops them and
    // the next FrameMenus call builds new ones.
    frame_ = frame;
    qDeleteAll(menus_);
    menus_.clear();
    if (frame_) {
        setDescription = [frame](const QString& text) { frame->SetDescription(text); };
        // The line worked out while the view had no frame went nowhere, so it is sent again now
        // that there is a receiver.
        SetDescriptionLine();
    }
}

// Built on the first call that finds a frame, then kept. Without a frame the result is an empty
// list that is not taken as built, so a later call can still build the menus.
QList<QMenu*> ZOverView::FrameMenus() {
    if (!menus_.isEmpty() || !frame_)
        return menus_;
    // Two sources feed the menus: the frame's actions, shared with other windows, and this view's
    // own. An id asked of the wrong source may give null, and add then leaves the line out without
    // a word.
    auto shared = [this](int id) { return frame_->Action(id); };
    auto add = [](QMenu* menu, QAction* action) {
        if (action)
            menu->addAction(action);
    };
    auto* file = new QMenu("&File", this);
    file->setObjectName("menu3");
    add(file, Action(kChangeDirectory));
    add(file, shared(kToParent));
    add(file, Action(kTabSetting));
    file->addSeparator();
    add(file, shared(kPrint));
    add(file, shared(kUpdate));
    add(file, shared(kFallback));
    file->addSeparator();
    add(file, shared(32837)); // Editor Setup
    file->addSeparator();
    add(file, shared(ZMainFrame::kExit));
    auto* options = new QMenu("&Options", this);
    options->setObjectName("menu3Options");
    for (int id : {kFilterAll, kFilterStandard, kFilterSpecific, kToPrint})
        add(options, shared(id));
    options->addSeparator();
    add(options, shared(kGroupByExtension));
    options->addSeparator();
    add(options, Action(command::kSpecificWildcards));
    add(options, Action(command::kStandardExtensions));
    add(options, Action(command::kExtensionAttributes));
    options->addSeparator();
    add(options, shared(command::kMonochrome));
    add(options, Action(command::kColors));
    options->addSeparator();
    add(options, Action(command::kPageSetup));
    add(options, Action(command::kPrintSetup));
    auto* view = new QMenu("&View", this);
    view->setObjectName("menu3View");
    add(view, shared(ZMainFrame::kViewToolbar));
    add(view, shared(ZMainFrame::kViewStatusBar));
    view->addSeparator();
    add(view, shared(command::kReportSoft));
    add(view, shared(32818)); // Next Soft Page: a walk from the start of the schedule
    auto* help = new QMenu("&Help", this);
    help->setObjectName("menu3Help");
    add(help, shared(kStatistics));
    add(help, shared(ZMainFrame::kContextHelp));
    help->addSeparator();
    add(help, shared(ZMainFrame::kAbout));
    menus_ = {file, options, view, frame_->MakeWindowMenu(this), help};
    return menus_;
}

// True tells the caller that the command was taken. The cases listed have no action here; anything
// else is looked up among the view's own actions, so a new command made with MakeAction works
// without a case of its own.
bool ZOverView::HandleCommand(int commandId) {
    switch (commandId) {
    case kPrint:
        OnPrint();
        return true;
    case kUpdate:
        OnUpdate();
        return true;
    case kFallback:
        OnFallback();
        return true;
    case kToParent:
        OnToParent();
        return true;
    case kStatistics:
        ShowStatistics(app_, overview_.schedule(), this);
        return true;
    default:
        if (QAction* own = Action(commandId)) {
            own->trigger();
            return true;
        }
        return false;
    }
}

// The counterpart of HandleCommand for the frame's actions: true means that the enabled state was
// set here, false leaves the action to the caller.
bool ZOverView::UpdateCommand(int commandId, QAction& action) {
    const ZCurrentDirectory& current = app_.currentDirectory();
    switch (commandId) {
    case kPrint:
        action.setEnabled(static_cast<bool>(SelectedScheduleEntry()));
        return true;
    case kUpdate:
        // An update writes records into the directories of the scheduled files, so at least one of
        // those must be writable; OnUpdate tests the same two conditions again.
        action.setEnabled(overview_.writableDirectories() > 0 &&
                          static_cast<bool>(SelectedScheduleEntry()));
        return true;
    case kFallback:
        action.setEnabled(current.AutosaveExists());
        return true;
    case kToParent:
        action.setEnabled(!current.Path().empty() && !current.IsRoot());
        return true;
    default:
        return false;
    }
}

void ZOverView::ReleaseSchedule() {
    // The pointer goes first and the list is refilled directly after Clear, because lastScheduled_
    // and scheduleRows_ point to objects owned by the schedule. The file icons come last, since
    // they ask the schedule what is still in it.
    lastScheduled_ = nullptr;
    overview_.schedule().Clear();
    FillScheduleListBox({});
    RedrawFileIcons();
}

// ---------------------------------------------------------------- enabling

void ZOverView::UpdateCommands() {
    const std::vector<int> selected = fileList_->SelectedRows();
    const ScheduleEntry scheduleSelected = SelectedScheduleEntry();
    // A single selected line must be a file. With several selected the kinds are not looked at
    // here, because OnSchedule passes over directories.
    const bool oneFile =
        selected.size() == 1 && FileEntryAt(selected[0]) && FileEntryAt(selected[0])->IsFile();
    Action(kSelectAll)->setEnabled(overview_.filesShown() > 0);
    for (int id : {command::kExtensionAttributes, command::kColors})
        Action(id)->setEnabled(SettingsCommandEnabled(id, app_));
    Action(kSchedule)->setEnabled(oneFile || selected.size() > 1);
    // Display needs a file, while Remove also accepts a directory line and then takes all of that
    // directory off.
    Action(kDisplay)->setEnabled(scheduleSelected && !scheduleSelected.IsDirectory());
    Action(kRemove)->setEnabled(static_cast<bool>(scheduleSelected));
    Action(kClearAll)->setEnabled(!overview_.schedule().Empty());
}

// With the bits for All and Specific both set, All is shown; with Standard and Specific, Standard.
// The to-print bit is independent of these three.
void ZOverView::SetFilterButtons() {
    const int display = app_.fileDisplay();
    // The profile value may be anything: the lowest filter bit set wins, and
    // none set reads as Standard, as the file list is filtered.
    const bool isAll = display & ZApp::kDisplayAll;
    const bool isSpecific =
        !isAll && !(display & ZApp::kDisplayStandard) && (display & ZApp::kDisplaySpecific);
    // Exactly one of the three values is true. That matters because Qt refuses to uncheck the
    // checked button of an exclusive set: the old one goes off when the new one goes on.
    all_->setChecked(isAll);
    specific_->setChecked(isSpecific);
    standard_->setChecked(!isAll && !isSpecific);
    toPrint_->setChecked(display & ZApp::kDisplayToPrint);
}

// ---------------------------------------------------------------- the lists

static ZScheduleDirectory* CurrentScheduleDirectoryOf(const ZOverview& overview, const ZApp& app) {
    // An empty schedule skips the search, which leaves the common case without a lookup.
    const std::string& path = app.currentDirectory().Path();
    return overview.schedule().Empty() ? nullptr : overview.FindScheduleDirectory(path);
}

// The pointer leads into shownEntries_, which FillFileListBox replaces. A caller that goes on to
// schedule or to change the directory copies the entry first.
const ZFileEntry* ZOverView::FileEntryAt(int row) const {
    if (row < 0 || row >= static_cast<int>(shownEntries_.size()))
        return nullptr;
    return &shownEntries_[static_cast<std::size_t>(row)];
}

// A row out of range, -1 included, gives the empty entry, which tests as false; callers rely on
// that instead of checking the row.
ScheduleEntry ZOverView::ScheduleEntryAt(int row) const {
    if (row < 0 || row >= static_cast<int>(scheduleRows_.size()))
        return {};
    return scheduleRows_[static_cast<std::size_t>(row)];
}

ScheduleEntry ZOverView::SelectedScheduleEntry() const {
    const std::vector<int> rows = scheduleList_->SelectedRows();
    return rows.empty() ? ScheduleEntry{} : ScheduleEntryAt(rows.front());
}

// Gives -1 when the entry has no line. Callers use the answer to find out whether a file is still
// shown before they touch the list.
int ZOverView::ScheduleRowOf(ScheduleEntry entry) const {
    for (std::size_t i = 0; i < scheduleRows_.size(); ++i)
        if (scheduleRows_[i] == entry)
            return static_cast<int>(i);
    return -1;
}

bool ZOverView::IsScheduled(const ZFileEntry& entry) const {
    return entry.IsFile() && overview_.FindScheduledFile(entry) != nullptr;
}

// The schedule has precedence over the telltale: a state other than 0 is the icon of a scheduled
// file, and 0 means not scheduled, so the recorded status is shown. Directories keep the directory
// icon.
OverListItem ZOverView::FileItem(const ZFileEntry& entry) const {
    OverListItem item{Q(entry.Text()), kDirectoryIcon, {}};
    if (entry.IsFile()) {
        const int scheduled = overview_.ScheduledState(entry);
        item.icon = scheduled != 0 ? scheduled : static_cast<int>(app_.telltale().Status(entry));
    }
    return item;
}

void ZOverView::FillFileListBox() {
    // A copy, so that row n of the list and shownEntries_[n] stay a pair even if the overview's
    // own list is filled again before the next redraw.
    shownEntries_ = overview_.fileList();
    // The scheduled files of this directory, found once for the whole list.
    std::unordered_map<std::string, int> scheduled;
    if (const ZScheduleDirectory* dir = CurrentScheduleDirectoryOf(overview_, app_))
        for (const auto& f : dir->files)
            scheduled.emplace(IdentityOf(f->entry), ScheduledPrintSelection(*f));
    const ZTelltale& telltale = app_.telltale();
    const QFontMetrics metrics(fileList_->font());
    int widest = 0;
    std::vector<OverListItem> items;
    items.reserve(shownEntries_.size());
    for (const ZFileEntry& entry : shownEntries_) {
        OverListItem item{Q(entry.Text()), kDirectoryIcon, {}};
        if (entry.IsFile()) {
            // With nothing scheduled the test for an empty map saves building an identity string
            // for each file in the list.
            const auto it = scheduled.empty() ? scheduled.end() : scheduled.find(IdentityOf(entry));
            item.icon =
                it != scheduled.end() ? it->second : static_cast<int>(telltale.Status(entry));
        }
        widest = std::max(widest, metrics.horizontalAdvance(item.text));
        items.push_back(std::move(item));
    }
    // The column holds the widest name, the icon and 12 pixels of space: a name of 80 and an icon
    // of 16 give 108.
    fileList_->SetColumnWidth(widest + fileList_->IconSide() + 12);
    fileList_->lines().SetItems(std::move(items));
    // The anchor is a row number of the list just replaced and would point at some other file now.
    anchor_ = -1;
}

// Does nothing when the file has no line here, for example because it belongs to another directory
// or the filter hides it.
void ZOverView::RedrawFileLine(const ZFileEntry& entry) {
    for (std::size_t i = 0; i < shownEntries_.size(); ++i)
        if (shownEntries_[i].IsFile() && IdentityOf(shownEntries_[i]) == IdentityOf(entry)) {
            fileList_->lines().SetItem(static_cast<int>(i), FileItem(shownEntries_[i]));
            return;
        }
}

void ZOverView::FillScheduleListBox(ScheduleEntry select) {
    // This fill does the work of a waiting redraw, so the timer of RedrawLater will find the flag
    // cleared and return.
    redrawPending_ = false;
    std::vector<ScheduleEntry> rows;
    std::vector<OverListItem> items;
    // rows and items grow together: a directory line with a null file, then one line per file. Row
    // n of the list is therefore scheduleRows_[n], which every lookup by row depends on.
    for (const auto& dir : overview_.schedule().Directories()) {
        rows.push_back({dir.get(), nullptr});
        items.push_back({Q(dir->path), kDirectoryIcon, {}});
        for (const auto& file : dir->files) {
            rows.push_back({dir.get(), file.get()});
            items.push_back({Q(file->entry.Text()), ScheduledPrintSelection(*file),
                             Q(ScheduledSelectionText(*file))});
        }
    }
    // The row table is replaced before the lines, so that whatever reacts to the change in the
    // list looks up entries of the schedule as it is now.
    scheduleRows_ = std::move(rows);
    scheduleList_->lines().SetItems(std::move(items));
    const int row = ScheduleRowOf(select);
    if (row >= 0 && select) {
        // NoUpdate moves the current line without touching the selection; SetSelected then
        // selects. An entry that has left the schedule gives row -1 and nothing is selected.
        scheduleList_->selectionModel()->setCurrentIndex(scheduleList_->lines().index(row),
                                                         QItemSelectionModel::NoUpdate);
        scheduleList_->SetSelected(row, true);
    }
}

// The counts depend on the size of the window, the font and the column width. They are therefore
// taken again after a resize, after a fill and before a key is handled.
void ZOverView::ComputeItemsPerPage() {
    itemsPerColumn_ = fileList_->ItemsPerColumn();
    itemsPerPage_ = fileList_->VisibleItems();
    scheduleItemsPerPage_ = scheduleList_->VisibleItems();
}

// The text is kept in description_ even when nobody is there to show it.
void ZOverView::SetDescriptionLine() {
    description_ = Q(overview_.DescriptionLine());
    if (setDescription)
        setDescription(description_);
}

void ZOverView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ComputeItemsPerPage();
    SetDescriptionLine();
}

// ---------------------------------------------------------------- operations

void ZOverView::Refresh() {
    // Cleared before the work, not after it: a message shown below can take the user to another
    // program and back, and the request that OnApplicationActive then leaves must survive this
    // run.
    refreshOnActivation_ = false;
    ZCurrentDirectory& current = app_.currentDirectory();
    const std::string& path = current.Get();
    title_ = Q(path);
    if (setTitle)
        setTitle(title_);
    SetFilterButtons();
    // A result other than 0 is a failure to be named with the path. The refresh goes on
    // regardless, so that the lists show what the overview now holds.
    if (const int failed = overview_.FillFileList())
        app_.prompts().Notify(MessageOf(failed), path);
    FillFileListBox();
    ComputeItemsPerPage();
    SetDescriptionLine();
    // Read before the schedule list is filled, since the row it is found by belongs to the present
    // lines.
    const ScheduleEntry selected = SelectedScheduleEntry();
    // Sorting is repeated when the grouping differs from the one last used; cachedOrder_ remembers
    // that one.
    if (!overview_.schedule().Empty() && app_.groupByExtension() != cachedOrder_)
        overview_.ResortSchedule();
    cachedOrder_ = app_.groupByExtension();
    // The schedule's icons and pages follow the telltale just loaded.
    FillScheduleListBox(selected);
    fileList_->setFocus();
    UpdateCommands();
}

void ZOverView::ChangeDirectory(const std::string& path) {
    app_.currentDirectory().Set(path);
    Refresh();
}

void ZOverView::RemoveSelected(bool refresh) {
    const ScheduleEntry entry = SelectedScheduleEntry();
    if (!entry)
        return;
    const int row = ScheduleRowOf(entry);
    lastScheduled_ = nullptr;
    overview_.RemoveScheduled(entry);
    overview_.ResortSchedule();
    FillScheduleListBox({});
    const int count = scheduleList_->Count();
    if (count > 0) {
        const int at = std::min(row, count - 1);
        scheduleList_->selectionModel()->setCurrentIndex(scheduleList_->lines().index(at),
                                                         QItemSelectionModel::NoUpdate);
        scheduleList_->SetSelected(at, true);
    }
    if (refresh) {
        Refresh();
    } else {
        RedrawFileIcons();
        UpdateCommands();
    }
    // This has to come last, because Refresh gives the focus to the file list. With no lines left
    // the focus stays where it is.
    if (count > 0)
        scheduleList_->setFocus();
}

void ZOverView::ShowScheduledFile(const ZScheduledFile& file) {
    // Rewrites one line in place and selects it, which is enough when the file's pages to print
    // have changed but its position has not. A file without a line is ignored.
    const int row = ScheduleRowOf(overview_.schedule().EntryOf(file));
    if (row < 0)
        return;
    scheduleList_->lines().SetItem(row, {Q(file.entry.Text()), ScheduledPrintSelection(file),
                                         Q(ScheduledSelectionText(file))});
    scheduleList_->ClearSelection();
    scheduleList_->selectionModel()->setCurrentIndex(scheduleList_->lines().index(row),
                                                     QItemSelectionModel::NoUpdate);
    scheduleList_->SetSelected(row, true);
    UpdateCommands();
}

void ZOverView::RemoveScheduledFile(const ZScheduledFile& file) {
    // Removal works on the selection, so the file's line is selected first and RemoveSelected does
    // the rest.
    const int row = ScheduleRowOf(overview_.schedule().EntryOf(file));
    if (row < 0)
        return;
    scheduleList_->ClearSelection();
    scheduleList_->SetSelected(row, true);
    RemoveSelected(false);
}

void ZOverView::BringToFront() {
    if (raiseFrame)
        raiseFrame();
}

void ZOverView::FileRemoving(ZScheduledFile& file) {
    // Called for a file that is leaving. The test for the last file of a directory reads the
    // directory's list as empty, so it counts on the file having been taken out of that list while
    // the object itself is still there.
    if (lastScheduled_ == &file)
        lastScheduled_ = nullptr;
    // Its lines go at once (and its directory's with its last file), so that
    // no line leads to a file or directory that is gone.
    const bool lastOfDirectory = file.directory && file.directory->files.empty();
    // Walking backwards keeps the rows still to be looked at from shifting when one is erased. The
    // table and the list lose the same row in the same step, or their pairing would be lost.
    for (int row = static_cast<int>(scheduleRows_.size()) - 1; row >= 0; --row) {
        const ScheduleEntry e = scheduleRows_[static_cast<std::size_t>(row)];
        if (e.file == &file || (lastOfDirectory && e.directory == file.directory && !e.file)) {
            scheduleRows_.erase(scheduleRows_.begin() + row);
            scheduleList_->lines().RemoveRow(row);
        }
    }
    RedrawLater();
}

void ZOverView::FileRepaginated(ZScheduledFile& file) {
    // An open display of the file is laid out again at once, since its pages are new, while the
    // lists can wait for the common redraw.
    if (relayoutFileDisplay)
        relayoutFileDisplay(file);
    RedrawLater();
}

void ZOverView::ListsChanged() {
    RedrawLater();
}

void ZOverView::RedrawLater() {
    // Gathers a burst of changes into one redraw: five files removed by one command set one timer,
    // which fires when control is back in the event loop. The timer is tied to this view and does
    // not fire once the view is gone.
    if (redrawPending_)
        return;
    redrawPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!redrawPending_)
            return; // drawn anew already
        // The selection is read at this moment, when the lines that went have already been taken
        // out by FileRemoving.
        FillScheduleListBox(SelectedScheduleEntry());
        RedrawFileIcons();
        UpdateCommands();
    });
}

void ZOverView::RedrawFileIcons() {
    for (std::size_t i = 0; i < shownEntries_.size(); ++i) {
        OverListItem item = FileItem(shownEntries_[i]);
        // Lines whose icon stays the same are left alone, so a redraw after a small change touches
        // few lines.
        if (item.icon != fileList_->lines().Item(static_cast<int>(i)).icon)
            fileList_->lines().SetItem(static_cast<int>(i), std::move(item));
    }
}

void ZOverView::OnActivated() {
    if (refreshOnActivation_) {
        // Forgets the sorting last used, so that Refresh takes the grouping as changed and sorts a
        // schedule that is not empty again.
        cachedOrder_ = -1;
        Refresh();
    } else {
        SetDescriptionLine();
        // An editing window may have changed the pages to print of the selected file in the
        // meantime, so its line is written anew.
        if (const ScheduleEntry e = SelectedScheduleEntry(); e && e.file)
            ShowScheduledFile(*e.file);
    }
    fileList_->setFocus();
}

void ZOverView::OnApplicationActive(bool active) {
    if (!active) {
        // Other programs may now save the file kept open for display.
        CloseScheduledSource(app_.pagination());
        return;
    }
    const bool removed = overview_.RevalidateSchedule();
    // Set before the overview is raised, so that an activation caused by raising it finds the
    // request. If OnActivated runs below, its refresh clears the flag and a later activation takes
    // the short path.
    refreshOnActivation_ = true;
    if (removed)
        BringToFront();
    // The overview shown in front refreshes at once; behind an editing window
    // it does when it becomes active.
    const QMdiSubWindow* frame = nullptr;
    for (QWidget* w = parentWidget(); w && !frame; w = w->parentWidget())
        frame = qobject_cast<QMdiSubWindow*>(w);
    // A view outside an MDI frame counts as being in front, and so it refreshes at once.
    const bool inFront = frame == nullptr || frame->mdiArea() == nullptr ||
                         frame->mdiArea()->activeSubWindow() == frame;
    if (inFront)
        OnActivated();
}

void ZOverView::OpenPath(const std::string& given) {
    std::string text = given;
    // For a text of blanks alone the search finds nothing and the erase takes away the whole text,
    // which then fails the test for a path below.
    text.erase(0, text.find_first_not_of(' '));
    PathStatus status;
    // A name with blanks is a name here: the text is cut at the first blank
    // only when it does not name a file as it stands.
    if (!GetPathStatus(text, status) || !status.isRegularFile) {
        // "/tmp/a.c 5" becomes "/tmp/a.c" if no file has the longer name. Without a blank the text
        // stays as it is.
        text = text.substr(0, text.find(' '));
        GetPathStatus(text, status);
    }
    bool opened = false;
    // A relative name is not opened, since nothing here says what it would be relative to; the
    // overview is brought to the front instead.
    if (!text.empty() && text[0] == '/' && status.isRegularFile) {
        const std::string dir = ParentPath(text);
        const std::string name = text.substr(text.rfind('/') + 1);
        // Both sides are compared in normalized form, so a file of the directory already shown
        // does not cause it to be loaded again.
        if (ZCurrentDirectory::Normalize(dir) != app_.currentDirectory().Path())
            ChangeDirectory(dir);
        // The directory is searched afresh instead of looking in shownEntries_, where the current
        // filter may hide the file asked for.
        std::vector<ZFileEntry> found;
        ZFileEntry::SearchDirectory(app_.currentDirectory().Path(), kAttrReadOnly | kAttrArchive,
                                    found);
        for (const ZFileEntry& entry : found) {
            if (!entry.IsFile() || entry.realName != name)
                continue;
            // Scheduling may end without the file on the schedule; then opened stays false and the
            // overview comes forward, so the request still has a visible effect.
            if (ScheduleEntryOfList(entry, true) == ScheduleResult::Scheduled)
                if (ZScheduledFile* file = overview_.FindScheduledFile(entry)) {
                    OpenDisplay(*file);
                    opened = true;
                }
            break;
        }
    }
    if (!opened)
        BringToFront();
}

int ZOverView::WindowHelpContext() const {
    return kOverviewHelp;
}

int ZOverView::HelpHitTest(const QPoint& point) const {
    for (QWidget* control : controls_) {
        // The group box has no numbered name and encloses the filter buttons, so a point on its
        // frame gets the general help.
        if (!control->isVisible() || control == filterGroup_)
            continue;
        // The filter buttons are placed relative to their group box, so the corner is mapped to
        // this view before the comparison.
        const QRect box(control->mapTo(this, QPoint(0, 0)), control->size());
        // The digits after "ctl" are added to 0x10000: the file list, "ctl1023", gives 0x103FF.
        if (box.contains(point))
            return 0x10000 + control->objectName().mid(3).toInt();
    }
    return kOverviewHelp;
}

// ---------------------------------------------------------------- scheduling

ScheduleResult ZOverView::ScheduleEntryOfList(const ZFileEntry& entry, bool updateLists) {
    ScheduleResult result = ScheduleResult::Scheduled;
    {
        // The inner block ends the wait cursor before the lists are redrawn. With updateLists
        // false the caller does the redrawing, as OnSchedule does once for many files.
        WaitCursor wait;
        result = overview_.ScheduleFile(entry);
    }
    if (result == ScheduleResult::Scheduled && updateLists)
        if (ZScheduledFile* file = overview_.FindScheduledFile(entry))
            AfterScheduling(*file);
    return result;
}

void ZOverView::AfterScheduling(ZScheduledFile& file) {
    lastScheduled_ = &file;
    // The new file's line is selected and gets the focus, so that Display and Remove act on it
    // directly.
    const ScheduleEntry entry = overview_.schedule().EntryOf(file);
    scheduleList_->ClearSelection();
    FillScheduleListBox(entry);
    RedrawFileLine(file.entry);
    scheduleList_->setFocus();
    UpdateCommands();
}

void ZOverView::OpenDisplay(ZScheduledFile& file) {
    if (!openFileDisplay)
        return;
    // 0 means opened; any other result is turned into a message with the file's name. Without
    // openFileDisplay the command has no effect.
    if (const int failed = openFileDisplay(file))
        app_.prompts().Notify(MessageOf(failed), ScheduledName(file));
}

// ---------------------------------------------------------------- commands

void ZOverView::OnSelectAll() {
    // The lines are collected first and applied in one step that also drops the old selection, so
    // the commands are not worked out again for each line. Directories and files already scheduled
    // are left out.
    QItemSelection selection;
    const auto& lines = fileList_->lines();
    for (std::size_t i = 0; i < shownEntries_.size(); ++i)
        if (shownEntries_[i].IsFile() && !IsScheduled(shownEntries_[i]))
            selection.select(lines.index(static_cast<int>(i)), lines.index(static_cast<int>(i)));
    fileList_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    UpdateCommands();
}

void ZOverView::OnSchedule() {
    const std::vector<int> rows = fileList_->SelectedRows();
    ZScheduledFile* last = nullptr;
    for (int row : rows) {
        // A copy, since scheduling runs with this entry and the list it came from may be filled
        // again.
        const ZFileEntry entry = shownEntries_[static_cast<std::size_t>(row)];
        if (!entry.IsFile())
            continue;
        fileList_->SetSelected(row, false);
        const ScheduleResult result = ScheduleEntryOfList(entry, false);
        // Three outcomes: a scheduled file is remembered, Stop drops the rest of the selection and
        // ends the loop, and any other result goes on with the next file. Files scheduled before a
        // Stop stay on the schedule.
        if (result == ScheduleResult::Scheduled) {
            if (ZScheduledFile* file = overview_.FindScheduledFile(entry))
                last = file;
        } else if (result == ScheduleResult::Stop) {
            fileList_->ClearSelection();
            break;
        }
    }
    // The lists are filled once, after the loop, with the last file scheduled as the selected one.
    if (last) {
        RedrawFileIcons();
        AfterScheduling(*last);
    }
    UpdateCommands();
}

void ZOverView::OnDisplay() {
    const ScheduleEntry entry = SelectedScheduleEntry();
    if (entry && entry.file)
        OpenDisplay(*entry.file);
}

void ZOverView::OnClearAll() {
    lastScheduled_ = nullptr;
    ZSchedule& schedule = overview_.schedule();
    // Takes entries from the front until none is left. Redraws asked for during the removals are
    // made needless by the fill that follows, which clears the pending flag.
    while (!schedule.Empty())
        schedule.RemoveScheduled(schedule.First());
    FillScheduleListBox({});
    Refresh();
}

// Put together anew for each command, since the soft page setting in it is a value taken at that
// moment.
ScheduleCommandContext ZOverView::CommandContext() const {
    return {app_.currentDirectory(), app_.telltale(), app_.prompts(), app_.reportSoft() != 0};
}

CairoPrinterSource& ZOverView::RunPrinter() {
    // Made on first need and then kept, so that what Print Setup chooses is still there for the
    // next Print. A cancelled file dialog gives an empty name.
    if (!ownPrinter_) {
        ownPrinter_ = std::make_unique<CairoPrinterSource>();
        ownPrinter_->askOutputFile = [this] {
            return QFileDialog::getSaveFileName(this, "Print to PDF", QString(),
                                                "PDF files (*.pdf)")
                .toStdString();
        };
    }
    return *ownPrinter_;
}

void ZOverView::OnPageSetup() {
    // A printer set from outside takes the place of the view's own one here and in WithPrinter;
    // Print Setup applies to the view's own printer alone.
    if (printer_)
        RunPageSetup(app_, *printer_, this);
    else
        RunPageSetup(app_, RunPrinter(), this);
    SetDescriptionLine();
}

void ZOverView::OnPrintSetup() {
    if (!printer_)
        RunPrintSetup(RunPrinter(), this);
}

CommandResult
ZOverView::WithPrinter(const std::function<CommandResult(SchedulePrinter&)>& command) {
    PrinterSource* printer = printer_ ? printer_ : &RunPrinter();
    // Progress window, setup and engine live for this call, so the command must not keep the
    // printer it is given. The progress window is declared before the engine that uses it and
    // therefore outlives it.
    ZPrintProgress progress(window());
    PrintSetup setup;
    setup.printer = printer;
    setup.fonts = app_.printingFonts();
    setup.linesPerPage = app_.linesPerPage();
    setup.progress = &progress;
    setup.prompts = &app_.prompts();
    EngineSchedulePrinter engine(setup);
    return command(engine);
}

void ZOverView::OnPrint() {
    // The selection merely permits the command; the whole schedule is printed, whichever line is
    // selected.
    if (!SelectedScheduleEntry())
        return;
    lastScheduled_ = nullptr;
    const ScheduleCommandContext context = CommandContext();
    const CommandResult result = WithPrinter([&](SchedulePrinter& printer) {
        return PrintSchedule(overview_.schedule(), printer, context);
    });
    // Filled before Refresh, which begins by looking up the selected entry: the old rows point to
    // files that printing took off the schedule.
    FillScheduleListBox({});
    Refresh();
    // The files were taken off the schedule without a page printed: say so,
    // or the command would seem to have done nothing.
    if (result == CommandResult::Nothing)
        app_.prompts().Ask(MessageId::NothingToPrint, PromptButtons::Ok, PromptIcon::Information);
}

// The file stays on the schedule after a command from its editing window, so its line is
// rewritten, where OnPrint and OnUpdate empty the selection and refresh everything.
void ZOverView::AfterEditorCommand(ZScheduledFile& file) {
    ShowScheduledFile(file);
    RedrawFileIcons();
    SetDescriptionLine();
}

CommandResult ZOverView::PrintFromEditor(ZScheduledFile& file, FileCommandHooks& hooks) {
    const ScheduleCommandContext context = CommandContext();
    const CommandResult result = WithPrinter(
        [&](SchedulePrinter& printer) { return PrintOneFile(file, printer, context, hooks); });
    AfterEditorCommand(file);
    return result;
}

CommandResult ZOverView::UpdateFromEditor(ZScheduledFile& file, FileCommandHooks& hooks) {
    const CommandResult result = UpdateOneFile(file, CommandContext(), hooks);
    AfterEditorCommand(file);
    return result;
}

CommandResult ZOverView::FallbackFromEditor(ZScheduledFile& file, FileCommandHooks& hooks) {
    const CommandResult result = FallbackTelltale(CommandContext());
    if (result == CommandResult::Done) {
        // The file's pages to print follow its own directory's telltale:
        // the one put back, or (the overview showing another directory)
        // its own as it is, which the fallback did not touch.
        RemarkScheduledFile(file, app_.telltale());
        hooks.Refresh();
        // The fallback can change the status of any file in the list, so all of its lines are made
        // anew and not just this file's.
        FillFileListBox();
        AfterEditorCommand(file);
    }
    UpdateCommands();
    return result;
}

void ZOverView::OnUpdate() {
    if (!SelectedScheduleEntry() || overview_.writableDirectories() == 0)
        return;
    lastScheduled_ = nullptr;
    // Counted before the update, which takes the files off the schedule. If nothing could be
    // marked, this tells pages that had changed but could not be recorded from there having been
    // no changes.
    const bool changed = ComputeScheduleStatistics(overview_.schedule()).pagesToPrint > 0;
    const CommandResult result = UpdateSchedule(overview_.schedule(), CommandContext());
    FillScheduleListBox({});
    Refresh();
    // As for Print: the files left the schedule with nothing marked, and
    // the user is told why.
    if (result == CommandResult::Nothing)
        app_.prompts().Ask(changed ? MessageId::ChangesOnReadOnly : MessageId::NothingToMark,
                           PromptButtons::Ok, PromptIcon::Information);
}

void ZOverView::OnFallback() {
    // The scheduled files had their pages marked against the telltale that was just replaced, so
    // the whole schedule is cleared. If the fallback was not done the schedule stays.
    if (FallbackTelltale(CommandContext()) == CommandResult::Done)
        OnClearAll();
    else
        UpdateCommands();
}

void ZOverView::OnChangeDirectory() {
    const std::optional<std::string> chosen = ZSelectDirectoryDialog::SelectDirectory(
        app_.currentDirectory().Path(), app_.prompts(), this);
    // A cancelled dialog leaves the directory as it was; the list is read again in either case and
    // so catches up with the disk.
    if (chosen)
        app_.currentDirectory().Set(*chosen);
    Refresh();
}

void ZOverView::OnToParent() {
    const ZCurrentDirectory& current = app_.currentDirectory();
    if (current.Path().empty() || current.IsRoot())
        return;
    // From "/home/work" this goes to "/home". At the root there is nowhere to go, which the test
    // above catches.
    ChangeDirectory(ParentPath(current.Path()));
}

void ZOverView::OnSettingsCommand(int commandId) {
    // Set by the settings command when its change affects which files are listed; other settings
    // do not need the directory read again.
    bool listChanged = false;
    RunSettingsCommand(commandId, app_, this, listChanged);
    if (listChanged)
        Refresh();
    UpdateCommands();
}

void ZOverView::OnSpecificWildcards() {
    OnSettingsCommand(command::kSpecificWildcards);
}

void ZOverView::OnStandardExtensions() {
    OnSettingsCommand(command::kStandardExtensions);
}

void ZOverView::OnExtensionAttributes() {
    OnSettingsCommand(command::kExtensionAttributes);
}

void ZOverView::OnColors() {
    OnSettingsCommand(command::kColors);
}

void ZOverView::OnTabSetting() {
    ZCurrentDirectory& current = app_.currentDirectory();
    ZTabSettingDialog dialog(current.TabSetting(), app_.prompts(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The tab is set for the current directory in any case; the dialog can ask in addition that it
    // become the default.
    SetDirectoryTab(app_, current.Path(), dialog.tab());
    if (dialog.makeDefault())
        app_.SetTabDefault(dialog.tab());
    SetDescriptionLine();
}

// Takes all it needs as arguments instead of from a view, so that the frame can call it whatever
// window is active.
void ZOverView::ShowStatistics(ZApp& app, const ZSchedule& schedule, QWidget* parent) {
    ZStatisticsDialog dialog(ComputeScheduleStatistics(schedule),
                             static_cast<std::size_t>(app.pagination().blocks.AreasWithPieces()),
                             parent);
    dialog.exec();
}

void ZOverView::OnFilter(int bit) {
    // Refresh sets the filter buttons too, so they show the stored setting after a refused choice
    // as well as after a change.
    if (app_.SetFileDisplayFilter(bit))
        Refresh();
    else
        SetFilterButtons();
}

void ZOverView::OnToPrint() {
    if (app_.ToggleToPrint())
        Refresh();
}

void ZOverView::OnGroupByExtension() {
    if (app_.ToggleGroupByExtension())
        Refresh();
}

// ---------------------------------------------------------------- mouse

void ZOverView::FileListClicked(int row) {
    // The list has already selected the line when this runs, so a directory or a scheduled file is
    // deselected again. The exception is a line that is the sole selection while the keyboard has
    // an anchor: it stays selected.
    const ZFileEntry* entry = FileEntryAt(row);
    // Only files not yet scheduled are chosen with the mouse.
    if (entry && fileList_->IsSelected(row) && (!entry->IsFile() || IsScheduled(*entry)) &&
        !(anchor_ >= 0 && fileList_->SelectedRows().size() == 1))
        fileList_->SetSelected(row, false);
    // The next key starts from the last selected line instead of from where the keyboard was
    // before the click.
    anchor_ = -1;
    UpdateCommands();
}

void ZOverView::FileListDoubleClicked(int row) {
    const ZFileEntry* at = FileEntryAt(row);
    if (!at)
        return;
    // A copy, because both ways on from here can replace shownEntries_, which the pointer leads
    // into.
    const ZFileEntry entry = *at;
    if (!entry.IsFile()) {
        ChangeDirectory(JoinPath(app_.currentDirectory().Path(), entry.Text()));
        return;
    }
    // The first click of the pair selected the line; it is deselected because the file moves on to
    // the schedule.
    fileList_->SetSelected(row, false);
    if (ScheduleEntryOfList(entry, true) == ScheduleResult::Scheduled)
        if (ZScheduledFile* file = overview_.FindScheduledFile(entry))
            OpenDisplay(*file);
}

void ZOverView::ScheduleListDoubleClicked(int row) {
    const ScheduleEntry entry = ScheduleEntryAt(row);
    if (!entry)
        return;
    if (entry.IsDirectory())
        ChangeDirectory(entry.directory->path);
    else
        OpenDisplay(*entry.file);
}

// ---------------------------------------------------------------- keyboard

namespace {

// The typed letter or digit, lower-cased for the comparison; 0 for another key.
char SearchCharacter(const QKeyEvent* event) {
    // Shift is allowed, but Ctrl and Alt belong to commands. Letters beyond ASCII are refused
    // because the result is a single char: "G" gives 'g', "é" gives 0.
    const QString text = event->text();
    if (text.size() != 1 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    const QChar c = text.at(0);
    if (c.unicode() > 127 || !c.isLetterOrNumber())
        return 0;
    return static_cast<char>(c.toLower().unicode());
}

// Lowers the case of the text alone, so c has to be in lower case already, as SearchCharacter
// delivers it.
bool BeginsWith(const QString& text, char c) {
    return !text.isEmpty() && text.at(0).toLower() == QLatin1Char(c);
}

} // namespace

bool ZOverView::FileListKey(QKeyEvent* event) {
    const int count = fileList_->Count();
    // The keyboard goes on from the line it last reached or, after a mouse click or a new fill,
    // from the last selected line; -1 means that there is neither.
    int start = anchor_;
    if (start < 0) {
        const std::vector<int> selected = fileList_->SelectedRows();
        start = selected.empty() ? -1 : selected.back();
    }
    ComputeItemsPerPage();
    int target = -1;
    switch (event->key()) {
    case Qt::Key_PageUp:
        target = start - (itemsPerPage_ - 1);
        break;
    case Qt::Key_PageDown:
        target = start + (itemsPerPage_ - 1);
        break;
    case Qt::Key_Left:
        target = start - itemsPerColumn_;
        break;
    case Qt::Key_Right:
        target = start + itemsPerColumn_;
        break;
    case Qt::Key_Up:
        target = start - 1;
        break;
    case Qt::Key_Down:
        target = start + 1;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    default: {
        const char c = SearchCharacter(event);
        if (c == 0)
            return false;
        if (count == 0)
            return true;
        // From the entry after the starting point, round to the starting
        // entry itself last.
        const int from = start < 0 ? 0 : start + 1;
        // With five lines and the start at 3 the order is 4, 0, 1, 2, 3, so typing the same letter
        // again goes on to the next match and comes round.
        for (int i = 0; i < count; ++i) {
            const int at = (from + i) % count;
            if (BeginsWith(fileList_->lines().Item(at).text, c)) {
                target = at;
                break;
            }
        }
        if (target >= 0)
            ReachFileEntry(target);
        return true;
    }
    }
    // Needed before the clamp, whose upper bound would be -1 for an empty list.
    if (count == 0)
        return true;
    // Without a starting line any movement key, End included, goes to the first line; otherwise a
    // target beyond the list stops at its end.
    ReachFileEntry(start < 0 ? 0 : std::clamp(target, 0, count - 1));
    return true;
}

void ZOverView::ReachFileEntry(int target) {
    if (target == anchor_)
        return;
    // The entry the keyboard left is deselected; a selection made with the
    // mouse stays, and the entry reached is added to it.
    if (anchor_ >= 0)
        fileList_->SetSelected(anchor_, false);
    fileList_->SetSelected(target, true);
    fileList_->selectionModel()->setCurrentIndex(fileList_->lines().index(target),
                                                 QItemSelectionModel::NoUpdate);
    anchor_ = target;
    const int top = fileList_->TopIndex();
    if (target >= top + itemsPerPage_)
        fileList_->SetTopIndex(((target - itemsPerPage_) / itemsPerColumn_ + 1) * itemsPerColumn_);
    else if (target < top)
        fileList_->SetTopIndex(target / itemsPerColumn_ * itemsPerColumn_);
    UpdateCommands();
}

bool ZOverView::ScheduleListKey(QKeyEvent* event) {
    const int count = scheduleList_->Count();
    const std::vector<int> selected = scheduleList_->SelectedRows();
    // This list has a single selection, so the selected line itself is the starting point and no
    // anchor is kept.
    const int current = selected.empty() ? -1 : selected.front();
    scheduleItemsPerPage_ = scheduleList_->VisibleItems();
    int target = -1;
    switch (event->key()) {
    case Qt::Key_PageUp:
        target = current - scheduleItemsPerPage_;
        break;
    case Qt::Key_PageDown:
        target = current + scheduleItemsPerPage_;
        break;
    case Qt::Key_Up:
        target = current - 1;
        break;
    case Qt::Key_Down:
        target = current + 1;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    case Qt::Key_Left:
    // There is one column, so these keys are used up without effect.
    case Qt::Key_Right:
        return true;
    default: {
        const char c = SearchCharacter(event);
        if (c == 0)
            return false;
        if (count == 0)
            return true;
        // Searches round from the line after the current one, as in the file list, but passes over
        // directory lines, whose text is a path.
        const int from = current < 0 ? 0 : current + 1;
        for (int i = 0; i < count; ++i) {
            const int at = (from + i) % count;
            if (!ScheduleEntryAt(at).IsDirectory() &&
                BeginsWith(scheduleList_->lines().Item(at).text, c)) {
                target = at;
                break;
            }
        }
        if (target < 0)
            return true;
        if (target != current)
            break;
        return true;
    }
    }
    if (count == 0)
        return true;
    const bool isSearch = SearchCharacter(event) != 0;
    if (!isSearch && current < 0)
        target = 0;
    target = std::clamp(target, 0, count - 1);
    if (target == current)
        return true;
    scheduleList_->ClearSelection();
    scheduleList_->selectionModel()->setCurrentIndex(scheduleList_->lines().index(target),
                                                     QItemSelectionModel::NoUpdate);
    scheduleList_->SetSelected(target, true);
    const int top = scheduleList_->TopIndex();
    // A line still in view is selected without scrolling; one outside becomes the top line.
    if (target < top || target >= top + scheduleItemsPerPage_)
        scheduleList_->SetTopIndex(target);
    UpdateCommands();
    return true;
}

// ---------------------------------------------------------------- popup menus

int ZOverView::PreparePopup(ZOverListView* list, int row) {
    // The menu's commands run later, when the user picks one, and find their line through these
    // two values. Only the row is kept, so they look it up again with the checked lookups.
    popupList_ = list;
    popupRow_ = row;
    if (row < 0)
        return 0;
    const ZScheduledFile* file = nullptr;
    const ZFileEntry* listed = nullptr;
    std::string directory;
    if (list == fileList_) {
        listed = FileEntryAt(row);
        if (!listed)
            return 0;
        if (listed->IsFile())
            file = overview_.FindScheduledFile(*listed);
        else
            directory = JoinPath(app_.currentDirectory().Path(), listed->Text());
    } else {
        const ScheduleEntry entry = ScheduleEntryAt(row);
        if (!entry)
            return 0;
        if (entry.IsDirectory())
            directory = entry.directory->path;
        else
            file = entry.file;
    }
    // From here there are three cases: a directory (menu 142), a scheduled file and a listed file
    // that is not scheduled (both menu 141). A directory without scheduled files counts as 0 and
    // has nothing to remove.
    if (!directory.empty()) {
        const ZScheduleDirectory* scheduled = overview_.FindScheduleDirectory(directory);
        const std::size_t files = scheduled ? scheduled->fileCount() : 0;
        propertyTitle_ = Q("Directory " + directory);
        propertyIcon_ = kDirectoryIcon;
        propertyText_ = Q(DirectoryState(files));
        Action(kPopupRemoveFiles)->setEnabled(files > 0);
        return 142;
    }
    if (file) {
        propertyTitle_ = Q("File " + file->source->Path());
        propertyIcon_ = ScheduledPrintSelection(*file);
        propertyText_ = Q(file->source->FileState());
    } else {
        // listed is set here: the schedule list gives either a directory or a file, so this case
        // is reached from the file list alone.
        const TelltaleStatus status = app_.telltale().Status(*listed);
        propertyTitle_ = Q("File " + JoinPath(app_.currentDirectory().Path(), listed->Text()));
        propertyIcon_ = static_cast<int>(status);
        propertyText_ = Q(ListedFileState(status));
    }
    // Schedule and Remove exclude each other, since a file is either on the schedule or not.
    Action(kPopupSchedule)->setEnabled(file == nullptr);
    Action(kPopupRemove)->setEnabled(file != nullptr);
    return 141;
}

void ZOverView::ContextMenu(ZOverListView* list, int row, const QPoint& globalPos) {
    // The menu is shown without waiting for the choice, which is why PreparePopup has to leave
    // everything the commands need in members.
    const int id = PreparePopup(list, row);
    if (QMenu* menu = PopupMenu(id))
        menu->popup(globalPos);
}

void ZOverView::ShowProperties() {
    ZPropertyDialog dialog(propertyTitle_, propertyText_, propertyIcon_, this);
    dialog.exec();
}

void ZOverView::OnPopupDisplay() {
    if (popupList_ == scheduleList_) {
        const ScheduleEntry entry = ScheduleEntryAt(popupRow_);
        if (entry && entry.file)
            OpenDisplay(*entry.file);
        return;
    }
    const ZFileEntry* at = FileEntryAt(popupRow_);
    if (!at || !at->IsFile())
        return;
    const ZFileEntry entry = *at;
    // A file not yet scheduled is scheduled first. If that fails, the second lookup finds nothing
    // and no window opens.
    if (!overview_.FindScheduledFile(entry))
        ScheduleEntryOfList(entry, true);
    if (ZScheduledFile* file = overview_.FindScheduledFile(entry))
        OpenDisplay(*file);
}

void ZOverView::OnPopupSchedule() {
    if (popupList_ != fileList_)
        return;
    if (const ZFileEntry* at = FileEntryAt(popupRow_); at && at->IsFile()) {
        const ZFileEntry entry = *at;
        ScheduleEntryOfList(entry, true);
    }
}

void ZOverView::OnPopupRemove() {
    const ZScheduledFile* file = nullptr;
    // A directory line has a null file, so this command leaves it alone; whole directories go
    // through OnPopupRemoveFiles.
    if (popupList_ == scheduleList_)
        file = ScheduleEntryAt(popupRow_).file;
    else if (const ZFileEntry* at = FileEntryAt(popupRow_))
        file = overview_.FindScheduledFile(*at);
    if (file)
        RemoveScheduledFile(*file);
}

void ZOverView::OnPopupListFiles() {
    // Does the same as the double click named in the menu text, including the change of directory.
    if (popupList_ == scheduleList_)
        ScheduleListDoubleClicked(popupRow_);
    else
        FileListDoubleClicked(popupRow_);
}

void ZOverView::OnPopupRemoveFiles() {
    std::string directory;
    if (popupList_ == scheduleList_) {
        if (const ScheduleEntry e = ScheduleEntryAt(popupRow_))
            directory = e.directory->path;
    } else if (const ZFileEntry* at = FileEntryAt(popupRow_)) {
        directory = JoinPath(app_.currentDirectory().Path(), at->Text());
    }
    // Both lists lead to a path, and the path to the directory's line in the schedule. Selecting
    // that line lets RemoveSelected take off the directory with its files; a path that is not
    // scheduled ends here.
    ZScheduleDirectory* scheduled = overview_.FindScheduleDirectory(directory);
    const int row = scheduled ? ScheduleRowOf({scheduled, nullptr}) : -1;
    if (row < 0)
        return;
    scheduleList_->ClearSelection();
    scheduleList_->SetSelected(row, true);
    RemoveSelected(true);
}

} // namespace marlinde
